// Whatever the reader accepts, the writer must give back: reading the written file
// yields the same tree, texts and marks, as a whole library with RenLib's header and the
// version the input had, and writing that again yields the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "formats/lib_format.h"
#include "tests/support/record_outline.h"

namespace {

void fail(const char* what) {
  std::fputs(what, stderr);
  std::fputc('\n', stderr);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 20;
  morvane::LibReadNotes notes;
  const auto first = morvane::read_lib(std::span<const std::uint8_t>(data, size), kLimit, &notes);
  if (!first.ok()) return 0;
  const morvane::RecordTree& tree = first.value();
  const std::string written = morvane::write_lib(tree.nodes(), tree.text_pool(), notes.version);
  morvane::LibReadNotes written_notes;
  const auto second = morvane::read_lib(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()), kLimit,
      &written_notes);
  if (!second.ok()) fail("written library does not read back");
  if (!written_notes.renlib_header || written_notes.ends_early) fail("written library is not a whole library");
  if (written_notes.version != notes.version) fail("written library names another version");
  const morvane::RecordTree& back = second.value();
  if (morvane::record_outline(tree.nodes(), tree.text_pool()) != morvane::record_outline(back.nodes(), back.text_pool())) {
    fail("tree differs after a round trip");
  }
  if (morvane::write_lib(back.nodes(), back.text_pool(), written_notes.version) != written) fail("second write differs");
  return 0;
}

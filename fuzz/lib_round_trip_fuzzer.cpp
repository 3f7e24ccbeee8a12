// Whatever the reader accepts, the writer must give back: reading the written file
// yields the same tree and texts, and writing that again yields the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "formats/lib_format.h"
#include "tests/support/record_outline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 20;
  const auto first = morvane::read_lib(std::span<const std::uint8_t>(data, size), kLimit);
  if (!first.ok()) return 0;
  const morvane::RecordTree& tree = first.value();
  const std::string written = morvane::write_lib(tree.nodes(), tree.text_pool());
  const auto second = morvane::read_lib(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()), kLimit);
  if (!second.ok()) {
    std::fputs("written library does not read back\n", stderr);
    std::abort();
  }
  const morvane::RecordTree& back = second.value();
  if (morvane::record_outline(tree.nodes(), tree.text_pool()) != morvane::record_outline(back.nodes(), back.text_pool())) {
    std::fputs("tree differs after a round trip\n", stderr);
    std::abort();
  }
  if (morvane::write_lib(back.nodes(), back.text_pool()) != written) {
    std::fputs("second write differs\n", stderr);
    std::abort();
  }
  return 0;
}

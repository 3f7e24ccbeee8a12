// Reading, writing and reading again keeps every position and every comment, through two
// saves, and a database compressed while it is written holds exactly the plain bytes. Board texts are not compared: merging records of one position keeps one result
// by rule, and counted results ("L5") shift by the depth on every save, since the writer
// counts from the start of the line and the reader from the position.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "formats/db_format.h"
#include "formats/lz4_frame.h"
#include "formats/lz4_frame_writer.h"
#include "tests/support/db_bytes.h"
#include "tests/support/string_sink.h"

namespace {

using morvane::NodeIndex;
using morvane::PositionKey;
using morvane::RecordTree;

constexpr std::uint64_t kLimit = 1 << 16;
constexpr auto kUtf8 = morvane::TextEncoding::UTF8;

void require(bool condition, const char* what) {
  if (!condition) {
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
  }
}

std::span<const std::uint8_t> as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string write(const RecordTree& tree) {
  return morvane::write_db(tree.nodes(), tree.text_pool(), kUtf8, tree.unlinked_positions());
}

RecordTree read_back(const std::string& written) {
  auto tree = morvane::read_db(as_bytes(written), kLimit, kUtf8);
  require(tree.ok(), "a written database does not read back");
  return std::move(tree).value();
}

struct Texts {
  std::multiset<std::string> comments;
  bool operator==(const Texts&) const = default;
};

std::map<PositionKey, Texts> texts_by_position(const RecordTree& tree) {
  std::map<PositionKey, Texts> out;
  for (NodeIndex n = 0; n < tree.node_count(); ++n) {
    Texts& texts = out[tree.nodes()[n].key];
    if (auto c = tree.text_pool().comment_text(tree.nodes()[n].texts, kUtf8)) texts.comments.insert(*c);
  }
  return out;
}

std::set<PositionKey> positions(const std::map<PositionKey, Texts>& texts) {
  std::set<PositionKey> out;
  for (const auto& [key, t] : texts) out.insert(key);
  return out;
}

// Every comment of `before` is still found, whole, in a comment of the same position in
// `after` (records of one position are merged and their comments joined).
void require_kept(const std::map<PositionKey, Texts>& before, const std::map<PositionKey, Texts>& after) {
  require(positions(before) == positions(after), "positions differ after a save");
  for (const auto& [key, texts] : before) {
    for (const std::string& comment : texts.comments) {
      if (comment.empty()) continue;
      bool found = false;
      for (const std::string& joined : after.at(key).comments) found = found || joined.find(comment) != std::string::npos;
      require(found, "a comment is lost after a save");
    }
  }
}

void require_same_when_compressed(const RecordTree& tree, const std::string& plain) {
  morvane::StringSink frame_bytes;
  morvane::Lz4FrameSink frame(frame_bytes);
  require(morvane::write_db(tree.nodes(), tree.text_pool(), kUtf8, tree.unlinked_positions(), frame) && frame.finish(),
          "compressing a database failed");
  const auto decompressed = morvane::decompress_lz4_to_memory(as_bytes(frame_bytes.text));
  require(decompressed.ok() && std::string_view(reinterpret_cast<const char*>(decompressed.value().data()),
                                                decompressed.value().size()) == plain,
          "a compressed database differs from the plain one");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto read = morvane::read_db(std::span<const std::uint8_t>(data, size), kLimit, kUtf8);
  if (!read.ok() || read.value().node_count() >= kLimit) return 0;
  const RecordTree& first = read.value();
  const std::string written = write(first);
  require_same_when_compressed(first, written);
  const RecordTree second = read_back(written);
  const RecordTree third = read_back(write(second));
  require_kept(texts_by_position(first), texts_by_position(second));
  require_kept(texts_by_position(second), texts_by_position(third));
  return 0;
}

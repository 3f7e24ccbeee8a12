// morvane-cli dump [--max-nodes N] [--decode ENC] FILE: the arena exactly as loaded, one
// node per line, for comparing readers byte for byte.
//
//   nodes <count>
//   <i> <parent> <first_child> <next_sibling> <same_position_next> <key> <mv> <move_number> <comment> <board>
//
// Indices are decimal with "-" for none, the key 16 and mv 4 lower-case hex digits; a text
// is its bytes in lower-case hex, "-" when the node has none and "." when it is empty.
// With --decode the texts are the UTF-8 bytes of the text as the viewer shows it: decoded
// as the file declares, else as ENC says.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "formats/record_file.h"

namespace morvane::cli {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void append_index(std::string& out, NodeIndex index) {
  if (index == kNoNode) {
    out.push_back('-');
  } else {
    out.append(std::to_string(index));
  }
}

void append_hex(std::string& out, std::uint64_t value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(kHexDigits[(value >> shift) & 0xF]);
}

void append_text(std::string& out, std::optional<std::string_view> text) {
  if (!text) {
    out.push_back('-');
  } else if (text->empty()) {
    out.push_back('.');
  } else {
    for (const char c : *text) append_hex(out, static_cast<unsigned char>(c), 2);
  }
}

std::optional<std::string_view> raw_text(const TextPool& pool, std::uint16_t id) {
  if (id == kNoText16 || !pool.contains(id)) return std::nullopt;
  return pool.raw_bytes(id);
}

}  // namespace

int run_dump(const Args& args) {
  std::uint64_t max_nodes = kDefaultMaxNodes;
  std::optional<TextEncoding> decode;
  std::string path;
  ArgumentReader reader;
  reader.count("--max-nodes", max_nodes);
  reader.encoding("--decode", decode);
  reader.operand("FILE", path);
  if (const auto status = reader.read(args)) return *status;

  const std::optional<LoadedRecord> loaded = load_or_report(path, decode.value_or(TextEncoding::ShiftJIS), max_nodes);
  if (!loaded) return kExitError;
  const RecordTree& tree = loaded->tree;
  if (decode) decode = texts_encoding(tree, *decode);

  std::string out = "nodes " + std::to_string(tree.node_count()) + "\n";
  constexpr std::size_t kFlushSize = 1 << 20;
  for (NodeIndex i = 0; i < tree.node_count(); ++i) {
    const RecordNode& node = tree.nodes()[i];
    append_index(out, i);
    for (const NodeIndex link : {node.parent, node.first_child, node.next_sibling, node.same_position_next}) {
      out.push_back(' ');
      append_index(out, link);
    }
    out.push_back(' ');
    append_hex(out, node.key, 16);
    out.push_back(' ');
    append_hex(out, node.mv.bits, 4);
    out.push_back(' ');
    out.append(std::to_string(node.move_number));
    if (decode) {
      const auto comment = tree.text_pool().comment_text(node.texts, *decode);
      const auto board = tree.text_pool().board_text(node.texts, *decode);
      out.push_back(' ');
      append_text(out, comment ? std::optional<std::string_view>(*comment) : std::nullopt);
      out.push_back(' ');
      append_text(out, board ? std::optional<std::string_view>(*board) : std::nullopt);
    } else {
      out.push_back(' ');
      append_text(out, raw_text(tree.text_pool(), comment_half(node.texts)));
      out.push_back(' ');
      append_text(out, raw_text(tree.text_pool(), board_text_half(node.texts)));
    }
    out.push_back('\n');
    if (out.size() >= kFlushSize) {
      put_output(out);
      out.clear();
    }
  }
  put_output(out);
  return finish_output();
}

}  // namespace morvane::cli

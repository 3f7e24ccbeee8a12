// morvane-cli dump [--max-nodes N] [--decode ENC] FILE: the arena exactly as loaded, one
// node per line, for comparing readers byte for byte.
//
//   nodes <count>
//   <i> <parent> <first_child> <next_sibling> <same_position_next> <key> <mv> <move_number> <comment> <board>
//
// Indices are decimal with "-" for none, the key 16 and mv 4 lower-case hex digits; a text
// is its bytes in lower-case hex, "-" when the node has none and "." when it is empty.
// With --decode the texts are the UTF-8 bytes of the text as the viewer shows it.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "formats/record_file.h"
#include "platform/utf8_path.h"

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

struct DumpOptions {
  std::uint64_t max_nodes = kDefaultMaxNodes;
  std::optional<TextEncoding> decode;
  std::string path;
};

// Exit status when the arguments are not usable, none when they are.
std::optional<int> parse_dump_args(const Args& args, DumpOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") return print_usage();
    if (arg == "--max-nodes" || arg == "--decode") {
      if (i + 1 == args.size()) return usage_error();
      const std::string& value = args[++i];
      if (arg == "--max-nodes") {
        const auto count = parse_count(value);
        if (!count) return usage_error();
        options.max_nodes = *count;
      } else {
        options.decode = encoding_named(value);
        if (!options.decode) return usage_error();
      }
      continue;
    }
    if ((!arg.empty() && arg[0] == '-') || !options.path.empty()) return usage_error();
    options.path = arg;
  }
  if (options.path.empty()) return usage_error();
  return std::nullopt;
}

}  // namespace

int run_dump(const Args& args) {
  DumpOptions options;
  if (const auto status = parse_dump_args(args, options)) return *status;

  const TextEncoding reading = options.decode.value_or(TextEncoding::ShiftJIS);
  const auto loaded = load_record_file(path_from_utf8(options.path), options.max_nodes, reading);
  if (!loaded) return fail(options.path + ": " + loaded.error().message);
  const RecordTree& tree = loaded.value().tree;

  std::string out = "nodes " + std::to_string(tree.node_count()) + "\n";
  constexpr std::size_t kFlushSize = 1 << 20;
  for (NodeIndex i = 0; i < tree.node_count(); ++i) {
    const RecordNode& node = tree.nodes[i];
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
    if (options.decode) {
      const auto comment = tree.text_pool.comment_text(node.texts, *options.decode);
      const auto board = tree.text_pool.board_text(node.texts, *options.decode);
      out.push_back(' ');
      append_text(out, comment ? std::optional<std::string_view>(*comment) : std::nullopt);
      out.push_back(' ');
      append_text(out, board ? std::optional<std::string_view>(*board) : std::nullopt);
    } else {
      out.push_back(' ');
      append_text(out, raw_text(tree.text_pool, comment_half(node.texts)));
      out.push_back(' ');
      append_text(out, raw_text(tree.text_pool, board_text_half(node.texts)));
    }
    out.push_back('\n');
    if (out.size() >= kFlushSize) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (std::fflush(stdout) != 0) return fail("cannot write the output");
  return 0;
}

}  // namespace morvane::cli

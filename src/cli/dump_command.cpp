// morvane-cli dump [--max-nodes N] [--decode ENC] FILE: the arena exactly as loaded, one
// node per line, for comparing readers byte for byte. The columns are told in its usage.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "formats/record_file.h"

namespace morvane::cli {

namespace {

// Turns a loaded record tree into text lines whose columns can be compared one by one. Small
// append helpers each add one field to a shared string, and run_dump calls them in the column
// order that the usage text promises, so the two must change together. Options are read first,
// then the file is loaded, then the nodes are walked by index rather than along their links. The
// string goes to standard output in large pieces, and finish_output decides the exit status at the
// end.
const char* const kDumpUsage =
    "usage: morvane-cli dump [--max-nodes N] [--decode ENC] FILE\n"
    "\n"
    "Prints the tree of FILE exactly as loaded (at most N nodes, default 80000000), for\n"
    "comparing readers byte for byte: a line \"nodes <count>\", then one line per node:\n"
    "\n"
    "  <i> <parent> <first_child> <next_sibling> <same_position_next> <key> <mv> <move_number> <flags> <comment>\n"
    "  <board>\n"
    "\n"
    "  i                   the node's index, 0 the root (the empty board)\n"
    "  parent              the node it hangs from\n"
    "  first_child         its first continuation; the others follow as next_sibling\n"
    "  next_sibling        the next continuation of its parent\n"
    "  same_position_next  the next older node of the same position\n"
    "  key                 the position after the move, as its turns and mirror images share\n"
    "                      it: 16 lower-case hex digits, 0 while not computed\n"
    "  mv                  the move: 4 lower-case hex digits, the row y (0..14 from the top)\n"
    "                      then the column x (0..14 from the left); ffff no move (the root),\n"
    "                      fefe a deleted node, another byte of 80 or more no point\n"
    "  move_number         moves from the root, this one included\n"
    "  flags               the marks a library's record carries, 2 lower-case hex digits: 10 a\n"
    "                      marked move, 04 a start mark (20 and 02 kept as read)\n"
    "  comment, board      the node's comment and board text: the bytes as stored, in\n"
    "                      lower-case hex; \"-\" when there is none, \".\" when it is empty\n"
    "\n"
    "Indices are decimal, \"-\" for none. With --decode the texts are the UTF-8 bytes of the\n"
    "text as the viewer shows it: decoded as the file declares, else as ENC (ShiftJIS, UTF8,\n"
    "GBK, Big5, EucKR) says.\n";

constexpr char kHexDigits[] = "0123456789abcdef";

void append_index(std::string& out, NodeIndex index) {
  if (index == kNoNode) {
    out.push_back('-');
  } else {
    out.append(std::to_string(index));
  }
}

// Takes four bits at a time from the top, so leading zeros are kept and columns have a fixed
// width: 0x707 with 4 digits uses shifts 12, 8, 4, 0 and gives "0707". Bits above the requested
// digits are dropped. More than 16 digits would shift past the 64-bit value.
void append_hex(std::string& out, std::uint64_t value, int digits) {
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(kHexDigits[(value >> shift) & 0xF]);
}

// Hex keeps spaces and line breaks inside a text from splitting a column or a line. The two
// placeholders keep the column filled and tell a missing text from an empty one.
void append_text(std::string& out, std::optional<std::string_view> text) {
  if (!text) {
    out.push_back('-');
  } else if (text->empty()) {
    out.push_back('.');
  } else {
    for (const char c : *text) append_hex(out, static_cast<unsigned char>(c), 2);
  }
}

// An id the pool does not hold counts as no text, so it prints as "-" and raw_bytes is not asked
// for it.
std::optional<std::string_view> raw_text(const TextPool& pool, std::uint16_t id) {
  if (id == kNoText16 || !pool.contains(id)) return std::nullopt;
  return pool.raw_bytes(id);
}

}  // namespace

int run_dump(const Args& args) {
  std::uint64_t max_nodes = kDefaultMaxNodes;
  std::optional<TextEncoding> decode;
  std::string path;
  ArgumentReader reader(kDumpUsage);
  reader.count("--max-nodes", max_nodes);
  reader.encoding("--decode", decode);
  reader.operand("FILE", path);
  if (const auto status = reader.read(args)) return *status;

  const std::optional<LoadedRecord> loaded = load_or_report(path, decode, max_nodes);
  if (!loaded) return kExitError;
  const RecordTree& tree = loaded->tree;
  // Must follow the load, since the file's own declaration wins over ENC. Without --decode this
  // stays empty and the stored bytes are printed, even if the file declares an encoding.
  if (decode) decode = texts_encoding_of(*loaded, decode).encoding;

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
    out.push_back(' ');
    append_hex(out, node.flags, 2);
    if (decode) {
      const auto comment = tree.text_pool().comment_text(node.texts, *decode);
      const auto board = tree.text_pool().board_text(node.texts, *decode);
      out.push_back(' ');
      append_text(out, comment ? std::optional<std::string_view>(*comment) : std::nullopt);
      out.push_back(' ');
      append_text(out, board ? std::optional<std::string_view>(*board) : std::nullopt);
    } else {
      out.push_back(' ');
      // node.texts carries two separate ids, so either text can be missing without the other.
      append_text(out, raw_text(tree.text_pool(), comment_half(node.texts)));
      out.push_back(' ');
      append_text(out, raw_text(tree.text_pool(), board_text_half(node.texts)));
    }
    out.push_back('\n');
    // Checked after a whole node, so the buffer can pass 1 MiB (1 << 20 bytes) by part of a line,
    // and memory does not grow with the full output.
    if (out.size() >= kFlushSize) {
      put_output(out);
      out.clear();
    }
  }
  // Writes what is left below the flush size; finish_output must come after this last piece.
  put_output(out);
  return finish_output();
}

}  // namespace morvane::cli

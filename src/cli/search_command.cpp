// morvane-cli search [--decode ENC] FILE TEXT: every comment and board text that contains
// TEXT as the viewer's search finds it, one line per match (texts decoded as the file
// declares, else as ENC says):
//
//   <node index> <line> <comment|board> <text>
//
// The line is the node's moves apart by spaces, "h8 h9 j10", as every command writes a line
// and takes one; "-" for the root's empty line.
// The text is the whole decoded text as UTF-8, with backslashes, line feeds and carriage
// returns written \\, \n and \r so that each match stays on one line.
#include <limits>
#include <optional>
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "core/text_search.h"
#include "formats/line_text.h"
#include "formats/node_line.h"
#include "formats/record_file.h"

namespace morvane::cli {

namespace {

void append_one_line(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out.push_back(c);
    }
  }
}

}  // namespace

int run_search(const Args& args) {
  std::optional<TextEncoding> given;
  std::string path;
  std::string query;
  ArgumentReader reader;
  reader.encoding("--decode", given);
  reader.operand("FILE", path);
  reader.operand("TEXT", query);
  reader.dashes_from(1);  // the text may begin with a dash
  if (const auto status = reader.read(args)) return *status;

  const std::optional<LoadedRecord> loaded = load_or_report(path, given);
  if (!loaded) return kExitError;
  const RecordTree& tree = loaded->tree;
  const TextEncoding encoding = texts_encoding_of(*loaded, given).encoding;

  const MatchingTexts texts(tree.text_pool(), TextQuery(query), encoding);
  HitList hits;
  hits.list_limit = std::numeric_limits<std::size_t>::max();
  collect_hits(tree.nodes(), 0, tree.node_count(), texts, hits);

  std::string out;
  for (const TextHit& hit : hits.listed) {
    const std::uint32_t node_texts = tree.nodes()[hit.node].texts;
    const bool comment = hit.field == TextField::Comment;
    const std::optional<std::string> text =
        comment ? tree.text_pool().comment_text(node_texts, encoding) : tree.text_pool().board_text(node_texts, encoding);
    const std::string line = spaced_notation(line_points(tree, hit.node));
    out += std::to_string(hit.node);
    out += ' ';
    out += line.empty() ? "-" : line;
    out += comment ? " comment " : " board ";
    append_one_line(out, text.value_or(""));
    out += '\n';
  }
  put_output(out);
  return finish_output();
}

}  // namespace morvane::cli

// morvane-cli search [--decode ENC] FILE TEXT: every comment and board text that contains
// TEXT as the viewer's search finds it, one line per match:
//
//   <node index> <line in notation, "-" for the root's empty line> <comment|board> <text>
//
// The text is the whole decoded text as UTF-8, with backslashes, line feeds and carriage
// returns written \\, \n and \r so that each match stays on one line.
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/node_line.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "core/text_search.h"
#include "formats/record_file.h"
#include "platform/utf8_path.h"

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
  TextEncoding encoding = TextEncoding::ShiftJIS;
  std::vector<std::string> operands;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") return print_usage();
    if (arg == "--decode") {
      if (!read_encoding_option(args, i, encoding)) return usage_error();
      continue;
    }
    // The text may begin with a dash once the file is known.
    if (operands.empty() && !arg.empty() && arg[0] == '-') return usage_error();
    operands.push_back(arg);
  }
  if (operands.size() != 2) return usage_error();
  const std::string& path = operands[0];

  const auto loaded = load_record_file(path_from_utf8(path), kDefaultMaxNodes, encoding);
  if (!loaded) return fail(path + ": " + loaded.error().message);
  const RecordTree& tree = loaded.value().tree;

  const MatchingTexts texts(tree.text_pool, TextQuery(operands[1]), encoding);
  HitList hits;
  hits.list_limit = std::numeric_limits<std::size_t>::max();
  collect_hits(tree.nodes, 0, tree.node_count(), texts, hits);

  std::string out;
  for (const TextHit& hit : hits.listed) {
    const std::uint32_t node_texts = tree.nodes[hit.node].texts;
    const bool comment = hit.field == TextField::Comment;
    const std::optional<std::string> text =
        comment ? tree.text_pool.comment_text(node_texts, encoding) : tree.text_pool.board_text(node_texts, encoding);
    const std::string line = line_notation(tree, hit.node);
    out += std::to_string(hit.node);
    out += ' ';
    out += line.empty() ? "-" : line;
    out += comment ? " comment " : " board ";
    append_one_line(out, text.value_or(""));
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (std::fflush(stdout) != 0) return fail("cannot write the output");
  return 0;
}

}  // namespace morvane::cli

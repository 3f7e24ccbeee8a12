// morvane-cli line: the text forms of a line, both ways.
//   line parse {notation|sgf|url} TEXT          prints the points as "x,y x,y ..."; a text
//                                               with no move in it is an error, unless it
//                                               is what export writes for the empty line
//   line export {notation|sgf|v1|v2} [POINT ...]  prints the text of the line
// A point is x,y (x the column from the left, y the row from the top, both 0..14) or h8.
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "core/point.h"
#include "formats/line_text.h"

namespace morvane::cli {
namespace {

constexpr const char* kLineUsage =
    "usage: morvane-cli line parse {notation|sgf|url} TEXT\n"
    "       morvane-cli line export {notation|sgf|v1|v2} [POINT ...]\n"
    "  parse prints the points of the line in TEXT as x,y x,y ...; a TEXT with no move in it\n"
    "  is an error, unless it is what export writes for the empty line\n"
    "  POINT is x,y (x the column from the left, y the row from the top, both 0..14)\n"
    "  or the board's name for it, a1..o15 (h8 is 7,7); one argument may hold a whole\n"
    "  line in board names, \"h8 h9 j10\" or h8h9j10\n";

std::string format_points(const std::vector<Point>& points) {
  std::string text;
  for (const Point p : points) {
    if (!text.empty()) text += ' ';
    text += point_argument(p);
  }
  return text;
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const std::size_t begin = text.find_first_not_of(kSpace);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kSpace) + 1 - begin);
}

int unknown_form(const char* command, const char* forms, const std::string& form) {
  return usage_error(std::string(command) + " needs " + forms + ", got " + in_quotes(form), kLineUsage);
}

int run_parse(const Args& args) {
  std::string form;
  std::string text;
  ArgumentReader reader(kLineUsage);
  reader.operand("FORM", form);
  reader.operand("TEXT", text);
  reader.dashes_from(1);  // a text may begin with anything
  if (const auto status = reader.read(args)) return *status;

  std::vector<Point> points;
  std::vector<std::string> empty_lines;  // the texts of the empty line, which hold no move
  if (form == "notation") {
    points = parse_notation(text);
    empty_lines = {export_notation({})};
  } else if (form == "sgf") {
    points = parse_sgf(text);
    empty_lines = {export_sgf({})};
  } else if (form == "url") {
    points = parse_portal_url(text);
    empty_lines = {export_portal_url({}, PortalVersion::V1), export_portal_url({}, PortalVersion::V2)};
  } else {
    return unknown_form("line parse", "notation, sgf or url", form);
  }
  if (points.empty() && std::find(empty_lines.begin(), empty_lines.end(), trimmed(text)) == empty_lines.end()) {
    return fail(in_quotes(text) + " holds no move in " + form);
  }
  std::cout << format_points(points) << '\n';
  return 0;
}

int run_export(const Args& args) {
  std::string form;
  std::vector<std::string> words;
  ArgumentReader reader(kLineUsage);
  reader.operand("FORM", form);
  reader.more_operands(words);
  if (const auto status = reader.read(args)) return *status;
  std::vector<Point> moves;
  if (const auto status = read_points(words, moves, kLineUsage)) return *status;

  if (form == "notation") {
    std::cout << export_notation(moves) << '\n';
  } else if (form == "sgf") {
    std::cout << export_sgf(moves) << '\n';
  } else if (form == "v1") {
    std::cout << export_portal_url(moves, PortalVersion::V1) << '\n';
  } else if (form == "v2") {
    std::cout << export_portal_url(moves, PortalVersion::V2) << '\n';
  } else {
    return unknown_form("line export", "notation, sgf, v1 or v2", form);
  }
  return 0;
}

}  // namespace

int run_line(const Args& args) {
  const Args rest(args.empty() ? args.end() : args.begin() + 1, args.end());
  if (args.empty()) return usage_error("missing parse or export", kLineUsage);
  if (args[0] == "parse") return run_parse(rest);
  if (args[0] == "export") return run_export(rest);
  if (args[0] == "--help") return print_usage(kLineUsage);
  return usage_error("unknown line command " + in_quotes(args[0]), kLineUsage);
}

}  // namespace morvane::cli

// morvane-cli line: the text forms of a line, both ways.
//   line parse {notation|sgf|url} TEXT          prints the points as "x,y x,y ..."
//   line export {notation|sgf|v1|v2} [POINT ...]  prints the text of the line
// A point is x,y (x the column from the left, y the row from the top, both 0..14) or h8.
#include <iostream>
#include <optional>
#include <string>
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
    "  POINT is x,y (x the column from the left, y the row from the top, both 0..14)\n"
    "  or the board's name for it, a1..o15 (h8 is 7,7)\n";

std::string format_points(const std::vector<Point>& points) {
  std::string text;
  for (const Point p : points) {
    if (!text.empty()) text += ' ';
    text += point_argument(p);
  }
  return text;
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
  if (form == "notation") {
    points = parse_notation(text);
  } else if (form == "sgf") {
    points = parse_sgf(text);
  } else if (form == "url") {
    points = parse_portal_url(text);
  } else {
    return unknown_form("line parse", "notation, sgf or url", form);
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

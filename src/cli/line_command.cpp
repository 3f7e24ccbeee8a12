// morvane-cli line: the text forms of a line, both ways.
//   line parse {notation|sgf|url} TEXT          prints the points as "x,y x,y ..."
//   line export {notation|sgf|v1|v2} [x,y ...]  prints the text of the line
// x is the column from the left and y the row from the top, both 0..14.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "core/point.h"
#include "formats/line_text.h"

namespace morvane::cli {
namespace {

constexpr const char* kUsage =
    "usage: morvane-cli line parse {notation|sgf|url} TEXT\n"
    "       morvane-cli line export {notation|sgf|v1|v2} [x,y ...]\n"
    "  x is the column from the left, y the row from the top, both 0..14\n";

int usage_error() {
  std::cerr << kUsage;
  return 2;
}

std::string format_points(const std::vector<Point>& points) {
  std::string text;
  for (const Point p : points) {
    if (!text.empty()) text += ' ';
    text += std::to_string(p.x()) + ',' + std::to_string(p.y());
  }
  return text;
}

int run_parse(const Args& args) {
  if (args.size() != 3) return usage_error();
  const std::string& form = args[1];
  const std::string& text = args[2];
  std::vector<Point> points;
  if (form == "notation") {
    points = parse_notation(text);
  } else if (form == "sgf") {
    points = parse_sgf(text);
  } else if (form == "url") {
    points = parse_portal_url(text);
  } else {
    return usage_error();
  }
  std::cout << format_points(points) << '\n';
  return 0;
}

int run_export(const Args& args) {
  if (args.size() < 2) return usage_error();
  std::vector<Point> moves;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::optional<Point> point = parse_point_argument(args[i]);
    if (!point) return usage_error();
    moves.push_back(*point);
  }
  const std::string& form = args[1];
  if (form == "notation") {
    std::cout << export_notation(moves) << '\n';
  } else if (form == "sgf") {
    std::cout << export_sgf(moves) << '\n';
  } else if (form == "v1") {
    std::cout << export_portal_url(moves, PortalVersion::V1) << '\n';
  } else if (form == "v2") {
    std::cout << export_portal_url(moves, PortalVersion::V2) << '\n';
  } else {
    return usage_error();
  }
  return 0;
}

}  // namespace

int run_line(const Args& args) {
  if (args.empty()) return usage_error();
  if (args[0] == "parse") return run_parse(args);
  if (args[0] == "export") return run_export(args);
  return usage_error();
}

}  // namespace morvane::cli

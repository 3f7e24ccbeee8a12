// The subcommands of morvane-cli. Each returns the process exit status: 0 done,
// 1 error ("error: <message>" on standard error), 2 wrong usage.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/point.h"

namespace morvane::cli {

using Args = std::vector<std::string>;  // the arguments after the subcommand's name

int run_info(const Args& args);
int run_convert(const Args& args);
int run_dump(const Args& args);
int run_line(const Args& args);  // line parse {notation|sgf|url} TEXT / line export {notation|sgf|v1|v2} [x,y ...]
int run_rules(const Args& args);  // rules [x,y ...]
int run_search(const Args& args);  // search [--decode ENC] FILE TEXT
int run_merge(const Args& args);   // merge [--encoding ENC] A B OUT

// Parses an encoding name as the settings file spells it: ShiftJIS, UTF8, GBK, Big5, EucKR.
bool parse_encoding_name(const std::string& name, int& encoding_out);
// A point written "x,y", x the column from the left and y the row from the top, both 0..14.
std::optional<Point> parse_point_argument(std::string_view text);

}  // namespace morvane::cli

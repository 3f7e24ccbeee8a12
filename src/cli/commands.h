// The subcommands of morvane-cli. Each returns the process exit status: 0 done,
// 1 error ("error: <message>" on standard error), 2 wrong usage.
#pragma once

#include "cli/cli_support.h"

namespace morvane::cli {

int run_info(const Args& args);
int run_convert(const Args& args);
int run_dump(const Args& args);
int run_line(const Args& args);  // line parse {notation|sgf|url} TEXT / line export {notation|sgf|v1|v2} [POINT ...]
int run_rules(const Args& args);  // rules [POINT ...]
int run_search(const Args& args);  // search [--decode ENC] FILE TEXT
int run_merge(const Args& args);   // merge [--encoding ENC] [--encoding-b ENC] [--utf8] A B OUT
int run_analyse(const Args& args);  // analyse --engine PATH [...] [POINT ...] / ... --store IN OUT

}  // namespace morvane::cli

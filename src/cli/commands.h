// The subcommands of morvane-cli. Each returns the process exit status: 0 done,
// 1 error ("error: <message>" on standard error), 2 wrong usage. A command that ran to
// its end after a warning ("warning: <message>") exits with 1 as well (exit_status).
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
// These two say 0 when every game was read whole, 1 when some were cut, skipped or not
// read, 2 when none was read (or, for import, the write failed).
int run_import(const Args& args);  // import [--encoding ENC] OUT FILE|FOLDER...
int run_games(const Args& args);   // games [--encoding ENC] FILE|FOLDER... [--] [POINT ...]

}  // namespace morvane::cli

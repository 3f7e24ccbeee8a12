#include "cli/cli_support.h"

#include <charconv>
#include <cstdio>

#include "cli/commands.h"

namespace morvane::cli {

const char* const kUsage =
    "usage: morvane-cli <command> [options]\n"
    "\n"
    "  info FILE                                  kind, node counts, positions, texts, load time\n"
    "  convert [--encoding ENC] [--lz4] IN OUT    rewrite IN as OUT in the format OUT's extension selects;\n"
    "                                             --lz4: a database compressed as one LZ4 frame\n"
    "  dump [--max-nodes N] [--decode ENC] FILE   every node of the arena, one per line\n"
    "  line parse {notation|sgf|url} TEXT         the points of a line text\n"
    "  line export {notation|sgf|v1|v2} [x,y ...] the text of a line\n"
    "  rules [x,y ...]                            side to move, winner, opening, Black's forbidden points\n"
    "  search [--decode ENC] FILE TEXT            every comment and board text containing TEXT, any case\n"
    "  merge [--encoding ENC] A B OUT             A with B's lines and texts added, saved as OUT\n"
    "\n"
    "Files whose extension is exactly \"db\" are Yixin databases, all others RenLib libraries.\n"
    "ENC is one of ShiftJIS, UTF8, GBK, Big5, EucKR (default ShiftJIS).\n";

int usage_error() {
  std::fputs(kUsage, stderr);
  return kExitUsage;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "error: %s\n", message.c_str());
  return kExitError;
}

int print_usage() {
  std::fputs(kUsage, stdout);
  return 0;
}

std::optional<TextEncoding> encoding_named(const std::string& name) {
  int encoding = 0;
  if (!parse_encoding_name(name, encoding)) return std::nullopt;
  return static_cast<TextEncoding>(encoding);
}

std::optional<std::uint64_t> parse_count(const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

namespace {

std::optional<int> parse_coordinate(std::string_view text) {
  int value = -1;
  const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || ptr != text.data() + text.size() || value < 0 || value >= kBoardSize) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<Point> parse_point_argument(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<int> x = parse_coordinate(text.substr(0, comma));
  const std::optional<int> y = parse_coordinate(text.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return Point::at(*x, *y);
}

bool read_encoding_option(const std::vector<std::string>& args, std::size_t& i, TextEncoding& encoding) {
  if (i + 1 >= args.size()) return false;
  const std::optional<TextEncoding> named = encoding_named(args[++i]);
  if (!named) return false;
  encoding = *named;
  return true;
}

}  // namespace morvane::cli

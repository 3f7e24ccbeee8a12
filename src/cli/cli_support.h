// What the file subcommands share: their usage texts, the error conventions and the
// parsing of option values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/text_codec.h"

namespace morvane::cli {

inline constexpr int kExitError = 1;
inline constexpr int kExitUsage = 2;
inline constexpr std::uint64_t kDefaultMaxNodes = 80'000'000;

extern const char* const kUsage;

// Prints the usage on standard error and returns the wrong-usage status.
int usage_error();
// Prints "error: <message>" on standard error and returns the error status.
int fail(const std::string& message);
// Prints the usage on standard output for --help.
int print_usage();

std::optional<TextEncoding> encoding_named(const std::string& name);
// The value of an encoding option (--encoding, --decode) at args[i]: steps `i` onto the
// name that follows and reads it. False when the name is missing or unknown.
bool read_encoding_option(const std::vector<std::string>& args, std::size_t& i, TextEncoding& encoding);
std::optional<std::uint64_t> parse_count(const std::string& text);

}  // namespace morvane::cli

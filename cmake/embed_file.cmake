# Turns a file into a C++ source defining `std::span<const unsigned char> SYMBOL()` in
# namespace morvane::assets, so the program carries its icon and icon font inside itself.
# Run as: cmake -DINPUT=... -DOUTPUT=... -DSYMBOL=... -P embed_file.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.
#include <span>

namespace morvane::assets {
namespace {
const unsigned char kBytes[${byte_count}] = {
  ${bytes}
};
}  // namespace
std::span<const unsigned char> ${SYMBOL}() { return kBytes; }
}  // namespace morvane::assets
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")

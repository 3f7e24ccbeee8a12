// The .pos reader takes any bytes and any file name: the first bytes up to a NUL byte are
// the name (when there is one), the rest the file. It may not crash, and every game it
// gives keeps the rules a game keeps (see game_checks.h).
#include <cstdint>
#include <string_view>

#include "formats/game_readers.h"
#include "fuzz/game_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string_view name = "game.pos";
  if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos && nul < 64) {
    name = bytes.substr(0, nul);
    bytes.remove_prefix(nul + 1);
  }
  morvane::fuzzing::check_file(morvane::read_pos_games(bytes, name));
  return 0;
}

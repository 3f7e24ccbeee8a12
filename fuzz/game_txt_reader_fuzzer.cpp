// The .txt reader takes any bytes: it may not crash, and every game it gives keeps the
// rules a game keeps (see game_checks.h).
#include <cstdint>
#include <string_view>

#include "formats/game_readers.h"
#include "fuzz/game_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  morvane::fuzzing::check_file(morvane::read_txt_games(bytes));
  return 0;
}

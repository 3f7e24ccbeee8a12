// The settings file is read at every start from a place other programs can write to.
// Reading may never crash, and whatever it yields is written so that it reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvane;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const SettingsData defaults = default_settings();

  const std::string written = serialize_settings(parse_settings(text, {}, defaults));
  const std::string rewritten = serialize_settings(parse_settings(written, {}, defaults));
  if (rewritten != written) std::abort();
  return 0;
}

// The three line readers take any pasted text. None may crash, and whatever a reader finds
// must survive being written and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "formats/line_text.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvane;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::vector<Point> notation = parse_notation(text);
  require(parse_notation(export_notation(notation)) == notation);

  const std::vector<Point> sgf = parse_sgf(text);
  require(parse_sgf(export_sgf(sgf)) == sgf);

  const std::vector<Point> url = parse_portal_url(text);
  require(parse_portal_url(export_portal_url(url, PortalVersion::V1)) == url);
  require(parse_portal_url(export_portal_url(url, PortalVersion::V2)) == url);

  for (const Point p : notation) require(p.index < kPointCount);
  for (const Point p : sgf) require(p.index < kPointCount);
  for (const Point p : url) require(p.index < kPointCount);
  return 0;
}

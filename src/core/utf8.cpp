#include "core/utf8.h"

namespace morvane {

namespace {

// Calls on_malformed(at, length) for each malformed subpart, in order, until it returns
// false. Returns whether every call returned true.
template <class OnMalformed>
bool scan_malformed(std::string_view text, OnMalformed&& on_malformed) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    while (i + 8 <= n && eight_ascii_bytes(p + i)) i += 8;
    if (i >= n) break;
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    const utf8_detail::Sequence s = utf8_detail::sequence_at(p, n, i);
    if (!s.well_formed && !on_malformed(i, s.length)) return false;
    i += s.length;
  }
  return true;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  return scan_malformed(text, [](std::size_t, std::size_t) { return false; });
}

void append_replacing_malformed(std::string& out, std::string_view bytes) {
  std::size_t run_start = 0;
  scan_malformed(bytes, [&](std::size_t at, std::size_t length) {
    out.append(bytes.substr(run_start, at - run_start));
    out.append("\xEF\xBF\xBD");
    run_start = at + length;
    return true;
  });
  out.append(bytes.substr(run_start));
}

}  // namespace morvane

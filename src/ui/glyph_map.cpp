#include "ui/glyph_map.h"

#include "core/utf8.h"

namespace morvane {

namespace {

constexpr char32_t kEmojiPresentation = 0xFE0F;

}  // namespace

std::string to_imgui_text(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = next_code_point(utf8, pos);
    if (c == kEmojiPresentation) continue;
    for (const PrivateUseIcon& icon : kPrivateUseIcons) {
      if (icon.emoji == c) c = icon.private_use;
    }
    append_utf8(out, c);  // malformed bytes arrive as U+FFFD
  }
  return out;
}

GlyphSet::GlyphSet() {
  // Printable ASCII and the two characters ImGui draws for missing ones and ellipses.
  for (ImWchar c = 0x20; c < 0x7F; ++c) code_points_.insert(c);
  code_points_.insert(static_cast<ImWchar>(kReplacementCharacter));
  code_points_.insert(0x2026);
  // ImGui's own font draws its ellipsis at U+0085, where text cut short ends: without it
  // there, a cut heading would end in the replacement character.
  code_points_.insert(0x0085);
}

bool GlyphSet::note(ImWchar code_point) {
  if (code_point < 0x20) return false;
  return code_points_.insert(code_point).second;
}

bool GlyphSet::note(std::string_view imgui_text) {
  bool grew = false;
  std::size_t pos = 0;
  while (pos < imgui_text.size()) {
    const char32_t c = next_code_point(imgui_text, pos);
    grew |= note(static_cast<ImWchar>(c));
  }
  return grew;
}

std::vector<ImWchar> GlyphSet::ranges() const {
  std::vector<ImWchar> ranges;
  for (ImWchar c : code_points_) {
    if (!ranges.empty() && ranges.back() + 1 == c) {
      ranges.back() = c;
    } else {
      ranges.push_back(c);
      ranges.push_back(c);
    }
  }
  ranges.push_back(0);
  return ranges;
}

}  // namespace morvane

// How interface text reaches Dear ImGui.
//
// The few emoji the labels use are handed over as private-use code points that the
// built-in icon font draws, so they never depend on an emoji font being installed. U+FE0F,
// which asks for the emoji style, is dropped: ImGui does no shaping. Every other character
// passes unchanged.
#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

namespace morvane {

struct PrivateUseIcon {
  char32_t emoji;
  char32_t private_use;
};

// Written at build time by tools/make_icon_font.py from the same table it cuts the icon
// font with, so the two cannot drift apart.
extern const std::span<const PrivateUseIcon> kPrivateUseIcons;

// The text as ImGui should receive it (see above).
std::string to_imgui_text(std::string_view utf8);

// The characters the interface has shown so far, so the font atlas can hold exactly those
// instead of whole CJK ranges.
class GlyphSet {
 public:
  GlyphSet();

  // Notes every character of the (already mapped) text; true when one was new.
  bool note(std::string_view imgui_text);
  bool note(ImWchar code_point);

  bool contains(ImWchar code_point) const { return code_points_.contains(code_point); }
  std::size_t size() const { return code_points_.size(); }

  // The set as ImGui glyph ranges: pairs of first and last, then a 0.
  std::vector<ImWchar> ranges() const;

 private:
  std::set<ImWchar> code_points_;
};

}  // namespace morvane

// The fonts of the interface, baked into Dear ImGui's atlas.
//
// Every size in use gets the same stack, first font first: the installed "custom_font"
// (the user's choice), ImGui's own font, the icon font built into the program, and the
// system's Japanese, Korean and Chinese fonts as the last fallbacks, so a font that lacks a
// glyph never leaves the interface, in any of its languages, unreadable. Only the characters the interface has shown are
// baked (a CJK collection has tens of thousands); a new one, or a new text size, makes the
// stack rebuild the atlas between two frames.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "ui/glyph_map.h"

namespace morvane {

class FontStack {
 public:
  // In points: the interface bakes them at the monitor's pixels per point.
  static constexpr float kBaseSize = 16.0f;   // ordinary text
  static constexpr float kLabelSize = 20.0f;  // toolbar labels and headings

  // The fallbacks in the order they are asked for a glyph; a path that is no font is skipped.
  FontStack(std::span<const unsigned char> icon_font, std::vector<std::string> fallback_font_paths);

  // Puts the font file in front of every size from the next rebuild on. A file that
  // can't be read changes nothing and gives false.
  bool install(const std::string& path);
  // A fallback that could not be read may be there now (a web page fetches its large
  // fonts when a text first needs them): the next rebuild looks again.
  void fallbacks_changed() { dirty_ = true; }
  bool has_custom_font() const { return custom_font_ != nullptr; }

  // Whether some font of the stack has a glyph for every character of the text: the
  // installed font, ImGui's own (the first 256 code points), the icon font or a fallback.
  // Reads the fallbacks it has to ask.
  bool draws(std::string_view utf8);

  // The text as ImGui must receive it (glyph_map.h), with its characters noted. The
  // pointer stays valid until the next begin_frame.
  const char* text(std::string_view utf8);
  // For text that reaches ImGui some other way: typed, pasted, or held in a field.
  void note(std::string_view imgui_text);
  void note(ImWchar code_point);

  // The font baked nearest to that size; a size not baked yet is baked at the next rebuild.
  ImFont* font(float pixel_size);

  // Pixels per point of the monitor the window is on: the interface sizes (and ImGui's
  // default font) are baked at that many pixels from the next rebuild on.
  void set_scale(float pixels_per_point);

  void begin_frame();
  bool needs_rebuild() const { return dirty_; }
  // Whether the loop must go on drawing without input: a rebuild is due, or one was made
  // so lately that the layout may still change. Windows sized to their contents take the
  // new glyphs' sizes from the frame before, so a drop-down shown for the first time would
  // otherwise sleep cut short.
  bool wants_frames() const { return dirty_ || frames_to_settle_ > 0; }
  // Bakes the atlas anew (call it between frames); the renderer then needs a new texture.
  void rebuild(ImFontAtlas& atlas);

  const GlyphSet& glyphs() const { return glyphs_; }

 private:
  using FontBytes = std::shared_ptr<const std::vector<unsigned char>>;
  FontBytes read_font_file(const std::string& path);
  static float size_class(float pixel_size);
  std::set<float> interface_sizes() const;

  std::span<const unsigned char> icon_font_;
  std::vector<FontBytes> fallbacks_for(bool with_custom_font);

  std::vector<std::string> fallback_font_paths_;
  FontBytes custom_font_;
  std::map<std::string, FontBytes> loaded_files_;  // a font file is read once per run

  GlyphSet glyphs_;
  std::vector<ImWchar> baked_ranges_;         // must outlive the atlas build
  std::set<float> requested_sizes_;           // since the last rebuild
  std::map<float, ImFont*> fonts_by_size_;    // as baked
  std::vector<std::string> frame_texts_;      // storage behind text()
  float scale_ = 1.0f;
  bool dirty_ = true;
  int frames_to_settle_ = 0;                  // frames still to draw after a rebuild
};

}  // namespace morvane

#include "ui/font_stack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include <stb_truetype.h>

#include "core/utf8.h"
#include "platform/utf8_path.h"

namespace morvane {

namespace {

// ImGui's atlas builder trusts its fonts completely: a file that is no font can crash it,
// and so can a first font without a single glyph of the ranges (the merged fonts behind it
// then have no font to attach to). Such a file stays out of the stack.
std::uint32_t big_endian(std::span<const unsigned char> bytes, std::size_t at, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value = value << 8 | bytes[at + i];
  return value;
}

// The first face's table directory and every table it names lie inside the file.
bool tables_inside(std::span<const unsigned char> bytes) {
  std::size_t face = 0;
  if (big_endian(bytes, 0, 4) == 0x74746366) {  // "ttcf": a collection, first face's offset at 12
    if (bytes.size() < 16) return false;
    face = big_endian(bytes, 12, 4);
  }
  if (face > bytes.size() || bytes.size() - face < 12) return false;
  const std::size_t tables = big_endian(bytes, face + 4, 2);
  if ((bytes.size() - face - 12) / 16 < tables) return false;
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t entry = face + 12 + 16 * i;
    const std::uint64_t start = big_endian(bytes, entry + 8, 4);
    const std::uint64_t length = big_endian(bytes, entry + 12, 4);
    if (start + length > bytes.size()) return false;
  }
  return tables > 0;
}

// The font's first face, if the file is one stb_truetype can read without running off its end.
std::optional<stbtt_fontinfo> font_info(std::span<const unsigned char> bytes) {
  if (bytes.size() < 12) return std::nullopt;
  const std::string_view tag(reinterpret_cast<const char*>(bytes.data()), 4);
  if (tag != std::string_view("\0\1\0\0", 4) && tag != "OTTO" && tag != "true" && tag != "ttcf") return std::nullopt;
  if (!tables_inside(bytes)) return std::nullopt;
  const int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
  if (offset < 0 || static_cast<std::size_t>(offset) >= bytes.size()) return std::nullopt;
  stbtt_fontinfo info;
  if (stbtt_InitFont(&info, bytes.data(), offset) == 0) return std::nullopt;
  return info;
}

bool usable_font(std::span<const unsigned char> bytes, const std::vector<ImWchar>& ranges) {
  const std::optional<stbtt_fontinfo> info = font_info(bytes);
  if (!info) return false;
  for (std::size_t i = 0; i + 1 < ranges.size(); i += 2) {
    for (unsigned c = ranges[i]; c <= ranges[i + 1]; ++c) {
      if (stbtt_FindGlyphIndex(&*info, static_cast<int>(c)) != 0) return true;
    }
  }
  return false;
}

// Of the code points, those the font has no glyph for (all of them when it is no font).
std::vector<ImWchar> lacking_in(std::span<const unsigned char> bytes, const std::vector<ImWchar>& code_points) {
  const std::optional<stbtt_fontinfo> info = font_info(bytes);
  if (!info) return code_points;
  std::vector<ImWchar> lacking;
  for (const ImWchar c : code_points) {
    if (stbtt_FindGlyphIndex(&*info, static_cast<int>(c)) == 0) lacking.push_back(c);
  }
  return lacking;
}

}  // namespace

FontStack::FontStack(std::span<const unsigned char> icon_font, std::vector<std::string> fallback_font_paths)
    : icon_font_(icon_font), fallback_font_paths_(std::move(fallback_font_paths)) {
  requested_sizes_ = interface_sizes();
}

// Each fallback in turn draws what the fonts before it lack; one that would add nothing is
// neither baked nor even read, so the Korean font is loaded once a Korean text is shown.
std::vector<FontStack::FontBytes> FontStack::fallbacks_for(bool with_custom_font) {
  std::vector<ImWchar> lacking;
  for (std::size_t i = 0; i + 1 < baked_ranges_.size(); i += 2) {
    // ImGui's own font draws the first 256 code points.
    for (unsigned c = std::max<unsigned>(baked_ranges_[i], 0x100); c <= baked_ranges_[i + 1]; ++c) {
      lacking.push_back(static_cast<ImWchar>(c));
    }
  }
  if (with_custom_font) lacking = lacking_in(*custom_font_, lacking);
  if (!icon_font_.empty()) lacking = lacking_in(icon_font_, lacking);
  std::vector<FontBytes> fallbacks;
  for (const std::string& path : fallback_font_paths_) {
    if (lacking.empty()) break;
    FontBytes bytes = read_font_file(path);
    if (bytes == nullptr || bytes == custom_font_) continue;
    std::vector<ImWchar> still_lacking = lacking_in(*bytes, lacking);
    if (still_lacking.size() == lacking.size()) continue;
    fallbacks.push_back(std::move(bytes));
    lacking = std::move(still_lacking);
  }
  return fallbacks;
}

std::set<float> FontStack::interface_sizes() const {
  return {size_class(kBaseSize * scale_), size_class(kLabelSize * scale_)};
}

void FontStack::set_scale(float pixels_per_point) {
  if (pixels_per_point == scale_) return;
  scale_ = pixels_per_point;
  requested_sizes_.merge(interface_sizes());
  dirty_ = true;
}

FontStack::FontBytes FontStack::read_font_file(const std::string& path) {
  if (auto known = loaded_files_.find(path); known != loaded_files_.end()) return known->second;
  // Font paths are UTF-8 text (settings, the registry); the file is opened by its Unicode name.
  std::ifstream file(path_from_utf8(path), std::ios::binary);
  if (!file) return nullptr;
  auto bytes = std::make_shared<std::vector<unsigned char>>(std::istreambuf_iterator<char>(file),
                                                            std::istreambuf_iterator<char>());
  if (file.bad() || bytes->empty()) return nullptr;
  loaded_files_.emplace(path, bytes);
  return bytes;
}

bool FontStack::install(const std::string& path) {
  FontBytes bytes = read_font_file(path);
  if (bytes == nullptr) return false;
  custom_font_ = std::move(bytes);
  dirty_ = true;
  return true;
}

bool FontStack::draws(std::string_view utf8) {
  const std::string mapped = to_imgui_text(utf8);
  std::vector<ImWchar> lacking;
  for (std::size_t pos = 0; pos < mapped.size();) {
    const char32_t c = next_code_point(mapped, pos);
    if (c < 0x100 || std::find(lacking.begin(), lacking.end(), static_cast<ImWchar>(c)) != lacking.end()) continue;
    // ImGui draws no character beyond its 16 bits.
    if (c > 0xFFFF) return false;
    lacking.push_back(static_cast<ImWchar>(c));
  }
  if (custom_font_ != nullptr) lacking = lacking_in(*custom_font_, lacking);
  if (!icon_font_.empty()) lacking = lacking_in(icon_font_, lacking);
  for (const std::string& path : fallback_font_paths_) {
    if (lacking.empty()) break;
    if (const FontBytes bytes = read_font_file(path)) lacking = lacking_in(*bytes, lacking);
  }
  return lacking.empty();
}

const char* FontStack::text(std::string_view utf8) {
  frame_texts_.push_back(to_imgui_text(utf8));
  note(frame_texts_.back());
  return frame_texts_.back().c_str();
}

void FontStack::note(std::string_view imgui_text) {
  if (glyphs_.note(imgui_text)) dirty_ = true;
}

void FontStack::note(ImWchar code_point) {
  if (glyphs_.note(code_point)) dirty_ = true;
}

// Board text follows the cell size; whole pixels, and even ones above 24, keep the number
// of rebuilds small while a window is being resized.
float FontStack::size_class(float pixel_size) {
  if (!(pixel_size >= 6.0f)) return 6.0f;
  if (pixel_size > 128.0f) return 128.0f;
  const float whole = std::round(pixel_size);
  return whole > 24.0f ? 2.0f * std::round(whole / 2.0f) : whole;
}

ImFont* FontStack::font(float pixel_size) {
  const float size = size_class(pixel_size);
  if (requested_sizes_.insert(size).second && !fonts_by_size_.contains(size)) dirty_ = true;
  if (fonts_by_size_.empty()) return ImGui::GetFont();
  auto nearest = fonts_by_size_.lower_bound(size);
  if (nearest == fonts_by_size_.end()) return std::prev(nearest)->second;
  if (nearest != fonts_by_size_.begin() && size - std::prev(nearest)->first < nearest->first - size) {
    return std::prev(nearest)->second;
  }
  return nearest->second;
}

void FontStack::begin_frame() {
  frame_texts_.clear();
  if (frames_to_settle_ > 0) --frames_to_settle_;
}

void FontStack::rebuild(ImFontAtlas& atlas) {
  // The frame after the rebuild measures the new glyphs, the next sizes windows to them,
  // and one more covers a window that hides its first frame while it fits itself.
  frames_to_settle_ = 3;
  atlas.Clear();
  fonts_by_size_.clear();
  baked_ranges_ = glyphs_.ranges();
  const bool with_custom_font = custom_font_ != nullptr && usable_font(*custom_font_, baked_ranges_);
  const std::vector<FontBytes> fallbacks = fallbacks_for(with_custom_font);

  for (float size : requested_sizes_) {
    ImFont* first = nullptr;
    auto add = [&](std::span<const unsigned char> bytes, const char* name) {
      ImFontConfig config;
      // Told it owns the bytes, the atlas takes the pointer instead of copying a CJK
      // collection (20 MB) for every size at every rebuild; right after, it is told the
      // truth again, so it never frees them: the stack keeps them for the whole run.
      config.FontDataOwnedByAtlas = true;
      config.FontNo = 0;  // the first face of a collection
      // Sizes are baked exactly as drawn, so horizontal oversampling buys little; it
      // would triple the rasterising of every CJK glyph at every rebuild.
      config.OversampleH = 1;
      config.PixelSnapH = true;
      config.MergeMode = first != nullptr;
      config.GlyphRanges = baked_ranges_.data();
      std::snprintf(config.Name, sizeof config.Name, "%s", name);
      ImFont* font = atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), size, &config);
      atlas.ConfigData.back().FontDataOwnedByAtlas = false;
      if (first == nullptr) first = font;
    };
    if (with_custom_font) add(*custom_font_, "custom_font");
    {
      ImFontConfig config;
      config.SizePixels = size;
      config.MergeMode = first != nullptr;
      config.GlyphRanges = baked_ranges_.data();
      ImFont* font = atlas.AddFontDefault(&config);
      if (first == nullptr) first = font;
    }
    if (!icon_font_.empty()) add(icon_font_, "icons");
    for (const FontBytes& fallback : fallbacks) add(*fallback, "fallback");
    fonts_by_size_[size] = first;
  }
  atlas.Build();
  ImGui::GetIO().FontDefault = fonts_by_size_[size_class(kBaseSize * scale_)];
  // Sizes no frame asks for again are dropped at the next rebuild.
  requested_sizes_ = interface_sizes();
  dirty_ = false;
}

}  // namespace morvane

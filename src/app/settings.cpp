// [SECTION] Names of the enumeration values
// [SECTION] Reading: a SAX handler that fills the twelve fields
// [SECTION] Writing
// [SECTION] The file
#include "app/settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/utf8.h"
#include "platform/atomic_write.h"
#include "platform/program_dir.h"
#include "platform/small_file.h"

namespace morvane {
namespace {

// [SECTION] Names of the enumeration values

constexpr std::array<std::string_view, kTextEncodingCount> kEncodingNames{
    "ShiftJIS", "UTF8", "GBK", "Big5", "EucKR"};
constexpr std::array<std::string_view, kUiLanguageCount> kLanguageNames{
    "Japanese", "English", "ChineseSimplified", "ChineseTraditional", "Korean", "Russian"};

// Only the names the settings file knows: a file that names another counts as absent, as
// for any other value out of range.
std::optional<UiLanguage> language_from_name(std::string_view name) {
  // An older spelling, read but never written.
  if (name == "Chinese") return UiLanguage::ChineseSimplified;
  for (std::size_t i = 0; i < kSettingsLanguageCount; ++i) {
    if (kLanguageNames[i] == name) return static_cast<UiLanguage>(i);
  }
  return std::nullopt;
}

// [SECTION] Reading: a SAX handler that fills the twelve fields
//
// The file is read through SAX events rather than into a DOM so that a key given twice is
// seen (a DOM keeps one of the two) and a number keeps the form it was written in (an
// integer field must reject 1.0 and 1e6). Every handler returns false on the first fault,
// which ends the parse; the caller then ignores the whole file.

// A field by its place in the list, which is also its place in the array form.
enum class Field : std::size_t {};

constexpr std::array kKeys{
#define MORVANE_SETTINGS_KEY(key, type, value, missing) std::string_view(#key),
    MORVANE_SETTINGS_FIELDS(MORVANE_SETTINGS_KEY)
#undef MORVANE_SETTINGS_KEY
};
constexpr std::size_t kFieldCount = kKeys.size();

constexpr std::array kWhenMissing{
#define MORVANE_SETTINGS_MISSING(key, type, value, missing) SettingMissing::missing,
    MORVANE_SETTINGS_FIELDS(MORVANE_SETTINGS_MISSING)
#undef MORVANE_SETTINGS_MISSING
};

constexpr std::optional<Field> field_of_key(std::string_view key) {
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (kKeys[i] == key) return static_cast<Field>(i);
  }
  return std::nullopt;
}

// The one field whose value is an array.
constexpr Field kBoardColor = *field_of_key("board_color");

// A JSON number as it arrived: integers exactly, floats with the text they were written as.
struct JsonNumber {
  enum class Form { Unsigned, Negative, Fraction } form;
  std::uint64_t unsigned_value = 0;
  std::int64_t signed_value = 0;
  double fraction_value = 0;  // the library's reading of `text`
  std::string_view text;
};

std::optional<float> to_float(const JsonNumber& number) {
  switch (number.form) {
    case JsonNumber::Form::Unsigned: return static_cast<float>(number.unsigned_value);
    case JsonNumber::Form::Negative: return static_cast<float>(number.signed_value);
    case JsonNumber::Form::Fraction: break;
  }
  // Straight from the text: going through double first could round twice.
  float value = 0;
  const char* end = number.text.data() + number.text.size();
  const auto [ptr, error] = std::from_chars(number.text.data(), end, value);
  if (ptr != end) return std::nullopt;
  if (error == std::errc::result_out_of_range && std::fabs(number.fraction_value) < 1.0) {
    return std::copysign(0.0f, static_cast<float>(number.fraction_value));  // too small: zero
  }
  if (error != std::errc{} || !std::isfinite(value)) return std::nullopt;  // too large
  return value;
}

std::optional<std::uint64_t> to_unsigned(const JsonNumber& number) {
  switch (number.form) {
    case JsonNumber::Form::Unsigned: return number.unsigned_value;
    case JsonNumber::Form::Negative:  // only "-0" is a non-negative integer with a sign
      if (number.signed_value == 0) return 0;
      return std::nullopt;
    case JsonNumber::Form::Fraction: return std::nullopt;
  }
  return std::nullopt;
}

// A field takes a value of its own type; a value of any other (null included) is a fault.
template <class Type, class Value>
bool take(Type&, const Value&) {
  return false;
}

bool take(bool& field, bool value) {
  field = value;
  return true;
}

bool take(std::string& field, const std::string& value) {
  field = value;
  return true;
}

bool take(TextEncoding& field, const std::string& value) {
  const std::optional<TextEncoding> encoding = encoding_from_name(value);
  if (encoding) field = *encoding;
  return encoding.has_value();
}

bool take(UiLanguage& field, const std::string& value) {
  const std::optional<UiLanguage> language = language_from_name(value);
  if (language) field = *language;
  return language.has_value();
}

bool take(std::uint64_t& field, const JsonNumber& value) {
  const std::optional<std::uint64_t> count = to_unsigned(value);
  if (count) field = *count;
  return count.has_value();
}

bool take(float& field, const JsonNumber& value) {
  const std::optional<float> number = to_float(value);
  if (number) field = *number;
  return number.has_value();
}

class SettingsReader final : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit SettingsReader(SettingsData& fields) : fields_(fields) {}

  // True when the value was complete and every required field was present.
  bool complete() const {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      if (kWhenMissing[i] == SettingMissing::Required && !seen_[i]) return false;
    }
    return finished_;
  }

  bool null() override { return scalar(nullptr); }

  bool boolean(bool value) override { return scalar(value); }

  bool number_integer(number_integer_t value) override {
    return number({JsonNumber::Form::Negative, 0, value, 0, {}});
  }
  bool number_unsigned(number_unsigned_t value) override {
    return number({JsonNumber::Form::Unsigned, value, 0, 0, {}});
  }
  bool number_float(number_float_t value, const string_t& text) override {
    return number({JsonNumber::Form::Fraction, 0, 0, value, text});
  }

  bool string(string_t& value) override { return scalar(value); }

  bool binary(binary_t&) override { return false; }  // not produced by the JSON lexer

  bool start_object(std::size_t) override { return open(Layout::Object); }
  bool start_array(std::size_t) override { return open(Layout::Array); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& key) override {
    if (skip_depth_ > 0) return true;
    const std::optional<Field> field = field_of_key(key);
    if (!field) {
      skipping_value_ = true;  // a foreign key: its value, however deep, is passed over
      return true;
    }
    if (seen_[index(*field)]) return false;
    set_pending(*field);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  enum class Layout { None, Object, Array };

  static std::size_t index(Field field) { return static_cast<std::size_t>(field); }

  void set_pending(Field field) {
    pending_ = field;
    has_pending_ = true;
  }

  // In the array form the values are the fields in key order.
  bool take_array_slot() {
    if (top_ != Layout::Array || in_color_ || skip_depth_ > 0) return true;
    if (array_index_ >= kFieldCount) return false;
    set_pending(static_cast<Field>(array_index_++));
    return true;
  }

  template <class Value>
  bool scalar(const Value& value) {
    if (skip_depth_ > 0) return true;
    if (skipping_value_) {
      skipping_value_ = false;
      return true;
    }
    if (top_ == Layout::None || in_color_) return false;  // a bare scalar, or a non-number colour
    if (!take_array_slot() || !has_pending_) return false;
    const Field field = pending_;
    has_pending_ = false;
    seen_[index(field)] = true;
    return assign(field, value);
  }

  template <class Value>
  bool assign(Field field, const Value& value) {
    std::size_t i = 0;
    bool taken = false;
#define MORVANE_SETTINGS_TAKE(key, type, default_value, missing) \
  if (index(field) == i++) taken = take(fields_.key, value);
    MORVANE_SETTINGS_FIELDS(MORVANE_SETTINGS_TAKE)
#undef MORVANE_SETTINGS_TAKE
    return taken;
  }

  bool number(const JsonNumber& value) {
    if (skip_depth_ == 0 && !skipping_value_ && in_color_) return add_color(value);
    return scalar(value);
  }

  bool open(Layout layout) {
    if (skip_depth_ > 0) {
      ++skip_depth_;
      return true;
    }
    if (skipping_value_) {
      skipping_value_ = false;
      skip_depth_ = 1;
      return true;
    }
    if (top_ == Layout::None) {
      top_ = layout;
      return true;
    }
    if (in_color_ || !take_array_slot()) return false;
    // The only nested value of the twelve is board_color's array.
    if (layout != Layout::Array || !has_pending_ || pending_ != kBoardColor) return false;
    has_pending_ = false;
    seen_[index(kBoardColor)] = true;
    in_color_ = true;
    color_count_ = 0;
    return true;
  }

  bool close() {
    if (skip_depth_ > 0) {
      --skip_depth_;
      return true;
    }
    if (in_color_) {
      in_color_ = false;
      return color_count_ == 3;
    }
    finished_ = true;
    return true;
  }

  bool add_color(const JsonNumber& value) {
    if (color_count_ >= 3) return false;
    const std::optional<float> component = to_float(value);
    // A colour component's range is 0..1; anything else is not a colour.
    if (!component || !(*component >= 0.0f && *component <= 1.0f)) return false;
    fields_.board_color[color_count_++] = *component;
    return true;
  }

  SettingsData& fields_;
  Layout top_ = Layout::None;
  // The field the next value belongs to. Not a std::optional: GCC 12 warns, wrongly, that
  // its value may be read uninitialized.
  Field pending_ = kBoardColor;
  bool has_pending_ = false;
  bool skipping_value_ = false;       // the next value belongs to a foreign key
  int skip_depth_ = 0;                // nesting inside a foreign key's value
  bool in_color_ = false;
  std::size_t color_count_ = 0;
  std::size_t array_index_ = 0;
  bool finished_ = false;
  std::array<bool, kFieldCount> seen_{};
};

// [SECTION] Writing

void append_float(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  const std::string_view digits(buffer, static_cast<std::size_t>(result.ptr - buffer));
  out += digits;
  // A float is always written as one, so it reads back as a float and not an integer.
  if (digits.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// JSON string escaping. A string that is not valid UTF-8 would make the whole file
// unreadable next time, so malformed bytes are written as U+FFFD instead.
void append_string(std::string& out, std::string_view value) {
  out += '"';
  std::size_t i = 0;
  while (i < value.size()) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c >= 0x80) {
      append_utf8(out, next_code_point(value, i));
      continue;
    }
    ++i;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          out += escape;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

// A field's value as its type is written.
void append_value(std::string& out, bool value) { out += value ? "true" : "false"; }
void append_value(std::string& out, float value) { append_float(out, value); }
void append_value(std::string& out, std::uint64_t value) { out += std::to_string(value); }
void append_value(std::string& out, const std::string& value) { append_string(out, value); }
void append_value(std::string& out, TextEncoding value) { append_string(out, encoding_name(value)); }
void append_value(std::string& out, UiLanguage value) {
  append_string(out, language_name(settings_file_language(value)));
}

void append_value(std::string& out, const BoardColor& color) {
  out += "[\n";
  for (std::size_t i = 0; i < color.size(); ++i) {
    out += "    ";
    append_float(out, color[i]);
    out += i + 1 < color.size() ? ",\n" : "\n";
  }
  out += "  ]";
}

}  // namespace

// [SECTION] Names of the enumeration values

std::string_view encoding_name(TextEncoding encoding) {
  const auto i = static_cast<std::size_t>(encoding);
  return i < kEncodingNames.size() ? kEncodingNames[i] : kEncodingNames[0];
}

std::optional<TextEncoding> encoding_from_name(std::string_view name) {
  for (std::size_t i = 0; i < kEncodingNames.size(); ++i) {
    if (kEncodingNames[i] == name) return static_cast<TextEncoding>(i);
  }
  return std::nullopt;
}

std::string_view language_name(UiLanguage language) {
  const auto i = static_cast<std::size_t>(language);
  return i < kLanguageNames.size() ? kLanguageNames[i] : kLanguageNames[0];
}

UiLanguage settings_file_language(UiLanguage language) {
  return static_cast<int>(language) < kSettingsLanguageCount ? language : UiLanguage::English;
}

SettingsData default_settings(std::string default_font_path, std::string_view locale_name) {
  SettingsData settings;
  if (!default_font_path.empty()) settings.font_path = std::move(default_font_path);
  if (!locale_name.empty()) {
    const LocaleDefaults system = locale_defaults(locale_name);
    settings.ui_language = system.language;
    settings.text_encoding = system.encoding;
  }
  return settings;
}

LocaleDefaults locale_defaults(std::string_view locale_name) {
  // The language, then the script, the region, the character set and the modifier, split
  // at any of the separators either system uses: "zh_TW.Big5", "zh-Hant-HK", "ko_KR@x".
  std::vector<std::string> parts(1);
  for (const char c : locale_name) {
    if (c == '_' || c == '-' || c == '.' || c == '@') {
      parts.emplace_back();
    } else {
      parts.back() += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
  }
  const auto has = [&](std::string_view part) {
    return std::find(parts.begin() + 1, parts.end(), part) != parts.end();
  };
  const std::string& language = parts.front();
  if (language == "ja") return {UiLanguage::Japanese, TextEncoding::ShiftJIS};
  if (language == "ko") return {UiLanguage::Korean, TextEncoding::EucKR};
  if (language == "zh") {
    const bool traditional = !has("hans") && (has("hant") || has("tw") || has("hk") || has("mo"));
    if (traditional) return {UiLanguage::ChineseTraditional, TextEncoding::Big5};
    return {UiLanguage::ChineseSimplified, TextEncoding::GBK};
  }
  return {};
}

// [SECTION] Reading

SettingsData parse_settings(std::string_view text, std::vector<FontEntry> font_list,
                            const SettingsData& defaults) {
  // A missing key takes the defaults' value, except the switches that read as off.
  SettingsData parsed = defaults;
#define MORVANE_SETTINGS_OFF(key, type, value, missing) \
  if constexpr (SettingMissing::missing == SettingMissing::Off) parsed.key = type{};
  MORVANE_SETTINGS_FIELDS(MORVANE_SETTINGS_OFF)
#undef MORVANE_SETTINGS_OFF

  // The JSON library skips a byte-order mark on its own and takes a zero byte for the end
  // of the text (which would let anything follow it); neither belongs in this file.
  bool valid = is_valid_utf8(text) && !text.starts_with("\xEF\xBB\xBF") &&
               text.find('\0') == std::string_view::npos;
  if (valid) {
    SettingsReader reader(parsed);
    valid = nlohmann::json::sax_parse(text.begin(), text.end(), &reader) && reader.complete();
  }

  SettingsData result = valid ? std::move(parsed) : defaults;
  result.font_list = std::move(font_list);
  return result;
}

// [SECTION] Writing

namespace {

template <class Type>
const Type& written_value(const SettingsData&, const Type& value) {
  return value;
}

UiLanguage written_value(const SettingsData& settings, UiLanguage shown) {
  return settings.language_without_font.value_or(shown);
}

}  // namespace

std::string serialize_settings(const SettingsData& s) {
  std::string out = "{";
  std::string_view separator = "\n";
#define MORVANE_SETTINGS_MEMBER(key, type, value, missing) \
  out += separator;                                        \
  out += "  ";                                             \
  append_string(out, #key);                                \
  out += ": ";                                             \
  append_value(out, written_value(s, s.key));              \
  separator = ",\n";
  MORVANE_SETTINGS_FIELDS(MORVANE_SETTINGS_MEMBER)
#undef MORVANE_SETTINGS_MEMBER
  out += "\n}";
  return out;
}

// [SECTION] The file

std::filesystem::path settings_file_path() { return settings_directory() / kSettingsFileName; }

SettingsData load_settings(const std::filesystem::path& file, std::vector<FontEntry> font_list,
                           const SettingsData& defaults) {
  const std::optional<std::string> text = read_small_file(file);
  // Text that is no valid file gives the defaults; so does a file that can't be read.
  return parse_settings(text ? std::string_view(*text) : std::string_view{}, std::move(font_list), defaults);
}

Status save_settings(const std::filesystem::path& file, const SettingsData& settings) {
  // Written whole to a new file that then takes the old one's place, so a crash or a full
  // disk never leaves half a settings file (which would cost every setting at the next
  // start).
  return write_file_atomically(file, serialize_settings(settings));
}

}  // namespace morvane

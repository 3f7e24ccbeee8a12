// The settings window. Controls edit SettingsData and our own Options in place, so every
// change shows at once, a font from the next frame on; "💾 Save" writes both files. The
// settings scroll when the main window is too small for them, above the row of Save.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "app/analysis.h"
#include "app/document.h"
#include "app/status_line.h"
#include "app/texts.h"
#include "core/utf8.h"
#include "platform/desktop/font_discovery.h"
#include "platform/utf8_path.h"
#include "ui/windows.h"

namespace morvane {

namespace {

constexpr float kIndent = 20.0f;

// A whole-number drag field that keeps its value in range, also a value read from the
// settings file, and accepts a typed number (double-click or Ctrl+click).
void drag_count(const char* id, std::uint64_t& value, float speed, std::uint64_t lowest, std::uint64_t highest) {
  value = std::clamp(value, lowest, highest);
  ImGui::DragScalar(id, ImGuiDataType_U64, &value, speed, &lowest, &highest, "%llu", ImGuiSliderFlags_AlwaysClamp);
  value = std::clamp(value, lowest, highest);
}

void checkbox(const char* label, const char* name, bool& value, UiContext& ui) {
  ImGui::Checkbox(labelled(label, name, ui), &value);
  name_control(name, ui, label);
}

void label(const char* text, UiContext& ui) {
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(ui.fonts.text(text));
}

// The first `count` values of an enumeration to choose from. The entries are known by the
// names the files give the values: "text_encoding=UTF8". True in the frame an entry is
// chosen, the one shown already included.
template <class Enum>
bool enum_combo(const char* name, Enum& value, int count, Text (*text_of)(Enum), std::string_view (*name_of)(Enum),
                const Texts& text, UiContext& ui) {
  const std::string id = std::string("##") + name;
  const bool open = ImGui::BeginCombo(id.c_str(), ui.fonts.text(text(text_of(value))));
  name_control(id, ui);
  if (!open) return false;
  bool chosen = false;
  for (int i = 0; i < count; ++i) {
    const auto candidate = static_cast<Enum>(i);
    const std::string entry = std::string(name) + "=" + std::string(name_of(candidate));
    if (ImGui::Selectable(labelled(text(text_of(candidate)), entry, ui), candidate == value)) {
      value = candidate;
      chosen = true;
    }
    name_control(entry, ui, text(text_of(candidate)));
  }
  ImGui::EndCombo();
  return chosen;
}

// True in the frame another font is chosen.
bool font_combo(SettingsData& settings, UiContext& ui) {
  ImGui::SetNextItemWidth(ui.px(200.0f));
  const bool open = ImGui::BeginCombo("##font", ui.fonts.text(current_font_name(settings.font_path, settings.font_list)));
  name_control("##font", ui);
  if (!open) return false;
  bool chosen = false;
  for (std::size_t i = 0; i < settings.font_list.size(); ++i) {
    const FontEntry& font = settings.font_list[i];
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::Selectable(ui.fonts.text(font.display_name), font.path == settings.font_path) &&
        font.path != settings.font_path) {
      settings.font_path = font.path;
      chosen = true;
    }
    name_control(font.display_name, ui);
    ImGui::PopID();
  }
  ImGui::EndCombo();
  return chosen;
}

void board_section(SettingsData& settings, const Texts& text, UiContext& ui) {
  heading(text(Text::SettingsBoard), ui);
  label(text(Text::SettingsBoardColor), ui);
  ImGui::SameLine();
  ImGui::ColorEdit3("##board_color", settings.board_color.data(),
                    ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel | ImGuiColorEditFlags_NoAlpha);
  checkbox(text(Text::SettingsShadedStones), "stone_shading", settings.stone_shading, ui);
  checkbox(text(Text::SettingsShowNumbers), "show_numbers", settings.show_numbers, ui);
  ImGui::Dummy(ImVec2(0.0f, ui.px(4.0f)));
  checkbox(text(Text::SettingsShowBranches), "show_branches", settings.show_branches, ui);
  if (settings.show_branches) {
    ImGui::Dummy(ImVec2(ui.px(kIndent), 0.0f));
    ImGui::SameLine();
    checkbox(text(Text::SettingsShowBranchText), "show_branch_text", settings.show_branch_text, ui);
    ImGui::SameLine();
    checkbox(text(Text::SettingsShowBranchCount), "show_branch_count", settings.show_branch_count, ui);
    ImGui::Dummy(ImVec2(ui.px(kIndent), 0.0f));
    ImGui::SameLine();
    label(text(Text::SettingsTopBranchCount), ui);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(ui.px(60.0f));
    drag_count("##top_branch_highlight_count", settings.top_branch_highlight_count, 0.25f, 0, 15);
    name_control("##top_branch_highlight_count", ui);
  }
}

// Options of our own, kept in their own file, under headings of their own.
void rules_section(Options& options, const Texts& text, UiContext& ui) {
  heading(text(Text::RulesHeading), ui);
  checkbox(text(Text::RulesShowForbiddenPoints), "show_forbidden_points", options.show_forbidden_points, ui);
}

// A whole number in its range, typed or dragged.
void drag_int(const char* id, int& value, float speed, int lowest, int highest, UiContext& ui) {
  ImGui::SetNextItemWidth(ui.px(90.0f));
  ImGui::DragInt(id, &value, speed, lowest, highest, "%d", ImGuiSliderFlags_AlwaysClamp);
  value = std::clamp(value, lowest, highest);
  name_control(id, ui);
}

// The folder the browse dialog opens in: the chosen engine's, if there is one.
std::filesystem::path engine_folder(const EngineOptions& engine) {
  if (engine.path.empty()) return {};
  return path_from_utf8(engine.path).parent_path();
}

// The program is named by its path (spaces and any script allowed) or chosen in the
// system's dialog, which can't run inside a frame.
void engine_section(Options& options, const Texts& text, UiContext& ui) {
  EngineOptions& engine = options.engine;
  heading(text(Text::SettingsEngine), ui);
  label(text(Text::SettingsEnginePath), ui);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(ui.px(260.0f));
  ImGui::InputText("##engine_path", &engine.path);
  name_control("##engine_path", ui);
  ImGui::SameLine();
  if (named_button(text(Text::SettingsEngineBrowse), "engine_browse", ui)) {
    ui.between_frames.push_back([&ui, &engine] {
      if (auto chosen = ui.desktop.choose_file_to_open({}, engine_folder(engine))) engine.path = utf8_from_path(*chosen);
    });
  }
  label(text(Text::SettingsEngineThreads), ui);
  ImGui::SameLine();
  drag_int("##engine_threads", engine.threads, 0.1f, 1, kEngineThreadsLimit, ui);
  ImGui::SameLine();
  label(text(Text::SettingsEngineHash), ui);
  ImGui::SameLine();
  drag_int("##engine_hash", engine.hash_mb, 4.0f, kEngineHashLowest, kEngineHashLimit, ui);
  label(text(Text::SettingsEngineTime), ui);
  ImGui::SameLine();
  bool until_stopped = engine.time_ms == 0;
  if (!until_stopped) {
    drag_int("##engine_time", engine.time_ms, 50.0f, 100, kEngineTimeLimit, ui);
    ImGui::SameLine();
  }
  if (ImGui::Checkbox(labelled(text(Text::SettingsEngineUntilStopped), "engine_until_stopped", ui), &until_stopped)) {
    engine.time_ms = until_stopped ? 0 : kBranchDefaultTimeMs;
  }
  name_control("engine_until_stopped", ui, text(Text::SettingsEngineUntilStopped));
  label(text(Text::SettingsEngineBestMoves), ui);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(ui.px(90.0f));
  ImGui::SliderInt("##engine_nbest", &engine.nbest, 1, kEngineBestMovesLimit, "%d", ImGuiSliderFlags_AlwaysClamp);
  name_control("##engine_nbest", ui);
}

void section_break(const UiContext& ui) {
  ImGui::Dummy(ImVec2(0.0f, ui.px(8.0f)));
  ImGui::Separator();
}

// The characters of a language's texts that the English ones do not have.
std::string characters_beyond_english(UiLanguage language) {
  std::set<char32_t> english;
  for (int id = 0; id < kTextCount; ++id) {
    for_each_code_point(text(static_cast<Text>(id), UiLanguage::English), [&](char32_t c) { english.insert(c); });
  }
  std::set<char32_t> own;
  for (int id = 0; id < kTextCount; ++id) {
    for_each_code_point(text(static_cast<Text>(id), language), [&](char32_t c) {
      if (!english.contains(c)) own.insert(c);
    });
  }
  std::string characters;
  for (const char32_t c : own) append_utf8(characters, c);
  return characters;
}

}  // namespace

namespace {

// Every encoding, the two single-byte code pages included, which only a file's own choice
// can name (the settings file keeps its five).
void file_encoding_combo(TextEncoding shown, std::optional<TextEncoding>& chosen, const Texts& text, UiContext& ui) {
  label(text(Text::SettingsFileEncoding), ui);
  ImGui::SameLine();
  const bool open = ImGui::BeginCombo("##file_encoding", ui.fonts.text(text(encoding_text(shown))));
  name_control("##file_encoding", ui);
  if (!open) return;
  for (int i = 0; i < kAllTextEncodingCount; ++i) {
    const auto candidate = static_cast<TextEncoding>(i);
    const std::string entry = "file_encoding=" + std::to_string(i);
    if (ImGui::Selectable(labelled(text(encoding_text(candidate)), entry, ui), candidate == shown)) chosen = candidate;
    name_control(entry, ui, text(encoding_text(candidate)));
  }
  ImGui::EndCombo();
}

}  // namespace

bool fonts_draw_language(UiLanguage language, FontStack& fonts) {
  return language == UiLanguage::English || fonts.draws(characters_beyond_english(language));
}

void keep_interface_language_readable(ViewerApp& app, FontStack& fonts) {
  if (fonts_draw_language(app.settings.ui_language, fonts)) return;
  app.settings.language_without_font = app.settings.ui_language;
  app.settings.ui_language = UiLanguage::English;
  show_notice(app.status, text(Text::FontsLackLanguageAtStart, UiLanguage::English));
}

void draw_settings_content(SettingsData& settings, Options& options, const Texts& text, UiContext& ui,
                           SettingsChoices& chosen) {
  board_section(settings, text, ui);
  section_break(ui);

  rules_section(options, text, ui);
  section_break(ui);

  engine_section(options, text, ui);
  section_break(ui);

  heading(text(Text::SettingsFont), ui);
  label(text(Text::SettingsFontPath), ui);
  ImGui::SameLine();
  if (font_combo(settings, ui)) chosen.font = settings.font_path;
  section_break(ui);

  heading(text(Text::SettingsEncoding), ui);
  label(text(Text::SettingsMaxNodes), ui);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(ui.px(120.0f));
  drag_count("##max_nodes", settings.max_nodes, 10000.0f, 100000, 100000000);
  name_control("##max_nodes", ui);
  ImGui::Dummy(ImVec2(0.0f, ui.px(4.0f)));
  ImGui::TextUnformatted(ui.fonts.text(text(Text::SettingsDecoding)));
  TextEncoding encoding = settings.text_encoding;
  if (enum_combo("text_encoding", encoding, kTextEncodingCount, encoding_text, encoding_name, text, ui)) {
    chosen.encoding = encoding;
  }
  if (chosen.shown_file_encoding) file_encoding_combo(*chosen.shown_file_encoding, chosen.file_encoding, text, ui);
  section_break(ui);

  heading(text(Text::SettingsUiLanguage), ui);
  label(text(Text::SettingsLanguage), ui);
  ImGui::SameLine();
  if (enum_combo("ui_language", settings.ui_language, kUiLanguageCount, language_text, language_name, text, ui)) {
    chosen.language = settings.ui_language;
  }
}

void draw_settings_window(ViewerApp& app, const Texts& text, UiContext& ui) {
  // 300 points wide unless a language's longer labels need more; the user can't resize it.
  fit_next_window(ui, ImVec2(ui.px(300.0f), 0.0f));
  // The id after "###" keeps the window in place when a language switch renames it.
  const char* title = labelled(text(Text::SettingsTitle), "settings", ui);
  bool saved = false;
  ImGui::SetNextWindowBgAlpha(1.0f);  // over the board, stones must not show through the text
  SettingsChoices chosen;
  // A file that declares its encoding is read so whatever is chosen.
  if (app.document.path && !app.document.declared_encoding) chosen.shown_file_encoding = document_encoding(app);
  if (ImGui::Begin(title, &app.windows.settings,
                   ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize)) {
    keep_window_inside(ui);
    // The settings take the room the main window leaves above the row of Save.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float below = ui.px(12.0f) + 3.0f * style.ItemSpacing.y + ImGui::GetFrameHeight() + style.WindowPadding.y;
    const ImVec2 largest = largest_window_size(ui);
    begin_fitted_region("##settings_content", ImVec2(largest.x - 2.0f * style.WindowPadding.x,
                                                     largest.y - ImGui::GetCursorPosY() - below));
    draw_settings_content(app.settings, app.options, text, ui, chosen);
    end_fitted_region();
    ImGui::Dummy(ImVec2(0.0f, ui.px(12.0f)));
    saved = named_button(text(Text::SettingsSave), "save_settings", ui);
    if (escape_closes_window(app, ui)) app.windows.settings = false;
  }
  ImGui::End();
  // The open file follows a choice made here, unless it declares its own encoding.
  if (chosen.encoding) choose_text_encoding(app, *chosen.encoding);
  if (chosen.file_encoding) read_texts_as(app, *chosen.file_encoding);
  // A language shows at once, and so does a font: both are choices the eye checks.
  if (chosen.language) {
    // The user's choice, drawn or not, is the one kept.
    app.settings.language_without_font.reset();
    if (fonts_draw_language(*chosen.language, ui.fonts)) {
      clear_notice(app.status);
    } else {
      show_notice(app.status, morvane::text(Text::FontsLackLanguage, UiLanguage::English));
    }
  }
  if (chosen.font) {
    // The atlas can't change inside a frame; the new font shows from the next one.
    ui.between_frames.push_back([&ui, path = *chosen.font] { ui.fonts.install(path); });
  }
  if (saved) {
    save_user_settings(app, ui.settings_file, ui.options_file);
    ui.between_frames.push_back([&ui, path = app.settings.font_path] { ui.fonts.install(path); });
  }
}

}  // namespace morvane

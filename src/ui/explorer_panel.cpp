// The explorer's panel, above the record panel while the explorer is on: the game base
// (its files and folders, added and removed here, and its reading's progress), the shown
// position's games and how they ended, a filter by player or event, the games through the
// position in a table sorted by any column (a click walks one on the board), and "Add to
// library".

#include "ui/explorer_panel.h"

#include <algorithm>
#include <string>

#include <imgui.h>
#include <imgui_stdlib.h>

#include "app/add_games.h"
#include "app/explorer.h"
#include "app/text_with_numbers.h"
#include "platform/utf8_path.h"
#include "ui/windows.h"

namespace morvane {

namespace {

constexpr float kListShare = 0.35f;  // of the panel's height, for the list of games
constexpr int kListRowsAtLeast = 4;

void game_base_section(ViewerApp& app, const Texts& text, UiContext& ui) {
  const Explorer& explorer = app.explorer;
  const std::size_t games = explorer.base ? explorer.base->games.size() : 0;
  const std::string size = fill_number(text(Text::ExplorerBaseSize), "count", games);
  const bool open = ImGui::TreeNodeEx(labelled(size, "explorer_base", ui), ImGuiTreeNodeFlags_None);
  name_control("explorer_base", ui, size);
  if (open) {
    if (app.options.game_base.empty()) ImGui::TextWrapped("%s", ui.fonts.text(text(Text::ExplorerBaseEmpty)));
    std::optional<std::size_t> removed;
    for (std::size_t i = 0; i < app.options.game_base.size(); ++i) {
      ImGui::PushID(static_cast<int>(i));
      if (ImGui::SmallButton("x")) removed = i;
      hover_text(text(Text::ExplorerRemoveHover), ui);
      name_control("explorer_remove" + std::to_string(i), ui);
      ImGui::SameLine();
      const std::string& entry = app.options.game_base[i];
      ImGui::TextUnformatted(ui.fonts.text(display_name_of(path_from_utf8(entry))));
      if (ImGui::IsItemHovered()) hover_text(entry.c_str(), ui);
      ImGui::PopID();
    }
    if (removed) remove_from_game_base(app, *removed);
    if (named_button(text(Text::ExplorerAddFiles), "explorer_add_files", ui)) add_base_files_with_dialog(app, ui);
    ImGui::SameLine();
    if (named_button(text(Text::ExplorerAddFolder), "explorer_add_folder", ui)) add_base_folder_with_dialog(app, ui);
    ImGui::TreePop();
  }
  if (reading_game_base(explorer)) {
    ImGui::ProgressBar(static_cast<float>(game_base_progress(explorer)), ImVec2(-FLT_MIN, 0.0f),
                       ui.fonts.text(text(Text::ExplorerReading)));
    name_control("explorer_reading", ui);
  }
}

// Black's score counts the games with a known result, a draw as half a win.
std::optional<unsigned> black_score(const ExplorerCounts& counts) {
  const std::uint32_t known = counts.black + counts.white + counts.draws;
  if (known == 0) return std::nullopt;
  return static_cast<unsigned>((200.0 * counts.black + 100.0 * counts.draws) / (2.0 * known) + 0.5);
}

void totals_section(const ExplorerAnswer& answer, const Texts& text, UiContext& ui) {
  const ExplorerCounts& here = answer.position;
  if (here.games == 0) {
    ImGui::TextWrapped("%s", ui.fonts.text(text(Text::ExplorerNoGames)));
    return;
  }
  std::string words = fill_number(text(Text::ExplorerTotals), "count", here.games);
  ImGui::TextUnformatted(ui.fonts.text(words));
  name_control("explorer_totals", ui, words);
  words = fill_number(text(Text::ExplorerResults), "black", here.black);
  words = fill_number(words.c_str(), "white", here.white);
  words = fill_number(words.c_str(), "draws", here.draws);
  if (const std::optional<unsigned> score = black_score(here)) {
    words += ", " + fill_number(text(Text::ExplorerScore), "count", *score);
  }
  ImGui::TextWrapped("%s", ui.fonts.text(words));
}

void take_sort(ViewerApp& app) {
  ImGuiTableSortSpecs* specs = ImGui::TableGetSortSpecs();
  if (specs == nullptr || !specs->SpecsDirty || specs->SpecsCount == 0) return;
  const ImGuiTableColumnSortSpecs& first = specs->Specs[0];
  sort_explorer_list(app, {static_cast<ExplorerColumn>(std::clamp<int>(first.ColumnIndex, 0, kExplorerColumnCount - 1)),
                           first.SortDirection == ImGuiSortDirection_Descending});
  specs->SpecsDirty = false;
}

void games_table(ViewerApp& app, const Texts& text, UiContext& ui, float height) {
  constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_Sortable | ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV |
                                     ImGuiTableFlags_ScrollX | ImGuiTableFlags_ScrollY | ImGuiTableFlags_Resizable |
                                     ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_NoSavedSettings;
  // A table of its own per language, fitted to that language's headings.
  const std::string id = "##explorer_games" + std::to_string(static_cast<int>(app.settings.ui_language));
  if (!ImGui::BeginTable(id.c_str(), kExplorerColumnCount, kFlags, ImVec2(0.0f, height))) return;
  ImGui::TableSetupScrollFreeze(0, 1);
  const Text headings[kExplorerColumnCount] = {Text::ExplorerColumnBlack, Text::ExplorerColumnWhite,
                                               Text::ExplorerColumnResult, Text::ExplorerColumnEvent,
                                               Text::ExplorerColumnDate};
  // Each column as wide as its heading and its widest word shown, the list scrolling
  // sideways in a narrow panel: a heading is never cut (Dear ImGui would cut a Cyrillic
  // one inside a letter).
  for (int column = 0; column < kExplorerColumnCount; ++column) {
    ImGuiTableColumnFlags flags = ImGuiTableColumnFlags_None;
    if (column == static_cast<int>(ExplorerColumn::Date)) {
      flags |= ImGuiTableColumnFlags_DefaultSort | ImGuiTableColumnFlags_PreferSortDescending;
    }
    // The "###" keeps each column the same for ImGui whatever language names it.
    ImGui::TableSetupColumn(labelled(text(headings[column]), "explorer_column" + std::to_string(column), ui), flags);
  }
  ImGui::TableHeadersRow();
  take_sort(app);
  const Explorer& explorer = app.explorer;
  std::optional<std::uint32_t> clicked;
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(explorer.rows.size()));
  while (clipper.Step()) {
    for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
      const std::uint32_t game = explorer.rows[static_cast<std::size_t>(row)];
      const Game& shown = explorer.base->games[game];
      ImGui::TableNextRow();
      ImGui::PushID(row);
      for (int column = 0; column < kExplorerColumnCount; ++column) {
        ImGui::TableNextColumn();
        // A fact the file does not give is a dash, so that a row is seen to be there.
        const std::string fact = explorer_cell(shown, static_cast<ExplorerColumn>(column));
        const std::string_view cell = fact.empty() ? std::string_view("-") : std::string_view(fact);
        if (column == 0) {
          if (ImGui::Selectable(labelled(cell, "game", ui), explorer.shown_game == game,
                                ImGuiSelectableFlags_SpanAllColumns)) {
            clicked = game;
          }
          name_control("explorer_game" + std::to_string(row), ui);
        } else {
          ImGui::TextUnformatted(ui.fonts.text(cell));
        }
      }
      ImGui::PopID();
    }
  }
  ImGui::EndTable();
  if (clicked) show_explorer_game(app, *clicked);
}

}  // namespace

void explorer_panel(ViewerApp& app, const Texts& text, UiContext& ui) {
  heading(text(Text::ExplorerHeading), ui);
  game_base_section(app, text, ui);
  const ExplorerAnswer* answer = explorer_answer(app);
  if (answer != nullptr && app.explorer.base && !app.explorer.base->games.empty()) {
    totals_section(*answer, text, ui);
    if (answer->position.games > 0) {
      ImGui::SetNextItemWidth(-FLT_MIN);
      ImGui::InputTextWithHint("##explorer_filter", ui.fonts.text(text(Text::ExplorerFilterHint)), &app.explorer.filter);
      name_control("explorer_filter", ui);
      const float row = ImGui::GetTextLineHeightWithSpacing();
      const float height = std::max(kListRowsAtLeast * row, kListShare * ImGui::GetWindowHeight());
      games_table(app, text, ui, height);
      ImGui::BeginDisabled(app.explorer.rows.empty() || adding_games(app));
      if (named_button(text(Text::ExplorerAddToLibrary), "explorer_add_to_library", ui)) add_listed_games(app);
      ImGui::EndDisabled();
      if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) hover_text(text(Text::ExplorerAddToLibraryHover), ui);
    }
  }
  ImGui::Separator();
}

}  // namespace morvane

// The engine's panel, above the record panel while analysis mode is on: what the engine is
// doing, its best lines (hovering one shows it on the board, clicking plays it), Store,
// Analyse branch and Stop/Start, or the branch analysis's progress with Cancel.

#include "ui/analysis_panel.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include <imgui.h>

#include "app/analysis.h"
#include "app/text_with_numbers.h"
#include "formats/line_text.h"
#include "ui/windows.h"

namespace morvane {

namespace {

const char* phase_text(const ViewerApp& app, const Texts& text) {
  if (std::holds_alternative<analysis_states::Stopped>(app.analysis.state)) return text(Text::AnalysisStopped);
  const EngineAsked* asked = engine_asked(app.analysis);
  switch (asked != nullptr ? asked->word.phase : EngineConnection::Phase::Idle) {
    case EngineConnection::Phase::Idle:
    case EngineConnection::Phase::Starting: return text(Text::AnalysisStarting);
    case EngineConnection::Phase::Thinking: return text(Text::AnalysisThinking);
    case EngineConnection::Phase::Done:
    case EngineConnection::Phase::Failed: break;
  }
  return text(Text::AnalysisFinished);
}

// "1.2M", "850k": nodes a second, short enough for a narrow column.
std::string speed_text(std::uint64_t speed) {
  char buffer[32];
  if (speed >= 1000000) {
    std::snprintf(buffer, sizeof buffer, "%.1fM", static_cast<double>(speed) / 1e6);
  } else if (speed >= 1000) {
    std::snprintf(buffer, sizeof buffer, "%" PRIu64 "k", speed / 1000);
  } else {
    std::snprintf(buffer, sizeof buffer, "%" PRIu64, speed);
  }
  return buffer;
}

std::string minutes_and_seconds(double seconds) {
  const long whole = std::lround(std::max(seconds, 0.0));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld:%02ld", whole / 60, whole % 60);
  return buffer;
}

void branch_progress_row(ViewerApp& app, const Texts& text, UiContext& ui, const BranchProgress& progress) {
  std::string words = fill_number(text(Text::AnalysisBranchProgress), "count", progress.done);
  words = fill_number(words.c_str(), "total", progress.total);
  const std::string left = fill_text(text(Text::AnalysisTimeLeft), "time", minutes_and_seconds(progress.seconds_left));
  ImGui::TextWrapped("%s", ui.fonts.text(words + ", " + left));
  const float share = progress.total == 0 ? 0.0f : static_cast<float>(progress.done) / static_cast<float>(progress.total);
  ImGui::ProgressBar(share, ImVec2(-FLT_MIN, 0.0f), "");
  name_control("analysis_progress", ui);
  if (named_button(text(Text::AnalysisCancel), "analysis_cancel", ui)) cancel_branch_analysis(app);
}

void command_row(ViewerApp& app, const Texts& text, UiContext& ui) {
  ImGui::BeginDisabled(!can_store_verdict(app));
  if (named_button(text(Text::AnalysisStore), "analysis_store", ui)) store_shown_verdict(app);
  ImGui::EndDisabled();
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) hover_text(text(Text::AnalysisStoreHover), ui);
  ImGui::SameLine();
  if (named_button(text(Text::AnalysisBranch), "analysis_branch", ui)) start_branch_analysis(app, ImGui::GetTime());
  hover_text(text(Text::AnalysisBranchHover), ui);
  ImGui::SameLine();
  if (analysis_resting(app)) {
    if (named_button(text(Text::AnalysisStart), "analysis_start", ui)) resume_analysis(app);
  } else if (named_button(text(Text::AnalysisStop), "analysis_stop", ui)) {
    stop_analysis(app);
  }
}

void eval_cell(const EngineEval& eval, const Texts& text, UiContext& ui) {
  std::string shown;
  switch (eval.kind) {
    case EngineEval::Kind::Win: shown = fill_number(text(Text::AnalysisWinIn), "count", eval.moves); break;
    case EngineEval::Kind::Loss: shown = fill_number(text(Text::AnalysisLossIn), "count", eval.moves); break;
    case EngineEval::Kind::Chance: shown = fill_number(text(Text::AnalysisChance), "count", eval.percent); break;
  }
  ImGui::TextUnformatted(ui.fonts.text(shown));
}

// A row per line; the whole row is one selectable.
void lines_table(ViewerApp& app, const EngineVerdict& verdict, const Texts& text, UiContext& ui) {
  constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_RowBg |
                                     ImGuiTableFlags_BordersInnerH | ImGuiTableFlags_NoSavedSettings;
  if (!ImGui::BeginTable("##analysis_lines", 5, kFlags)) return;
  ImGui::TableSetupColumn(ui.fonts.text(text(Text::AnalysisColumnMove)));
  ImGui::TableSetupColumn(ui.fonts.text(text(Text::AnalysisColumnEval)));
  ImGui::TableSetupColumn(ui.fonts.text(text(Text::AnalysisColumnDepth)));
  ImGui::TableSetupColumn(ui.fonts.text(text(Text::AnalysisColumnSpeed)));
  ImGui::TableSetupColumn(ui.fonts.text(text(Text::AnalysisColumnLine)), ImGuiTableColumnFlags_WidthStretch);
  ImGui::TableHeadersRow();
  std::optional<std::size_t> hovered;
  std::optional<std::size_t> clicked;
  for (std::size_t i = 0; i < verdict.lines.size(); ++i) {
    const EngineLine& line = verdict.lines[i];
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::PushID(static_cast<int>(i));
    const std::string move = std::to_string(i + 1) + ". " + export_notation(std::span<const Point>(&line.move, 1));
    if (ImGui::Selectable(move.c_str(), previewed_line(app.analysis) == i, ImGuiSelectableFlags_SpanAllColumns)) clicked = i;
    if (ImGui::IsItemHovered()) hovered = i;
    name_control("analysis_line" + std::to_string(i), ui);
    ImGui::PopID();
    ImGui::TableNextColumn();
    eval_cell(line.eval, text, ui);
    ImGui::TableNextColumn();
    ImGui::Text("%d", line.depth);
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(speed_text(line.speed).c_str());
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(spaced_notation(line.pv).c_str());
  }
  ImGui::EndTable();
  preview_line(app, hovered);
  if (clicked) play_line(app, *clicked);
}

}  // namespace

void analysis_panel(ViewerApp& app, const Texts& text, UiContext& ui) {
  heading(text(Text::AnalysisHeading), ui);
  const EngineAsked* asked = engine_asked(app.analysis);
  if (asked != nullptr && !asked->word.engine_name.empty()) {
    ImGui::SameLine();
    ImGui::TextDisabled("%s", ui.fonts.text(asked->word.engine_name));
  }
  if (const std::optional<BranchProgress> progress = branch_progress(app, ImGui::GetTime())) {
    branch_progress_row(app, text, ui, *progress);
  } else {
    ImGui::TextUnformatted(ui.fonts.text(phase_text(app, text)));
    command_row(app, text, ui);
  }
  const EngineVerdict* verdict = verdict_on_board(app);
  if (verdict != nullptr && !verdict->lines.empty()) {
    lines_table(app, *verdict, text, ui);
  } else {
    preview_line(app, std::nullopt);
  }
  ImGui::Separator();
}

}  // namespace morvane

// The engine's panel, above the record panel while analysis mode is on: the engine's name
// and what it is doing (or why there is no line), its best lines (hovering one shows it on
// the board, clicking walks it in the library, + adds it), Store, Analyse branch and
// Stop/Start, or the branch analysis's progress with Cancel.
//
// The window draws only when something happens, so the table can't size its columns from
// what the last frame held: a longer evaluation would be cut until the next frame. Each
// column is as wide as what this frame puts in it.

#include "ui/analysis_panel.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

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

// "4:05", or "2:04:05" from an hour on.
std::string time_text(double seconds) {
  const long long whole = std::llround(std::clamp(seconds, 0.0, 1e12));
  char buffer[48];
  if (whole >= 3600) {
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  } else {
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld", whole / 60, whole % 60);
  }
  return buffer;
}

void branch_progress_row(ViewerApp& app, const Texts& text, UiContext& ui, const BranchProgress& progress) {
  std::string words = fill_number(text(Text::AnalysisBranchProgress), "count", progress.done);
  words = fill_number(words.c_str(), "total", progress.total);
  words += ", " + fill_text(text(Text::AnalysisTimeLeft), "time", time_text(progress.seconds_left));
  if (progress.skipped > 0) words += ", " + fill_number(text(Text::AnalysisSkipped), "count", progress.skipped);
  ImGui::TextWrapped("%s", ui.fonts.text(words));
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

std::string eval_text(const EngineEval& eval, const Texts& text) {
  switch (eval.kind) {
    case EngineEval::Kind::Win: return fill_number(text(Text::AnalysisWinIn), "count", eval.moves);
    case EngineEval::Kind::Loss: return fill_number(text(Text::AnalysisLossIn), "count", eval.moves);
    case EngineEval::Kind::Chance: break;
  }
  return fill_number(text(Text::AnalysisChance), "count", eval.percent);
}

// The cells of one line, as shown.
struct LineRow {
  std::string move;
  std::string eval;
  std::string depth;
  std::string speed;
  std::string line;
};

enum Column : int { AddColumn, MoveColumn, EvalColumn, DepthColumn, SpeedColumn, LineColumn, kColumns };

// A row per line: the whole row is one selectable, with the line's + over its first cell.
void lines_table(ViewerApp& app, const EngineVerdict& verdict, const Texts& text, UiContext& ui) {
  std::vector<LineRow> rows;
  for (std::size_t i = 0; i < verdict.lines.size(); ++i) {
    const EngineLine& line = verdict.lines[i];
    rows.push_back({std::to_string(i + 1) + ". " + export_notation(std::span<const Point>(&line.move, 1)),
                    eval_text(line.eval, text), std::to_string(line.depth), speed_text(line.speed),
                    spaced_notation(line.pv)});
  }
  const char* headers[kColumns] = {"", text(Text::AnalysisColumnMove), text(Text::AnalysisColumnEval),
                                   text(Text::AnalysisColumnDepth), text(Text::AnalysisColumnSpeed),
                                   text(Text::AnalysisColumnLine)};
  const auto width_of = [&ui](const std::string& shown) { return ImGui::CalcTextSize(ui.fonts.text(shown)).x; };
  float widths[kColumns] = {};
  for (int c = MoveColumn; c < LineColumn; ++c) widths[c] = width_of(headers[c]);
  widths[AddColumn] = width_of(text(Text::AnalysisAddLine)) + 2.0f * ImGui::GetStyle().FramePadding.x;
  for (const LineRow& row : rows) {
    widths[MoveColumn] = std::max(widths[MoveColumn], width_of(row.move));
    widths[EvalColumn] = std::max(widths[EvalColumn], width_of(row.eval));
    widths[DepthColumn] = std::max(widths[DepthColumn], width_of(row.depth));
    widths[SpeedColumn] = std::max(widths[SpeedColumn], width_of(row.speed));
  }
  // A narrow panel gives up the speed, then the depth, before it cuts an evaluation.
  const float padding = 2.0f * ImGui::GetStyle().CellPadding.x;
  const float line_room = width_of("h8 i9 j10");
  int shown_columns = kColumns;
  const auto needed = [&](int columns) {
    float sum = line_room + padding;
    for (int c = 0; c < columns - 1; ++c) sum += widths[c] + padding;
    return sum;
  };
  const float available = ImGui::GetContentRegionAvail().x;
  while (shown_columns > EvalColumn + 2 && needed(shown_columns) > available) --shown_columns;
  const int line_column = shown_columns - 1;  // the line takes the place of what went

  constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_RowBg |
                                     ImGuiTableFlags_BordersInnerH | ImGuiTableFlags_NoSavedSettings;
  if (!ImGui::BeginTable("##analysis_lines", shown_columns, kFlags)) return;
  for (int c = 0; c < line_column; ++c) {
    ImGui::TableSetupColumn(ui.fonts.text(headers[c]), ImGuiTableColumnFlags_WidthFixed, widths[c]);
  }
  ImGui::TableSetupColumn(ui.fonts.text(headers[LineColumn]), ImGuiTableColumnFlags_WidthStretch);
  ImGui::TableHeadersRow();
  std::optional<std::size_t> hovered;
  std::optional<std::size_t> clicked;
  std::optional<std::size_t> added;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LineRow& row = rows[i];
    ImGui::TableNextRow();
    ImGui::PushID(static_cast<int>(i));
    // The selectable first, letting the + over it take the pointer.
    ImGui::TableSetColumnIndex(MoveColumn);
    constexpr ImGuiSelectableFlags kRow = ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowItemOverlap;
    if (ImGui::Selectable(ui.fonts.text(row.move), previewed_line(app.analysis) == i, kRow)) clicked = i;
    if (ImGui::IsItemHovered()) hovered = i;
    name_control("analysis_line" + std::to_string(i), ui);
    ImGui::TableSetColumnIndex(AddColumn);
    if (ImGui::SmallButton(ui.fonts.text(text(Text::AnalysisAddLine)))) added = i;
    if (ImGui::IsItemHovered()) hovered = i;
    name_control("analysis_add_line" + std::to_string(i), ui, text(Text::AnalysisAddLineHover));
    hover_text(text(Text::AnalysisAddLineHover), ui);
    ImGui::PopID();
    const std::string number = std::to_string(i);
    ImGui::TableSetColumnIndex(EvalColumn);
    ImGui::TextUnformatted(ui.fonts.text(row.eval));
    name_control("analysis_eval" + number, ui);
    if (line_column > DepthColumn) {
      ImGui::TableSetColumnIndex(DepthColumn);
      ImGui::TextUnformatted(row.depth.c_str());
      name_control("analysis_depth" + number, ui);
    }
    if (line_column > SpeedColumn) {
      ImGui::TableSetColumnIndex(SpeedColumn);
      ImGui::TextUnformatted(row.speed.c_str());
    }
    ImGui::TableSetColumnIndex(line_column);
    ImGui::TextUnformatted(row.line.c_str());
    name_control("analysis_pv" + number, ui);
  }
  ImGui::EndTable();
  preview_line(app, hovered);
  if (added) {
    add_line_to_library(app, *added);
  } else if (clicked) {
    walk_line(app, *clicked);
  }
}

}  // namespace

void analysis_panel(ViewerApp& app, const Texts& text, UiContext& ui) {
  heading(text(Text::AnalysisHeading), ui);
  if (const std::string name = engine_display_name(app); !name.empty()) {
    ImGui::SameLine();
    ImGui::TextDisabled("%s", ui.fonts.text(name));
  }
  if (const std::optional<BranchProgress> progress = branch_progress(app, ImGui::GetTime())) {
    branch_progress_row(app, text, ui, *progress);
  } else {
    const std::string why = no_line_reason(app);
    if (why.empty()) {
      ImGui::TextUnformatted(ui.fonts.text(phase_text(app, text)));
    } else {
      ImGui::TextWrapped("%s", ui.fonts.text(why));
    }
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

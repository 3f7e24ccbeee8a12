// [SECTION] Layout: the square and what the frame shows of the line
// [SECTION] Pointer: playing, opening the board-text window, stepping back
// [SECTION] Drawing the board: background, grid, star points, coordinates
// [SECTION] Drawing the stones and their numbers
// [SECTION] Drawing the rules: forbidden points and the winning stones
// [SECTION] Drawing the continuation marks
// [SECTION] Drawing the explorer's numbers and a game's moves previewed
// [SECTION] Drawing the engine's best moves and a line previewed
// [SECTION] Capture step and status line

#include "ui/board_view.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include <imgui.h>
#include <imgui_internal.h>

#include "app/add_games.h"
#include "app/analysis.h"
#include "app/explorer.h"
#include "app/continuation_marks.h"
#include "app/text_with_numbers.h"
#include "app/count_text.h"
#include "app/export_flow.h"
#include "app/open_flow.h"
#include "app/questions.h"
#include "app/rules_on_board.h"
#include "app/text_edit.h"
#include "ui/board_geometry.h"
#include "ui/export_selection.h"
#include "ui/status_line.h"
#include "ui/windows.h"

namespace morvane {

namespace {

constexpr ImU32 kBlack = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kRed = IM_COL32(255, 0, 0, 255);
constexpr ImU32 kShadedBlackRing = IM_COL32(30, 30, 30, 255);
constexpr ImU32 kShadedWhiteRing = IM_COL32(180, 180, 180, 255);
constexpr ImU32 kMarkDiscWhiteToMove = IM_COL32(255, 255, 255, 140);
constexpr ImU32 kMarkDiscBlackToMove = IM_COL32(160, 160, 160, 140);
constexpr ImU32 kMarkRing = IM_COL32(80, 80, 80, 140);
constexpr ImU32 kFarMarkDisc = IM_COL32(255, 255, 255, 50);
constexpr ImU32 kFarMarkRing = IM_COL32(40, 40, 40, 230);
constexpr ImU32 kForbiddenCross = IM_COL32(220, 0, 0, 255);
constexpr ImU32 kWinningRing = IM_COL32(230, 0, 0, 255);
constexpr ImU32 kEngineMarkFill = IM_COL32(40, 110, 230, 170);
constexpr ImU32 kEngineBestMarkFill = IM_COL32(20, 80, 215, 225);
constexpr ImU32 kEngineMarkEdge = IM_COL32(10, 40, 140, 255);
constexpr ImU32 kPreviewBlack = IM_COL32(0, 0, 0, 190);
constexpr ImU32 kPreviewWhite = IM_COL32(255, 255, 255, 200);
constexpr ImU32 kMarkedMoveSign = IM_COL32(230, 120, 0, 255);
constexpr ImU32 kExplorerTag = IM_COL32(0, 105, 105, 225);
constexpr ImU32 kExplorerTopTag = IM_COL32(200, 50, 20, 235);
constexpr ImU32 kExplorerTagEdge = IM_COL32(0, 50, 50, 255);
constexpr float kLineWidth = 1.0f;

constexpr float kStarRadiusShare = 0.08f;
constexpr float kCoordinateTextShare = 0.4f;
constexpr float kNumberTextShare = 0.4f;
constexpr float kLabelTextShare = 0.32f;
constexpr float kCountTextShare = 0.22f;
constexpr float kHighlightedCountTextShare = 0.26f;
constexpr float kCrossArmShare = 0.2f;
constexpr float kMarkCrossArmShare = 0.34f;  // its tips reach past the mark's disc
constexpr float kCrossWidthShare = 0.07f;
constexpr float kWinningRingWidthShare = 0.08f;
constexpr float kEngineMarkShare = 0.5f;        // half the diamond's diagonal
constexpr float kEngineRankTextShare = 0.28f;
constexpr float kEngineEvalTextShare = 0.32f;
constexpr float kEngineOutlineWidthShare = 0.08f;  // the diamond under a continuation mark
constexpr float kEngineTagTextShare = 0.24f;       // its rank and evaluation on its corners
constexpr float kMarkedSignShare = 0.22f;       // the sides of a marked move's corner triangle
constexpr float kMarkedSignInsetShare = 0.46f;  // how far its corner lies from the centre
constexpr int kFarMarkDashes = 12;
constexpr float kFarMarkDashShare = 0.55f;      // of each twelfth of the ring
constexpr float kFarMarkRingWidthShare = 0.05f;
constexpr float kExplorerTagHalfWidthShare = 0.47f;   // a tag nearly as wide as the cell
constexpr float kExplorerTagHalfHeightShare = 0.36f;  // and lower than a mark's disc, whose ring shows above and below
constexpr float kExplorerGamesTextShare = 0.4f;
constexpr float kExplorerScoreTextShare = 0.34f;
constexpr float kExplorerGamesTextLeast = 12.0f;  // points
constexpr float kExplorerScoreTextLeast = 11.0f;

constexpr std::array<std::array<int, 2>, 5> kStarPoints{{{7, 7}, {11, 3}, {11, 11}, {3, 3}, {3, 11}}};

ImVec2 to_imvec(ScreenPoint p) { return {p.x, p.y}; }

// [SECTION] Layout

struct AllocatedSquare {
  BoardSquare square;
  bool clicked = false;  // pressed and released on it with the primary button
};

// The square senses clicks and drags; it is the last item when this returns.
AllocatedSquare allocate_square(UiContext& ui) {
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + ui.px(kBoardTopSpace));
  ImVec2 available = ImGui::GetContentRegionAvail();
  available.y -= status_area_height(ui);
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const BoardSquare square = on_whole_pixels({origin.x, origin.y, board_side(available.x, available.y)},
                                             ImGui::GetIO().DisplayFramebufferScale.x);
  ImGui::SetCursorScreenPos(ImVec2(square.left, square.top));
  const bool clicked =
      ImGui::InvisibleButton("##board_square", ImVec2(square.side, square.side), ImGuiButtonFlags_MouseButtonLeft);
  name_control("##board_square", ui);
  ui.panels.board = ImRect(square.left, square.top, square.right(), square.bottom());
  return {square, clicked};
}

// The moves this frame draws: all of them, or the prefix a GIF frame is capturing.
std::size_t shown_count(const ViewerApp& app) {
  return gif_capture_move_count(app).value_or(app.nav.board.moves().size());
}

// [SECTION] Pointer

// Where the square was clicked, or where a primary drag that began on it was recognised
// (once per drag; a drag ends in no click). Must follow the square's button directly.
std::optional<ImVec2> primary_action_position(bool clicked) {
  const ImGuiIO& io = ImGui::GetIO();
  ImGuiStorage* storage = ImGui::GetStateStorage();
  bool* drag_seen = storage->GetBoolRef(ImGui::GetItemID(), false);
  std::optional<ImVec2> at;
  if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left) && !*drag_seen) {
    *drag_seen = true;
    at = io.MousePos;
  }
  if (clicked && !*drag_seen) at = io.MousePos;
  if (!ImGui::IsItemActive()) *drag_seen = false;
  if (at && !ImGui::IsMousePosValid(&*at)) return std::nullopt;
  return at;
}

// Any button but the primary one steps back, wherever in the window it is used. A click
// counts when the button comes up (and did not drag), so one click is one step.
bool step_back_requested() {
  const ImGuiIO& io = ImGui::GetIO();
  const float threshold = io.MouseDragThreshold * io.MouseDragThreshold;
  if (io.MouseReleased[ImGuiMouseButton_Right] && io.MouseDragMaxDistanceSqr[ImGuiMouseButton_Right] < threshold) {
    return true;
  }
  if (io.MouseReleased[ImGuiMouseButton_Left]) return false;
  for (int button = 1; button < IM_ARRAYSIZE(io.MouseReleased); ++button) {
    if (io.MouseReleased[button]) return true;
  }
  return false;
}

void act_on_point(ViewerApp& app, BoardCoord point) {
  if (ImGui::GetIO().KeyCtrl || app.text_edit.mode) {
    open_board_text_editor(app, point.x, point.y);
  } else {
    play_move(app, point.x, point.y);
  }
}

// The wheel over the board walks the line: away from the user back, towards the user
// forward, a step per notch.
void walk_with_wheel(ViewerApp& app) {
  const float wheel = ImGui::GetIO().MouseWheel;
  if (wheel == 0.0f || !ImGui::IsItemHovered()) return;
  const int notches = std::max(1, static_cast<int>(std::abs(wheel) + 0.5f));
  if (wheel > 0.0f) {
    step_back_by(app, notches);
  } else {
    step_forward_by(app, notches);
  }
}

void handle_pointer(ViewerApp& app, const BoardSquare& square, bool clicked) {
  // Decided by the state the frame began with, whatever the actions below change. The
  // board waits with a question, which is about what it shows.
  if (is_gif_capturing(app.exports.state) || question_waiting(app.questions) || adding_games(app)) return;
  walk_with_wheel(app);
  const bool selecting = is_selecting_region(app.exports.state);
  const std::optional<ImVec2> at = primary_action_position(clicked);
  if (at && !selecting) {
    if (const std::optional<BoardCoord> point = point_under_pointer(square, at->x, at->y)) {
      act_on_point(app, *point);
    }
  }
  if (step_back_requested()) undo_one(app);
}

// [SECTION] Drawing the board

struct Painter {
  ImDrawList& list;
  UiContext& ui;
  BoardSquare square;

  float cell() const { return square.cell(); }
  float line_width() const { return ui.px(kLineWidth); }
  ImVec2 centre(int x, int y) const { return to_imvec(point_centre(square, x, y)); }

  // A label's or a count's size: its share of the cell, but never below the interface's
  // text size while that fits in half a cell (beyond it, two lines of a mark would run
  // into the next mark's).
  float readable(float size) const {
    return std::max(size, std::min(ui.px(kSmallestBoardText), 0.5f * cell()));
  }

  // `text` as ImGui takes it, centred on `anchor`.
  void text_centred(const char* text, float size, ImVec2 anchor, ImU32 colour) const {
    ImFont* font = ui.fonts.font(size);
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text);
    list.AddText(font, size, ImVec2(anchor.x - 0.5f * extent.x, anchor.y - 0.5f * extent.y), colour, text);
  }
};

void draw_background_and_grid(const Painter& p, const std::array<float, 3>& board_color) {
  const BoardSquare& s = p.square;
  const float c = p.cell();
  const Rgba bg = background_colour(board_color);
  p.list.AddRectFilled(ImVec2(s.left, s.top), ImVec2(s.right(), s.bottom()), IM_COL32(bg.r, bg.g, bg.b, bg.a));
  for (int i = 0; i < kBoardSize; ++i) {
    const float t = static_cast<float>(i + 1) * c;
    p.list.AddLine(ImVec2(s.left + c, s.top + t), ImVec2(s.right() - c, s.top + t), kBlack, p.line_width());
    p.list.AddLine(ImVec2(s.left + t, s.top + c), ImVec2(s.left + t, s.bottom() - c), kBlack, p.line_width());
  }
  for (const auto& [x, y] : kStarPoints) p.list.AddCircleFilled(p.centre(x, y), kStarRadiusShare * c, kBlack);
}

void draw_coordinates(const Painter& p) {
  const BoardSquare& s = p.square;
  const float c = p.cell();
  const float size = p.readable(kCoordinateTextShare * c);
  for (int i = 0; i < kBoardSize; ++i) {
    char row[4];
    std::snprintf(row, sizeof row, "%d", kBoardSize - i);
    p.text_centred(row, size, ImVec2(s.left + 0.4f * c, s.top + static_cast<float>(i + 1) * c), kBlack);
    const char column[2] = {static_cast<char>('A' + i), '\0'};
    p.text_centred(column, size, ImVec2(s.left + static_cast<float>(i + 1) * c, s.bottom() - 0.4f * c), kBlack);
  }
}

// [SECTION] Drawing the stones

void draw_flat_stone(const Painter& p, ImVec2 centre, float radius, Color colour) {
  if (colour == Color::Black) {
    p.list.AddCircleFilled(centre, radius, kBlack);
  } else {
    p.list.AddCircleFilled(centre, radius, kWhite);
    p.list.AddCircle(centre, radius, kBlack, 0, p.line_width());
  }
}

void draw_shaded_stone(const Painter& p, ImVec2 centre, float radius, Color colour) {
  for (int k = 0; k < kShadedStoneDiscs; ++k) {
    const StoneDisc disc = shaded_stone_disc(k, radius, colour);
    p.list.AddCircleFilled(ImVec2(centre.x - disc.offset, centre.y - disc.offset), disc.radius,
                           IM_COL32(disc.grey, disc.grey, disc.grey, 255));
  }
  p.list.AddCircle(centre, radius, colour == Color::White ? kShadedWhiteRing : kShadedBlackRing, 0, p.line_width());
}

// The number on a stone, with a GIF frame's own numbering while one is captured.
std::optional<std::uint64_t> move_number_on_stone(const ViewerApp& app, std::uint64_t n) {
  if (!gif_capture_move_count(app)) return n;
  return gif_move_number(n, app.exports.gif);
}

void draw_stones(const Painter& p, const ViewerApp& app, std::size_t count) {
  // Colours follow each move's index, not the board's cells; a number names the first
  // time a point was played.
  constexpr std::uint16_t kNone = 0;
  std::array<Color, kPointCount> colours;
  colours.fill(Color::Empty);
  std::array<std::uint16_t, kPointCount> numbers{};
  const auto& moves = app.nav.board.moves();
  for (std::size_t i = 0; i < count; ++i) {
    const Point point = moves[i];
    colours[point.index] = static_cast<Color>(i & 1);
    if (numbers[point.index] == kNone) numbers[point.index] = static_cast<std::uint16_t>(i + 1);
  }

  const SettingsData& settings = app.settings;
  const float radius = kStoneRadiusShare * p.cell();
  const float number_size = kNumberTextShare * p.cell();
  for (int index = 0; index < kPointCount; ++index) {
    const Color colour = colours[static_cast<std::size_t>(index)];
    if (colour == Color::Empty) continue;
    const Point point{static_cast<std::uint8_t>(index)};
    const ImVec2 centre = p.centre(point.x(), point.y());
    if (settings.stone_shading) {
      draw_shaded_stone(p, centre, radius, colour);
    } else {
      draw_flat_stone(p, centre, radius, colour);
    }
    if (!settings.show_numbers) continue;
    const std::optional<std::uint64_t> number = move_number_on_stone(app, numbers[static_cast<std::size_t>(index)]);
    if (!number) continue;
    char text[24];
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(*number));
    p.text_centred(text, number_size, centre, colour == Color::Black ? kWhite : kBlack);
  }
}

// [SECTION] Drawing the rules

using PointSet = std::bitset<kPointCount>;
// The forbidden points still waiting for their cross in this frame.
using ForbiddenSet = PointSet;

ForbiddenSet forbidden_set(const std::vector<Point>& points) {
  ForbiddenSet set;
  for (const Point point : points) set.set(point.index);
  return set;
}

void draw_cross(const Painter& p, ImVec2 centre, float arm_share = kCrossArmShare) {
  const float arm = arm_share * p.cell();
  const float width = std::max(kCrossWidthShare * p.cell(), kLineWidth);
  p.list.AddLine(ImVec2(centre.x - arm, centre.y - arm), ImVec2(centre.x + arm, centre.y + arm), kForbiddenCross, width);
  p.list.AddLine(ImVec2(centre.x - arm, centre.y + arm), ImVec2(centre.x + arm, centre.y - arm), kForbiddenCross, width);
}

void draw_remaining_crosses(const Painter& p, const ForbiddenSet& forbidden) {
  for (int index = 0; index < kPointCount; ++index) {
    if (!forbidden.test(static_cast<std::size_t>(index))) continue;
    const Point point{static_cast<std::uint8_t>(index)};
    draw_cross(p, p.centre(point.x(), point.y()));
  }
}

// A ring over each stone's edge: it shows on black and white stones alike and leaves the
// move numbers free.
void draw_winning_stones(const Painter& p, const std::vector<Point>& stones) {
  const float c = p.cell();
  for (const Point stone : stones) {
    p.list.AddCircle(p.centre(stone.x(), stone.y()), kStoneRadiusShare * c, kWinningRing, 0,
                     kWinningRingWidthShare * c);
  }
}

// [SECTION] Drawing the continuation marks

// A count centred on `anchor`; a highlighted one is stroked three times, half a point apart.
void draw_count(const Painter& p, const std::string& text, ImVec2 anchor, bool highlighted) {
  const float size = p.readable((highlighted ? kHighlightedCountTextShare : kCountTextShare) * p.cell());
  const ImU32 colour = highlighted ? kRed : kBlack;
  ImFont* font = p.ui.fonts.font(size);
  auto extent = [&](std::string_view piece) {
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, piece.data(), piece.data() + piece.size());
  };
  const std::vector<TextPiece> pieces =
      count_text_pieces(text, p.cell(), [&](std::string_view piece) { return extent(piece).x; });
  static const std::array<ImVec2, 3> kStrokes{ImVec2(0.0f, 0.0f), ImVec2(0.5f, 0.0f), ImVec2(0.0f, 0.5f)};
  for (const TextPiece& piece : pieces) {
    const ImVec2 at(anchor.x + piece.left, anchor.y - 0.5f * extent(piece.text).y);
    const std::size_t strokes = highlighted ? kStrokes.size() : 1;
    for (std::size_t i = 0; i < strokes; ++i) {
      p.list.AddText(font, size, ImVec2(at.x + kStrokes[i].x, at.y + kStrokes[i].y), colour,
                     piece.text.data(), piece.text.data() + piece.text.size());
    }
  }
}

// A marked move: a small triangle filling the top right corner of its point's cell, clear
// of the label and the count in the middle.
void draw_marked_sign(const Painter& p, ImVec2 centre) {
  const float c = p.cell();
  const ImVec2 corner(centre.x + kMarkedSignInsetShare * c, centre.y - kMarkedSignInsetShare * c);
  const float side = kMarkedSignShare * c;
  p.list.AddTriangleFilled(corner, ImVec2(corner.x - side, corner.y), ImVec2(corner.x, corner.y + side),
                           kMarkedMoveSign);
}

// A mark the shown move does not reach by a child of its own (a transposition, a mirror
// image), where a click adds a move instead of walking into the line: a faint disc under
// a dashed ring.
void draw_far_mark(const Painter& p, ImVec2 centre, float radius) {
  p.list.AddCircleFilled(centre, radius, kFarMarkDisc);
  const float width = std::max(kFarMarkRingWidthShare * p.cell(), p.line_width());
  const float step = 2.0f * IM_PI / static_cast<float>(kFarMarkDashes);
  for (int i = 0; i < kFarMarkDashes; ++i) {
    const float from = static_cast<float>(i) * step;
    p.list.PathArcTo(centre, radius, from, from + kFarMarkDashShare * step, 4);
    p.list.PathStroke(kFarMarkRing, 0, width);
  }
}

// A forbidden point's cross goes under its mark, so the label and the count (red when
// highlighted, like the cross) stay readable; its tips reach past the disc to show red
// all the same. The point is then taken out of `forbidden`.
void draw_marks(const Painter& p, const ViewerApp& app, const ContinuationMarks& marks, std::size_t count,
                ForbiddenSet& forbidden) {
  const SettingsData& settings = app.settings;
  const float c = p.cell();
  const float radius = kStoneRadiusShare * c;
  const ImU32 disc = count % 2 == 1 ? kMarkDiscWhiteToMove : kMarkDiscBlackToMove;
  for (std::size_t i = 0; i < marks.marks.size(); ++i) {
    const ContinuationMark& mark = marks.marks[i];
    const ImVec2 centre = p.centre(mark.x, mark.y);
    const std::size_t index = Point::at(mark.x, mark.y).index;
    if (forbidden.test(index)) {
      draw_cross(p, centre, kMarkCrossArmShare);
      forbidden.reset(index);
    }
    if (mark.direct) {
      p.list.AddCircleFilled(centre, radius, disc);
      p.list.AddCircle(centre, radius, kMarkRing, 0, p.line_width());
    } else {
      draw_far_mark(p, centre, radius);
    }
    if (mark.marked) draw_marked_sign(p, centre);

    const bool has_count = settings.show_branch_count && mark.count > 0;
    const bool has_label = settings.show_branch_text && mark.label.has_value();
    const bool both = has_count && has_label;
    // Texts larger than their share of the cell keep apart by their own size.
    const float label_size = p.readable(kLabelTextShare * c);
    const float count_size = p.readable(kCountTextShare * c);
    if (has_label) {
      const ImVec2 at(centre.x, both ? centre.y - std::max(0.14f * c, 0.45f * label_size) : centre.y);
      p.text_centred(p.ui.fonts.text(*mark.label), label_size, at, kBlack);
    }
    if (has_count) {
      const ImVec2 at(centre.x, both ? centre.y + std::max(0.16f * c, 0.55f * count_size) : centre.y);
      draw_count(p, count_text(mark.count), at, marks.is_highlighted(i));
    }
  }
}

// [SECTION] Drawing the explorer's numbers

// The points the most games went on to stand out, as the most explored marks do.
std::bitset<kPointCount> most_played(const ExplorerAnswer& answer, std::uint64_t highlighted) {
  std::array<std::uint32_t, kPointCount> games{};
  for (std::size_t i = 0; i < kPointCount; ++i) games[i] = answer.points[i].games;
  std::sort(games.begin(), games.end(), std::greater<>());
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(highlighted, kPointCount));
  // Fewer points than that may have games at all.
  std::uint32_t least = 0;
  for (std::size_t i = 0; i < n && games[i] > 0; ++i) least = games[i];
  std::bitset<kPointCount> top;
  if (least == 0) return top;
  for (std::size_t i = 0; i < kPointCount; ++i) top[i] = answer.points[i].games >= least;
  return top;
}

// At every point where games went on, a square tag over the mark the library may have
// there (whose ring still shows around it): the number of games, and Black's score over
// those with a known result. Its words never shrink below a size read at 800 × 600, where
// the tag then takes the whole cell and a little of the lines around it.
void draw_explorer_marks(const Painter& p, const ViewerApp& app, const ExplorerAnswer& answer) {
  const float c = p.cell();
  const float games_size = std::max(kExplorerGamesTextShare * c, p.ui.px(kExplorerGamesTextLeast));
  const float score_size = std::max(kExplorerScoreTextShare * c, p.ui.px(kExplorerScoreTextLeast));
  const std::bitset<kPointCount> top = most_played(answer, app.settings.top_branch_highlight_count);
  const UiLanguage language = app.settings.ui_language;
  ImFont* font = p.ui.fonts.font(games_size);
  for (std::size_t i = 0; i < kPointCount; ++i) {
    const ExplorerCounts& counts = answer.points[i];
    if (counts.games == 0) continue;
    const Point point{static_cast<std::uint8_t>(i)};
    const ImVec2 centre = p.centre(point.x(), point.y());
    const std::uint32_t known = counts.black + counts.white + counts.draws;
    const std::string games = count_text(counts.games);
    std::string percent;
    if (known > 0) {
      const auto score = static_cast<std::uint64_t>((100.0 * counts.black + 50.0 * counts.draws) / known + 0.5);
      percent = fill_number(text(Text::ExplorerMarkScore, language), "count", score);
    }
    const float words = percent.empty() ? games_size : games_size + score_size;
    const float widest = std::max(font->CalcTextSizeA(games_size, FLT_MAX, 0.0f, games.c_str()).x,
                                  font->CalcTextSizeA(score_size, FLT_MAX, 0.0f, percent.c_str()).x);
    const ImVec2 half(std::max(kExplorerTagHalfWidthShare * c, 0.5f * widest + p.ui.px(2.0f)),
                      std::max(kExplorerTagHalfHeightShare * c, 0.5f * words));
    const ImVec2 low(centre.x - half.x, centre.y - half.y);
    const ImVec2 high(centre.x + half.x, centre.y + half.y);
    p.list.AddRectFilled(low, high, top[i] ? kExplorerTopTag : kExplorerTag, 0.15f * c);
    p.list.AddRect(low, high, kExplorerTagEdge, 0.15f * c, 0, p.line_width());
    const float first = centre.y - 0.5f * words;
    p.text_centred(games.c_str(), games_size, ImVec2(centre.x, first + 0.5f * games_size), kWhite);
    if (!percent.empty()) {
      p.text_centred(percent.c_str(), score_size, ImVec2(centre.x, first + games_size + 0.5f * score_size), kWhite);
    }
  }
}

// The moves of a game chosen in the explorer that the library does not hold, as numbered
// stones over the position, a little see-through: they show the game, and change nothing.
void draw_game_preview(const Painter& p, const ViewerApp& app, const std::vector<Move>& rest) {
  std::array<bool, kPointCount> taken{};
  for (const Point stone : app.nav.board.moves()) taken[stone.index] = true;
  bool black = app.nav.board.moves().size() % 2 == 0;
  const float radius = kStoneRadiusShare * p.cell();
  std::size_t number = app.nav.board.moves().size();
  for (const Move mv : rest) {
    ++number;
    const bool played_by_black = black;
    black = !black;
    if (!mv.on_board()) continue;  // a pass
    const Point point = Point::at(mv.x(), mv.y());
    if (taken[point.index]) break;
    taken[point.index] = true;
    const ImVec2 centre = p.centre(mv.x(), mv.y());
    p.list.AddCircleFilled(centre, radius, played_by_black ? kPreviewBlack : kPreviewWhite);
    p.list.AddCircle(centre, radius, kExplorerTagEdge, 0, 2.0f * p.line_width());
    if (!app.settings.show_numbers) continue;
    const std::string label = std::to_string(number);
    p.text_centred(label.c_str(), kNumberTextShare * p.cell(), centre, played_by_black ? kWhite : kBlack);
  }
}

// The game chosen goes over the numbers, which it hides where it goes on.
void draw_explorer_word(const Painter& p, const ViewerApp& app) {
  if (app.explorer.on) {
    if (const ExplorerAnswer* answer = explorer_answer(app)) draw_explorer_marks(p, app, *answer);
  }
  if (const std::vector<Move>* rest = explorer_preview(app)) draw_game_preview(p, app, *rest);
}

// [SECTION] Drawing the engine's best moves

// The short form the database writes, which Store will put on the move.
std::string engine_mark_text(const EngineEval& eval, UiLanguage language) {
  switch (eval.kind) {
    case EngineEval::Kind::Win: return fill_number(text(Text::AnalysisMarkWin, language), "count", eval.moves);
    case EngineEval::Kind::Loss: return fill_number(text(Text::AnalysisMarkLoss, language), "count", eval.moves);
    case EngineEval::Kind::Chance: break;
  }
  return fill_number(text(Text::AnalysisChance, language), "count", eval.percent);
}

std::array<ImVec2, 4> diamond_corners(ImVec2 centre, float half) {
  return {ImVec2(centre.x, centre.y - half), ImVec2(centre.x + half, centre.y), ImVec2(centre.x, centre.y + half),
          ImVec2(centre.x - half, centre.y)};
}

ImU32 engine_fill(std::size_t rank) { return rank == 0 ? kEngineBestMarkFill : kEngineMarkFill; }

// On a point the library marks too, the engine's diamond goes under the mark as an outline,
// showing around its disc and through it, so that the mark's label and count read as ever.
void draw_engine_outlines(const Painter& p, const EngineVerdict& verdict, const PointSet& marked) {
  const float c = p.cell();
  for (std::size_t rank = verdict.lines.size(); rank-- > 0;) {
    const Point move = verdict.lines[rank].move;
    if (!marked.test(move.index)) continue;
    const std::array<ImVec2, 4> corners = diamond_corners(p.centre(move.x(), move.y()), kEngineMarkShare * c);
    p.list.AddPolyline(corners.data(), 4, engine_fill(rank), ImDrawFlags_Closed,
                       std::max(kEngineOutlineWidthShare * c, p.line_width()));
  }
}

// A blue diamond, unlike the round continuation marks, with the rank above and the
// evaluation below; the best one is darker. Over a continuation mark (whose outline
// draw_engine_outlines drew) the rank and the evaluation sit as tags on the diamond's top
// and bottom corners, clear of the mark's label and count.
void draw_engine_marks(const Painter& p, const ViewerApp& app, const EngineVerdict& verdict, const PointSet& marked) {
  const float c = p.cell();
  const auto tag = [&](const std::string& shown, ImVec2 at, ImU32 fill) {
    const float size = kEngineTagTextShare * c;
    ImFont* font = p.ui.fonts.font(size);
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, shown.c_str());
    const ImVec2 low(at.x - 0.5f * extent.x - 0.05f * c, at.y - 0.5f * extent.y);
    const ImVec2 high(at.x + 0.5f * extent.x + 0.05f * c, at.y + 0.5f * extent.y);
    p.list.AddRectFilled(low, high, fill, 0.5f * (high.y - low.y));
    p.text_centred(shown.c_str(), size, at, kWhite);
  };
  for (std::size_t rank = verdict.lines.size(); rank-- > 0;) {
    const Point move = verdict.lines[rank].move;
    const ImVec2 centre = p.centre(move.x(), move.y());
    const std::array<ImVec2, 4> corners = diamond_corners(centre, kEngineMarkShare * c);
    const std::string number = std::to_string(rank + 1);
    const std::string eval = engine_mark_text(verdict.lines[rank].eval, app.settings.ui_language);
    if (marked.test(move.index)) {
      tag(number, corners[0], engine_fill(rank));
      tag(eval, corners[2], engine_fill(rank));
      continue;
    }
    p.list.AddConvexPolyFilled(corners.data(), 4, engine_fill(rank));
    p.list.AddPolyline(corners.data(), 4, kEngineMarkEdge, ImDrawFlags_Closed, p.line_width());
    p.text_centred(number.c_str(), kEngineRankTextShare * c, ImVec2(centre.x, centre.y - 0.19f * c), kWhite);
    p.text_centred(eval.c_str(), kEngineEvalTextShare * c, ImVec2(centre.x, centre.y + 0.12f * c), kWhite);
  }
}

// The hovered line's moves as numbered stones over the position, a little see-through:
// a look ahead that changes nothing.
void draw_previewed_line(const Painter& p, const ViewerApp& app, const EngineLine& line) {
  std::array<bool, kPointCount> taken{};
  for (const Point stone : app.nav.board.moves()) taken[stone.index] = true;
  Color colour = app.nav.board.moves().size() % 2 == 0 ? Color::Black : Color::White;
  const float radius = kStoneRadiusShare * p.cell();
  int number = 1;
  for (const Point move : line.pv) {
    if (taken[move.index]) break;
    taken[move.index] = true;
    const ImVec2 centre = p.centre(move.x(), move.y());
    const bool black = colour == Color::Black;
    p.list.AddCircleFilled(centre, radius, black ? kPreviewBlack : kPreviewWhite);
    p.list.AddCircle(centre, radius, kEngineMarkEdge, 0, 2.0f * p.line_width());
    const std::string label = std::to_string(number++);
    p.text_centred(label.c_str(), kNumberTextShare * p.cell(), centre, black ? kWhite : kBlack);
    colour = black ? Color::White : Color::Black;
  }
}

// The engine's word as the board shows it: its best moves, or the line the panel's pointer
// is on. Neither while a GIF frame is captured.
struct EngineOnBoard {
  const EngineVerdict* verdict = nullptr;
  const EngineLine* previewed = nullptr;
  PointSet marked;  // points with a continuation mark
};

EngineOnBoard engine_on_board(const ViewerApp& app, const ContinuationMarks& marks) {
  EngineOnBoard shown;
  const EngineVerdict* verdict = verdict_on_board(app);
  if (verdict == nullptr || is_gif_capturing(app.exports.state)) return shown;
  const std::optional<std::size_t> preview = previewed_line(app.analysis);
  if (preview && *preview < verdict->lines.size()) {
    shown.previewed = &verdict->lines[*preview];
    return shown;
  }
  shown.verdict = verdict;
  for (const ContinuationMark& mark : marks.marks) shown.marked.set(Point::at(mark.x, mark.y).index);
  return shown;
}

// [SECTION] Capture step and status line

class NoCaptureHost final : public CaptureHost {
 public:
  void request_screenshot() override {}
  void request_repaint() override {}
};

PointerInput capture_pointer_input(const UiContext& ui) {
  const ImGuiIO& io = ImGui::GetIO();
  PointerInput input;
  input.escape_pressed = key_pressed(ui.keys.escape_presses, ImGuiKey_Escape);
  input.primary_pressed = io.MouseClicked[ImGuiMouseButton_Left];
  input.primary_released = io.MouseReleased[ImGuiMouseButton_Left];
  if (ImGui::IsMousePosValid()) input.pointer = ScreenPoint{io.MousePos.x, io.MousePos.y};
  return input;
}

void run_capture(ViewerApp& app, const BoardSquare& square, const UiContext& ui, CaptureHost* host) {
  if (std::holds_alternative<export_states::Idle>(app.exports.state)) return;
  NoCaptureHost no_host;
  const ScreenRect rect{square.left, square.top, square.right(), square.bottom()};
  show_selection(run_capture_step(app, rect, capture_pointer_input(ui), host ? *host : no_host));
}

}  // namespace

void board_view(ViewerApp& app, UiContext& ui, CaptureHost* capture_host) {
  const auto [square, clicked] = allocate_square(ui);
  handle_pointer(app, square, clicked);

  ImDrawList& list = *ImGui::GetWindowDrawList();
  list.PushClipRect(ImVec2(square.left, square.top), ImVec2(square.right(), square.bottom()), true);
  const Painter painter{list, ui, square};
  const std::size_t count = shown_count(app);
  const RulesOnBoard rules = rules_on_board(app);
  ForbiddenSet forbidden = forbidden_set(rules.forbidden_points);
  draw_background_and_grid(painter, app.settings.board_color);
  draw_coordinates(painter);
  draw_stones(painter, app, count);
  draw_winning_stones(painter, rules.winning_stones);
  const ContinuationMarks marks = app.settings.show_branches && !is_gif_capturing(app.exports.state)
                                      ? compute_continuation_marks(app, count)
                                      : ContinuationMarks{};
  const EngineOnBoard engine = engine_on_board(app, marks);
  if (engine.verdict != nullptr) draw_engine_outlines(painter, *engine.verdict, engine.marked);
  draw_marks(painter, app, marks, count, forbidden);
  draw_remaining_crosses(painter, forbidden);
  if (engine.verdict != nullptr) draw_engine_marks(painter, app, *engine.verdict, engine.marked);
  if (engine.previewed != nullptr) draw_previewed_line(painter, app, *engine.previewed);
  if (!is_gif_capturing(app.exports.state)) draw_explorer_word(painter, app);
  list.PopClipRect();

  run_capture(app, square, ui, capture_host);
  const float status_top = ImGui::GetCursorScreenPos().y;
  ImGui::PushTextWrapPos(0.0f);  // a narrow area gets more lines rather than cut ones
  if (app.document.name) status_line(*app.document.name, app.document.tree.live_node_count(), app.document.load_time, app.settings.ui_language, ui);
  status_line_notes(app, ui);
  if (app.status.message) status_message(*app.status.message, app.document.name.has_value(), ui);
  // The rules' line keeps its room while it is empty, so the board stays where it is as an
  // opening's name comes and goes.
  rules_status_line(rules.status, ui);
  if (app.status.notice) status_notice(*app.status.notice, ui);
  ImGui::PopTextWrapPos();
  ui.panels.status_height = ImGui::GetCursorScreenPos().y - status_top;
}

namespace {

float usual_status_height(const UiContext& ui) { return ui.px(14.0f) + 2.0f * ImGui::GetTextLineHeightWithSpacing(); }

}  // namespace

float status_area_height(const UiContext& ui) { return std::max(usual_status_height(ui), ui.panels.status_height); }

float board_room_height(float area_height, const UiContext& ui) {
  // By the usual status lines: more of them would narrow the area they wrap in and so
  // grow again, were the panel to take the width they leave.
  return area_height - 2.0f * ImGui::GetStyle().WindowPadding.y - ui.px(kBoardTopSpace) - usual_status_height(ui);
}

float readable_board_area_width(const UiContext& ui) {
  // Half a cell holds the smallest size (Painter::readable): a cell of twice that.
  const float side = 2.0f * ui.px(kSmallestBoardText) / 0.0625f;
  return side / kBoardSideShare + 2.0f * ImGui::GetStyle().WindowPadding.x;
}

}  // namespace morvane

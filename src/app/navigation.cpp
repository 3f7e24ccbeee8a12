// [SECTION] Lines, steps and stored continuations
// [SECTION] Walking along the tree's links (a library)
// [SECTION] Walking by position (a database)
// [SECTION] The walk the document's records call for
// [SECTION] The commands

#include "app/navigation.h"

#include <algorithm>
#include <array>

#include "formats/line_text.h"
#include "formats/node_line.h"
#include "app/questions.h"
#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "app/viewer_app.h"
#include "core/position_keys.h"

namespace morvane {

namespace {

// [SECTION] Lines, steps and stored continuations

// The line from the root down to a node, and which of its nodes placed a stone on the way:
// a move on the board whose point no earlier node of the line took. A pass, a point off the
// board (a library's row 15) or an occupied point places nothing, so walking onto or off
// such a node leaves the board alone and the board always holds the line's placed stones.
struct LineNodes {
  std::vector<NodeIndex> nodes;  // root first
  std::vector<bool> placed;
};

LineNodes line_to(const RecordTree& tree, NodeIndex node) {
  LineNodes line;
  line.nodes = tree.ancestors(node);
  std::reverse(line.nodes.begin(), line.nodes.end());
  line.nodes.push_back(node);
  std::array<bool, kPointCount> taken{};
  for (const NodeIndex n : line.nodes) {
    const Move mv = tree.nodes()[n].mv;
    const bool places = mv.on_board() && !taken[Point::at(mv.x(), mv.y()).index];
    if (places) taken[Point::at(mv.x(), mv.y()).index] = true;
    line.placed.push_back(places);
  }
  return line;
}

// Whether walking onto `child` of the shown node would place its stone on this board.
bool places_stone(const ViewerApp& app, NodeIndex child) {
  const Move mv = app.document.tree.nodes()[child].mv;
  return mv.on_board() && app.nav.board.is_empty(mv.x(), mv.y());
}

// The child of `from` to walk onto on the way back to the taken-back stone p: the child
// that plays p, or else the first child that places no stone and leads, through more such
// nodes, to one that plays p. None when the tree has no such line.
std::optional<NodeIndex> step_towards(const ViewerApp& app, NodeIndex from, Point p) {
  const RecordTree& tree = app.document.tree;
  if (const auto child = tree.find_child(from, p.x(), p.y())) return child;
  for (NodeIndex c = tree.nodes()[from].first_child; c != kNoNode; c = tree.nodes()[c].next_sibling) {
    if (places_stone(app, c)) continue;
    std::vector<NodeIndex> stack = {c};
    // Bounded by the arena, whatever a corrupt file's links say.
    for (std::size_t visits = 0; !stack.empty() && visits < tree.node_count(); ++visits) {
      const NodeIndex n = stack.back();
      stack.pop_back();
      if (tree.find_child(n, p.x(), p.y())) return c;
      for (NodeIndex k = tree.nodes()[n].first_child; k != kNoNode; k = tree.nodes()[k].next_sibling) {
        if (!places_stone(app, k)) stack.push_back(k);
      }
    }
  }
  return std::nullopt;
}

// Database mode: the board alone moves. The empty points that lead to a position the
// index holds, row by row; `limit` stops the search early.
std::vector<Point> stored_continuations(const ViewerApp& app, std::size_t limit = kPointCount) {
  std::vector<Point> found;
  if (app.document.tree.position_index().size() == 0) return found;
  const SymmetricKeys here = position_keys(app.nav.board.moves());
  const Color side = app.nav.board.side_to_move();
  for (int y = 0; y < kBoardSize && found.size() < limit; ++y) {
    for (int x = 0; x < kBoardSize && found.size() < limit; ++x) {
      if (!app.nav.board.is_empty(x, y)) continue;
      SymmetricKeys next = here;
      add_stone(next, x, y, side);
      if (app.document.tree.position_index().contains(canonical(next))) found.push_back(Point::at(x, y));
    }
  }
  return found;
}

// The single stored continuation, if exactly one empty point leads on.
std::optional<Point> single_stored_continuation(const ViewerApp& app) {
  const std::vector<Point> found = stored_continuations(app, 2);
  if (found.size() != 1) return std::nullopt;
  return found.front();
}

void remember_visit(Navigation& nav, NodeIndex parent, NodeIndex child) { nav.last_child[parent] = child; }

// Every link of the line down to `node`, so that the way back down follows it.
void remember_line(Navigation& nav, const RecordTree& tree, NodeIndex node) {
  for (NodeIndex parent : tree.ancestors(node)) {
    remember_visit(nav, parent, node);
    node = parent;
  }
}

bool is_child_of(const RecordTree& tree, NodeIndex child, NodeIndex parent) {
  for (NodeIndex c = tree.nodes()[parent].first_child; c != kNoNode; c = tree.nodes()[c].next_sibling) {
    if (c == child) return true;
  }
  return false;
}

// Tree mode: onto a child of the shown node, placing its stone where it places one.
void walk_to_child(ViewerApp& app, NodeIndex child) {
  Navigation& nav = app.nav;
  const Move mv = app.document.tree.nodes()[child].mv;
  if (places_stone(app, child)) nav.board.play(mv.x(), mv.y());
  remember_visit(nav, *nav.current_node, child);
  nav.current_node = child;
}

// Stones that the line from the parent of `doomed` down to the shown node placed, when the
// shown node lies in doomed's subtree; none otherwise.
std::optional<std::size_t> moves_inside_subtree(const RecordTree& tree, NodeIndex shown, NodeIndex doomed) {
  const LineNodes line = line_to(tree, shown);
  const auto at = std::find(line.nodes.begin(), line.nodes.end(), doomed);
  if (at == line.nodes.end()) return std::nullopt;
  const auto first = line.placed.begin() + (at - line.nodes.begin());
  return static_cast<std::size_t>(std::count(first, line.placed.end(), true));
}

std::string point_name(Point p) { return spaced_notation(std::span<const Point>(&p, 1)); }

// A line in the status line: its first moves and its last, whole moves around a "…"
// when it is long.
std::string short_line(const std::vector<Point>& points) {
  constexpr std::size_t kFirst = 8;
  constexpr std::size_t kLast = 3;
  if (points.size() <= kFirst + kLast + 1) return spaced_notation(points);
  const std::span<const Point> all(points);
  return spaced_notation(all.first(kFirst)) + " … " + spaced_notation(all.last(kLast));
}

// "Added h9: this position is also reached by h8 i9 j10"
void report_also_reached(ViewerApp& app, Point move, NodeIndex elsewhere) {
  const std::string words = fill_text(text(Text::OutcomeAddedTransposition, app.settings.ui_language), "move",
                                      point_name(move));
  report(app, fill_text(words.c_str(), "line", short_line(line_points(app.document.tree, elsewhere))), false);
}

// [SECTION] Walking along the tree's links (a library)
// `current_node` names the node the board shows; the board and the node move together.

namespace along_tree {

std::optional<NodeIndex> shown(const ViewerApp& app) { return app.nav.current_node; }

void undo_all(ViewerApp& app) {
  Navigation& nav = app.nav;
  if (!nav.current_node) {
    nav.current_node = kRootNode;
    while (!nav.board.moves().empty()) nav.board.take_back();
    return;
  }
  const LineNodes line = line_to(app.document.tree, *nav.current_node);
  const auto placed = std::count(line.placed.begin(), line.placed.end(), true);
  for (std::ptrdiff_t i = 0; i < placed; ++i) nav.board.take_back();
  remember_line(nav, app.document.tree, *nav.current_node);
  // The root, or the top of a chain whose parent links a corrupt file broke.
  nav.current_node = line.nodes.front();
}

void undo_one(ViewerApp& app) {
  Navigation& nav = app.nav;
  if (!nav.current_node) return;
  const RecordTree& tree = app.document.tree;
  const NodeIndex node = *nav.current_node;
  const NodeIndex parent = tree.nodes()[node].parent;
  if (parent == kNoNode) return;
  if (line_to(tree, node).placed.back()) nav.board.take_back();
  remember_visit(nav, parent, node);
  nav.current_node = parent;
}

bool redo_one(ViewerApp& app) {
  Navigation& nav = app.nav;
  const RecordTree& tree = app.document.tree;
  if (!nav.board.redo().empty()) {
    const Point p = nav.board.redo().back();
    const std::optional<NodeIndex> step = nav.current_node ? step_towards(app, *nav.current_node, p) : std::nullopt;
    if (step) {
      remember_visit(nav, *nav.current_node, *step);
      nav.current_node = *step;
      // A node that places nothing lies between: the stone waits for the next step.
      if (tree.nodes()[*step].mv != Move::at(p.x(), p.y())) return true;
    }
    nav.board.replay();
    return true;
  }
  if (!nav.current_node) return false;
  const NodeIndex child = tree.nodes()[*nav.current_node].first_child;
  if (child == kNoNode || tree.nodes()[child].next_sibling != kNoNode) return false;
  const Move mv = tree.nodes()[child].mv;
  if (!mv.has_move()) return false;
  nav.board.play(mv.x(), mv.y());
  remember_visit(nav, *nav.current_node, child);
  nav.current_node = child;
  return true;
}

void play_move(ViewerApp& app, int x, int y) {
  Navigation& nav = app.nav;
  if (!nav.current_node) return;
  const NodeIndex parent = *nav.current_node;
  if (Point::on_board(x, y)) {
    if (auto child = app.document.tree.find_child(parent, x, y)) {
      remember_visit(nav, parent, *child);
      nav.current_node = *child;
      nav.board.play(x, y);
      return;
    }
  }
  if (!Point::on_board(x, y) || !nav.board.is_empty(x, y)) return;
  BoardPosition after = nav.board;
  after.play(x, y);
  const RecordTree& tree = app.document.tree;
  const NodeIndex added = static_cast<NodeIndex>(tree.node_count());
  const AddMoveChange change{parent, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                             canonical_key(after.moves())};
  // Another node of the position, up to symmetry: a mark that looked like a continuation.
  const NodeIndex elsewhere = tree.lookup_position(change.key).value_or(kNoNode);
  const bool reached = elsewhere != kNoNode && reaches_root(tree, elsewhere);
  const bool made = change_tree(app, change, [&] {
    nav.board = std::move(after);
    nav.current_node = added;
    remember_visit(nav, parent, added);
  });
  if (made && reached) report_also_reached(app, Point::at(x, y), elsewhere);
}

void delete_subtree(ViewerApp& app, NodeIndex doomed, std::optional<NodeIndex> shown) {
  Navigation& nav = app.nav;
  const RecordTree& tree = app.document.tree;
  const NodeIndex parent = tree.nodes()[doomed].parent;
  // The board may have moved on below the doomed node while the question was open;
  // leaving it on a deleted node would hang every later move off an unreachable branch.
  const std::optional<std::size_t> inside =
      shown && tree.contains(*shown) ? moves_inside_subtree(tree, *shown, doomed) : std::nullopt;
  change_tree(app, DeleteSubtreeChange{doomed}, [&] {
    if (!inside) return;
    for (std::size_t i = 0; i < *inside; ++i) nav.board.take_back();
    nav.current_node = parent == kNoNode ? std::nullopt : std::optional<NodeIndex>(parent);
  });
}

void stand_on(ViewerApp& app, NodeIndex node) {
  remember_line(app.nav, app.document.tree, node);
  app.nav.current_node = node;
}

void show_board_as_it_was(ViewerApp& app, std::span<const Point>, NodeIndex node) {
  if (!app.document.tree.contains(node) || !show_node(app, node)) reset_navigation(app.nav);
}

bool step_forward(ViewerApp& app) {
  Navigation& nav = app.nav;
  if (!nav.current_node) return false;
  const RecordTree& tree = app.document.tree;
  const NodeIndex here = *nav.current_node;
  NodeIndex child = tree.nodes()[here].first_child;
  // The remembered child may since have been deleted.
  if (const auto last = nav.last_child.find(here); last != nav.last_child.end() && is_child_of(tree, last->second, here)) {
    child = last->second;
  }
  if (child == kNoNode) return false;
  walk_to_child(app, child);
  return true;
}

bool step_to_sibling(ViewerApp& app, int direction) {
  Navigation& nav = app.nav;
  if (!nav.current_node) return false;
  const RecordTree& tree = app.document.tree;
  const NodeIndex here = *nav.current_node;
  const NodeIndex parent = tree.nodes()[here].parent;
  if (parent == kNoNode) return false;
  std::vector<NodeIndex> siblings;
  for (NodeIndex c = tree.nodes()[parent].first_child; c != kNoNode && siblings.size() <= tree.node_count();
       c = tree.nodes()[c].next_sibling) {
    siblings.push_back(c);
  }
  const auto at = std::find(siblings.begin(), siblings.end(), here);
  const std::ptrdiff_t target = (at - siblings.begin()) + direction;
  if (at == siblings.end() || target < 0 || target >= std::ssize(siblings)) return false;
  along_tree::undo_one(app);
  walk_to_child(app, siblings[target]);
  return true;
}

}  // namespace along_tree

// [SECTION] Walking by position (a database)
// The tree is only a store of positions: the board moves alone, and the node it stands for
// is looked up by its position.

namespace by_position {

std::optional<NodeIndex> shown(const ViewerApp& app) {
  return app.document.tree.lookup_position(canonical_key(app.nav.board.moves()));
}

void undo_all(ViewerApp& app) {
  while (!app.nav.board.moves().empty()) app.nav.board.take_back();
}

void undo_one(ViewerApp& app) { app.nav.board.take_back(); }

bool redo_one(ViewerApp& app) {
  Navigation& nav = app.nav;
  if (!nav.board.redo().empty()) {
    nav.board.replay();
    return true;
  }
  const std::optional<Point> next = single_stored_continuation(app);
  if (!next) return false;
  nav.board.play(next->x(), next->y());
  return true;
}

void play_move(ViewerApp& app, int x, int y) { app.nav.board.play(x, y); }

void delete_subtree(ViewerApp& app, NodeIndex doomed, std::optional<NodeIndex> shown) {
  change_tree(app, DeleteSubtreeChange{doomed}, [&] {
    if (shown == doomed) app.nav.board.take_back();
  });
}

void stand_on(ViewerApp&, NodeIndex) {}

void show_board_as_it_was(ViewerApp& app, std::span<const Point> moves, NodeIndex) {
  reset_navigation(app.nav);
  for (const Point p : moves) app.nav.board.play(p.x(), p.y());
}

bool step_forward(ViewerApp& app) {
  Navigation& nav = app.nav;
  if (!nav.board.redo().empty()) {
    nav.board.replay();
    return true;
  }
  const std::vector<Point> next = stored_continuations(app, 1);
  if (next.empty()) return false;
  nav.board.play(next.front().x(), next.front().y());
  return true;
}

bool step_to_sibling(ViewerApp& app, int direction) {
  Navigation& nav = app.nav;
  if (nav.board.moves().empty()) return false;
  const Point last = nav.board.moves().back();
  nav.board.take_back();
  const std::vector<Point> siblings = stored_continuations(app);
  const auto at = std::find(siblings.begin(), siblings.end(), last);
  const std::ptrdiff_t target = (at - siblings.begin()) + direction;
  if (at == siblings.end() || target < 0 || target >= std::ssize(siblings)) {
    nav.board.replay();
    return false;
  }
  nav.board.play(siblings[target].x(), siblings[target].y());
  return true;
}

}  // namespace by_position

// [SECTION] The walk the document's records call for

// The steps that differ between the two walks; the commands below share the rest.
struct Walk {
  std::optional<NodeIndex> (*shown)(const ViewerApp& app);
  void (*undo_all)(ViewerApp& app);
  void (*undo_one)(ViewerApp& app);
  bool (*redo_one)(ViewerApp& app);
  bool (*step_forward)(ViewerApp& app);
  bool (*step_to_sibling)(ViewerApp& app, int direction);
  void (*play_move)(ViewerApp& app, int x, int y);
  // Deletes the confirmed node, moving the board off it where it stood inside.
  void (*delete_subtree)(ViewerApp& app, NodeIndex doomed, std::optional<NodeIndex> shown);
  // After the board took the stones of the line to `node`: whatever else stands for it.
  void (*stand_on)(ViewerApp& app, NodeIndex node);
  void (*show_board_as_it_was)(ViewerApp& app, std::span<const Point> moves, NodeIndex node);
};

constexpr Walk kAlongTree{
    .shown = along_tree::shown,
    .undo_all = along_tree::undo_all,
    .undo_one = along_tree::undo_one,
    .redo_one = along_tree::redo_one,
    .step_forward = along_tree::step_forward,
    .step_to_sibling = along_tree::step_to_sibling,
    .play_move = along_tree::play_move,
    .delete_subtree = along_tree::delete_subtree,
    .stand_on = along_tree::stand_on,
    .show_board_as_it_was = along_tree::show_board_as_it_was,
};
constexpr Walk kByPosition{
    .shown = by_position::shown,
    .undo_all = by_position::undo_all,
    .undo_one = by_position::undo_one,
    .redo_one = by_position::redo_one,
    .step_forward = by_position::step_forward,
    .step_to_sibling = by_position::step_to_sibling,
    .play_move = by_position::play_move,
    .delete_subtree = by_position::delete_subtree,
    .stand_on = by_position::stand_on,
    .show_board_as_it_was = by_position::show_board_as_it_was,
};

const Walk& walk(const ViewerApp& app) {
  switch (record_shape(app.document)) {
    case RecordShape::Tree: break;
    case RecordShape::Positions: return kByPosition;
  }
  return kAlongTree;
}

}  // namespace

// [SECTION] The commands

void reset_navigation(Navigation& nav) {
  nav.current_node = kRootNode;
  nav.board.reset();
  nav.last_child.clear();
}

std::optional<NodeIndex> shown_node(const ViewerApp& app) { return walk(app).shown(app); }

void undo_all(ViewerApp& app) { walk(app).undo_all(app); }

void undo_one(ViewerApp& app) { walk(app).undo_one(app); }

bool redo_one(ViewerApp& app) { return walk(app).redo_one(app); }

void redo_all(ViewerApp& app) {
  // Each step shortens the redo list, places a stone on an empty cell or walks one node
  // deeper into the tree, so this ends; the bound holds even if a corrupt file's links loop.
  const std::size_t most_steps = app.document.tree.node_count() + 2 * kPointCount;
  for (std::size_t steps = 0; steps < most_steps && redo_one(app); ++steps) {
  }
}

void play_move(ViewerApp& app, int x, int y) { walk(app).play_move(app, x, y); }

std::size_t follow_line(ViewerApp& app, std::span<const Point> points) {
  const bool along_tree = record_shape(app.document) == RecordShape::Tree;
  std::size_t played = 0;
  for (const Point p : points) {
    if (!app.nav.board.is_empty(p.x(), p.y())) break;
    if (along_tree) {
      const std::optional<NodeIndex> here = app.nav.current_node;
      if (!here || !app.document.tree.find_child(*here, p.x(), p.y())) break;
    }
    play_move(app, p.x(), p.y());
    ++played;
  }
  return played;
}

void request_delete(ViewerApp& app) {
  if (first_waiting<DeleteQuestion>(app.questions) != nullptr || app.text_edit.open) return;
  const std::optional<NodeIndex> node = shown_node(app);
  if (!node || *node == kRootNode) return;
  // The stone that reached the position: in database mode the stored node may hold its
  // move in another orientation.
  std::optional<Point> move;
  const RecordTree& tree = app.document.tree;
  const Move mv = tree.contains(*node) ? tree.nodes()[*node].mv : Move::none();
  if (record_shape(app.document) == RecordShape::Positions) {
    if (!app.nav.board.moves().empty()) move = app.nav.board.moves().back();
  } else if (mv.on_board()) {
    move = Point::at(mv.x(), mv.y());
  }
  ask(app.questions, DeleteQuestion{*node, move});
}

void confirm_delete(ViewerApp& app) {
  const std::optional<DeleteQuestion> question = take_first<DeleteQuestion>(app.questions);
  const std::optional<NodeIndex> shown = shown_node(app);
  if (!question || question->node == kRootNode || !app.document.tree.contains(question->node)) return;
  walk(app).delete_subtree(app, question->node, shown);
}

void cancel_delete(ViewerApp& app) { (void)take_first<DeleteQuestion>(app.questions); }

std::string delete_question_text(ViewerApp& app, const DeleteQuestion& question) {
  const UiLanguage language = app.settings.ui_language;
  RecordTree& tree = app.document.tree;
  if (!question.move || !tree.contains(question.node)) return text(Text::DeleteQuestion, language);
  const std::uint64_t below = tree.below(question.node);
  const Text words = below == 0 ? Text::DeleteQuestionMoveAlone : Text::DeleteQuestionMove;
  const std::string named = fill_text(text(words, language), "move", point_name(*question.move));
  return fill_number(named.c_str(), "count", below);
}

void replace_line(ViewerApp& app, std::span<const Point> points) {
  undo_all(app);
  for (const Point p : points) play_move(app, p.x(), p.y());
}

void replace_line(ViewerApp& app, std::span<const std::pair<int, int>> points) {
  undo_all(app);
  for (const auto& [x, y] : points) play_move(app, x, y);
}

bool show_node(ViewerApp& app, NodeIndex node) {
  const RecordTree& tree = app.document.tree;
  if (!reaches_root(tree, node)) return false;
  undo_all(app);
  Navigation& nav = app.nav;
  while (!nav.board.moves().empty()) nav.board.take_back();
  for (const Point p : line_points(tree, node)) nav.board.play(p.x(), p.y());
  walk(app).stand_on(app, node);
  return true;
}

void show_board_as_it_was(ViewerApp& app, std::span<const Point> moves, NodeIndex node) {
  walk(app).show_board_as_it_was(app, moves, node);
}

bool step_forward(ViewerApp& app) { return walk(app).step_forward(app); }

bool step_to_sibling(ViewerApp& app, int direction) { return walk(app).step_to_sibling(app, direction); }

void walk_to_end(ViewerApp& app) {
  // Each step goes one node deeper or places a stone, so this ends; the bound holds even
  // if a corrupt file's links loop.
  const std::size_t most_steps = app.document.tree.node_count() + kPointCount;
  for (std::size_t steps = 0; steps < most_steps && step_forward(app); ++steps) {
  }
}

void step_back_by(ViewerApp& app, int steps) {
  for (int i = 0; i < steps; ++i) undo_one(app);
}

void step_forward_by(ViewerApp& app, int steps) {
  for (int i = 0; i < steps && step_forward(app); ++i) {
  }
}

}  // namespace morvane

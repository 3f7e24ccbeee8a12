#include "app/viewer_app.h"

#include <algorithm>
#include <array>

#include "app/search_commands.h"
#include "app/text_edits.h"
#include "core/position_keys.h"

namespace morvane {

namespace {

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
    const Move mv = tree.nodes[n].mv;
    const bool places = mv.on_board() && !taken[Point::at(mv.x(), mv.y()).index];
    if (places) taken[Point::at(mv.x(), mv.y()).index] = true;
    line.placed.push_back(places);
  }
  return line;
}

// Whether walking onto `child` of the shown node would place its stone on this board.
bool places_stone(const ViewerApp& app, NodeIndex child) {
  const Move mv = app.tree.nodes[child].mv;
  return mv.on_board() && app.board.is_empty(mv.x(), mv.y());
}

// The child of `from` to walk onto on the way back to the taken-back stone p: the child
// that plays p, or else the first child that places no stone and leads, through more such
// nodes, to one that plays p. None when the tree has no such line.
std::optional<NodeIndex> step_towards(const ViewerApp& app, NodeIndex from, Point p) {
  const RecordTree& tree = app.tree;
  if (const auto child = tree.find_child(from, p.x(), p.y())) return child;
  for (NodeIndex c = tree.nodes[from].first_child; c != kNoNode; c = tree.nodes[c].next_sibling) {
    if (places_stone(app, c)) continue;
    std::vector<NodeIndex> stack = {c};
    // Bounded by the arena, whatever a corrupt file's links say.
    for (std::size_t visits = 0; !stack.empty() && visits < tree.node_count(); ++visits) {
      const NodeIndex n = stack.back();
      stack.pop_back();
      if (tree.find_child(n, p.x(), p.y())) return c;
      for (NodeIndex k = tree.nodes[n].first_child; k != kNoNode; k = tree.nodes[k].next_sibling) {
        if (!places_stone(app, k)) stack.push_back(k);
      }
    }
  }
  return std::nullopt;
}

// Database mode: the board alone moves. The single stored continuation, if exactly one
// empty point leads to a position the index holds.
std::optional<Point> single_stored_continuation(const ViewerApp& app) {
  if (app.tree.position_index.size() == 0) return std::nullopt;
  const SymmetricKeys here = position_keys(app.board.moves());
  const Color side = app.board.side_to_move();
  std::optional<Point> found;
  for (int y = 0; y < kBoardSize; ++y) {
    for (int x = 0; x < kBoardSize; ++x) {
      if (!app.board.is_empty(x, y)) continue;
      SymmetricKeys next = here;
      add_stone(next, x, y, side);
      if (!app.tree.position_index.contains(canonical(next))) continue;
      if (found) return std::nullopt;
      found = Point::at(x, y);
    }
  }
  return found;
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

}  // namespace

RecordTree start_tree() {
  RecordTree tree = RecordTree::root_only();
  tree.text_pool.reserve(1 << 20, 10000);
  return tree;
}

ViewerApp::ViewerApp() : ViewerApp(default_settings()) {}

ViewerApp::ViewerApp(SettingsData initial_settings)
    : settings(std::move(initial_settings)), tree(start_tree()) {
  refresh_line_texts(*this);
}

void refresh_line_texts(ViewerApp& app) {
  for (const LineField field : {LineField::Notation, LineField::Sgf, LineField::PortalV1, LineField::PortalV2}) {
    refresh_line_field(app, field);
  }
}

std::optional<NodeIndex> shown_node(const ViewerApp& app) {
  if (!app.db_mode) return app.current_node;
  return app.tree.lookup_position(canonical_key(app.board.moves()));
}

void undo_all(ViewerApp& app) {
  if (app.db_mode) {
    while (!app.board.moves().empty()) app.board.take_back();
    return;
  }
  if (!app.current_node) {
    app.current_node = kRootNode;
    while (!app.board.moves().empty()) app.board.take_back();
    return;
  }
  const LineNodes line = line_to(app.tree, *app.current_node);
  const auto placed = std::count(line.placed.begin(), line.placed.end(), true);
  for (std::ptrdiff_t i = 0; i < placed; ++i) app.board.take_back();
  // The root, or the top of a chain whose parent links a corrupt file broke.
  app.current_node = line.nodes.front();
}

void undo_one(ViewerApp& app) {
  if (app.db_mode) {
    app.board.take_back();
    return;
  }
  if (!app.current_node) return;
  const NodeIndex node = *app.current_node;
  const NodeIndex parent = app.tree.nodes[node].parent;
  if (parent == kNoNode) return;
  if (line_to(app.tree, node).placed.back()) app.board.take_back();
  app.current_node = parent;
}

bool redo_one(ViewerApp& app) {
  if (!app.board.redo().empty()) {
    const Point p = app.board.redo().back();
    const std::optional<NodeIndex> step =
        !app.db_mode && app.current_node ? step_towards(app, *app.current_node, p) : std::nullopt;
    if (step) {
      app.current_node = *step;
      // A node that places nothing lies between: the stone waits for the next step.
      if (app.tree.nodes[*step].mv != Move::at(p.x(), p.y())) return true;
    }
    app.board.replay();
    return true;
  }
  if (app.db_mode) {
    const std::optional<Point> next = single_stored_continuation(app);
    if (!next) return false;
    app.board.play(next->x(), next->y());
    return true;
  }
  if (!app.current_node) return false;
  const NodeIndex child = app.tree.nodes[*app.current_node].first_child;
  if (child == kNoNode || app.tree.nodes[child].next_sibling != kNoNode) return false;
  const Move mv = app.tree.nodes[child].mv;
  if (!mv.has_move()) return false;
  app.board.play(mv.x(), mv.y());
  app.current_node = child;
  return true;
}

void redo_all(ViewerApp& app) {
  // Each step shortens the redo list, places a stone on an empty cell or walks one node
  // deeper into the tree, so this ends; the bound holds even if a corrupt file's links loop.
  const std::size_t most_steps = app.tree.node_count() + 2 * kPointCount;
  for (std::size_t steps = 0; steps < most_steps && redo_one(app); ++steps) {
  }
}

void play_move(ViewerApp& app, int x, int y) {
  if (app.db_mode) {
    app.board.play(x, y);
    return;
  }
  if (!app.current_node) return;
  const NodeIndex parent = *app.current_node;
  if (Point::on_board(x, y)) {
    if (auto child = app.tree.find_child(parent, x, y)) {
      app.current_node = *child;
      app.board.play(x, y);
      return;
    }
  }
  if (!Point::on_board(x, y) || !app.board.is_empty(x, y)) return;
  settle_search(app);
  app.board.play(x, y);
  const PositionKey key = canonical_key(app.board.moves());
  app.current_node = app.tree.add_child(parent, x, y, key);
  app.tree.clear_cache();
  app.unsaved_changes = true;
}

void request_delete(ViewerApp& app) {
  if (app.pending_delete || app.text_edit.text_edit_open) return;
  const std::optional<NodeIndex> node = shown_node(app);
  if (node && *node != kRootNode) app.pending_delete = *node;
}

void confirm_delete(ViewerApp& app) {
  settle_search(app);
  const std::optional<NodeIndex> doomed = app.pending_delete;
  const std::optional<NodeIndex> shown = shown_node(app);
  if (doomed && *doomed != kRootNode && app.tree.contains(*doomed)) {
    const NodeIndex parent = app.tree.nodes[*doomed].parent;
    app.unsaved_changes = true;
    if (app.db_mode) {
      app.tree.delete_subtree(*doomed);
      if (shown == doomed) app.board.take_back();
    } else {
      // The board may have moved on below the doomed node while the question was open;
      // leaving it on a deleted node would hang every later move off an unreachable branch.
      const std::optional<std::size_t> inside =
          shown && app.tree.contains(*shown) ? moves_inside_subtree(app.tree, *shown, *doomed) : std::nullopt;
      app.tree.delete_subtree(*doomed);
      if (inside) {
        for (std::size_t i = 0; i < *inside; ++i) app.board.take_back();
        app.current_node = parent == kNoNode ? std::nullopt : std::optional<NodeIndex>(parent);
      }
    }
  }
  app.tree.clear_cache();
  app.pending_delete.reset();
}

void cancel_delete(ViewerApp& app) { app.pending_delete.reset(); }

void replace_line(ViewerApp& app, std::span<const Point> points) {
  undo_all(app);
  for (const Point p : points) play_move(app, p.x(), p.y());
}

void replace_line(ViewerApp& app, std::span<const std::pair<int, int>> points) {
  undo_all(app);
  for (const auto& [x, y] : points) play_move(app, x, y);
}

}  // namespace morvane

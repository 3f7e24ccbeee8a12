#include "app/viewer_app.h"

#include "core/position_keys.h"
#include "formats/line_text.h"

namespace morvane {

namespace {

bool carries_move(const RecordTree& tree, NodeIndex node) { return tree.nodes[node].mv.has_move(); }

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

// Board moves that stand between the shown node and the parent of `doomed`, when the
// shown node lies in doomed's subtree; none otherwise.
std::optional<std::size_t> moves_inside_subtree(const RecordTree& tree, NodeIndex shown, NodeIndex doomed) {
  std::size_t moves = 0;
  NodeIndex node = shown;
  for (std::size_t steps = 0; node != kNoNode && steps <= tree.node_count(); ++steps) {
    if (tree.nodes[node].mv.has_move()) ++moves;
    if (node == doomed) return moves;
    node = tree.nodes[node].parent;
  }
  return std::nullopt;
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
  const std::span<const Point> moves = app.board.moves();
  app.notation_text = export_notation(moves);
  app.sgf_text = export_sgf(moves);
  app.portal_v1_text = export_portal_url(moves, PortalVersion::V1);
  app.portal_v2_text = export_portal_url(moves, PortalVersion::V2);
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
  NodeIndex node = *app.current_node;
  // A parent chain is never longer than the arena; anything longer is a corrupt loop.
  for (std::size_t steps = 0; node != kRootNode && steps < app.tree.node_count(); ++steps) {
    if (carries_move(app.tree, node)) app.board.take_back();
    const NodeIndex parent = app.tree.nodes[node].parent;
    if (parent == kNoNode) break;
    node = parent;
  }
  app.current_node = node;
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
  if (carries_move(app.tree, node)) app.board.take_back();
  app.current_node = parent;
}

bool redo_one(ViewerApp& app) {
  if (!app.board.redo().empty()) {
    const Point p = app.board.redo().back();
    app.board.replay();
    if (!app.db_mode && app.current_node) {
      if (auto child = app.tree.find_child(*app.current_node, p.x(), p.y())) app.current_node = *child;
    }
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
  // Each step either shortens the redo list or places a stone on an empty cell, so this
  // ends within 225 steps past the redo list.
  while (redo_one(app)) {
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
  app.board.play(x, y);
  const PositionKey key = canonical_key(app.board.moves());
  app.current_node = app.tree.add_child(parent, x, y, key);
  app.tree.clear_cache();
}

void request_delete(ViewerApp& app) {
  if (app.pending_delete || app.text_edit.text_edit_open) return;
  const std::optional<NodeIndex> node = shown_node(app);
  if (node && *node != kRootNode) app.pending_delete = *node;
}

void confirm_delete(ViewerApp& app) {
  const std::optional<NodeIndex> doomed = app.pending_delete;
  const std::optional<NodeIndex> shown = shown_node(app);
  if (doomed && *doomed != kRootNode && app.tree.contains(*doomed)) {
    const NodeIndex parent = app.tree.nodes[*doomed].parent;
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

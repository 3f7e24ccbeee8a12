#include "app/text_edits.h"

#include <optional>
#include <span>
#include <vector>

#include "app/search_commands.h"
#include "core/position_keys.h"
#include "core/text_codec.h"
#include "formats/line_text.h"

namespace morvane {

namespace {

// The id a node stores for a typed text: none for an empty text; nothing at all when the
// pool has no 16-bit id left for it. Every edit asks for its id first, so this is where a
// running search is let finish before the texts change under it.
std::optional<std::uint16_t> stored_text_id(ViewerApp& app, std::string_view utf8) {
  settle_search(app);
  if (utf8.empty()) return kNoText16;
  const TextId id = app.tree.text_pool.intern(encode_for_storage(utf8, app.settings.text_encoding));
  if (id >= kNoText16) return std::nullopt;
  return static_cast<std::uint16_t>(id);
}

template <class Visit>
void for_chain(const RecordTree& tree, NodeIndex head, Visit visit) {
  // Same-position links of a corrupt file can loop; no chain is longer than the arena.
  std::size_t seen = 0;
  for (NodeIndex n = head; n != kNoNode && seen < tree.node_count(); n = tree.nodes[n].same_position_next, ++seen) {
    visit(n);
  }
}

bool chain_contains(const RecordTree& tree, NodeIndex head, NodeIndex wanted) {
  bool found = false;
  for_chain(tree, head, [&](NodeIndex n) { found = found || n == wanted; });
  return found;
}

// The key of the board's position with one more stone of the side to move on (x, y).
PositionKey key_after_stone(const BoardPosition& board, int x, int y) {
  SymmetricKeys keys = position_keys(board.moves());
  add_stone(keys, x, y, board.side_to_move());
  return canonical(keys);
}

// Bytes in the UTF-8 sequence that starts with `lead`; a stray byte counts as one.
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  return 1;
}

}  // namespace

std::string shown_comment(const ViewerApp& app) {
  const std::optional<NodeIndex> node = shown_node(app);
  if (!node || !app.tree.contains(*node)) return {};
  return app.tree.text_pool.comment_text(app.tree.nodes[*node].texts, app.settings.text_encoding).value_or("");
}

bool edit_comment(ViewerApp& app, std::string_view utf8) {
  const std::optional<NodeIndex> node = shown_node(app);
  if (!node || !app.tree.contains(*node)) return false;
  const std::optional<std::uint16_t> id = stored_text_id(app, utf8);
  if (!id) return false;
  RecordTree& tree = app.tree;
  const auto set_comment = [&](NodeIndex n) {
    if (comment_half(tree.nodes[n].texts) != *id) app.unsaved_changes = true;
    tree.set_comment(n, *id);
  };
  const NodeIndex head = tree.position_index.find(tree.nodes[*node].key);
  // A node whose key was never computed (a move off the board) reads as key 0 but is no
  // member of the empty board's chain; its comment must not spill onto the root.
  if (head != kNoNode && chain_contains(tree, head, *node)) for_chain(tree, head, set_comment);
  set_comment(*node);
  tree.clear_cache();
  return true;
}

std::string cut_to_board_text_width(std::string_view utf8) {
  std::size_t width = 0;
  std::size_t end = 0;
  while (end < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[end]);
    const std::size_t w = lead < 0x80 ? 1 : 2;
    if (width + w > kBoardTextMaxWidth) break;
    width += w;
    end = std::min(utf8.size(), end + sequence_length(lead));
  }
  return std::string(utf8.substr(0, end));
}

std::string board_text_prefill(const ViewerApp& app, int x, int y) {
  // With a stone already there, the key would name no real position.
  if (!Point::on_board(x, y) || !app.board.is_empty(x, y)) return {};
  const RecordTree& tree = app.tree;
  const NodeIndex head = tree.position_index.find(key_after_stone(app.board, x, y));
  std::optional<std::string> text;
  for_chain(tree, head, [&](NodeIndex n) {
    if (!text) text = tree.text_pool.board_text(tree.nodes[n].texts, app.settings.text_encoding);
  });
  return text.value_or("");
}

void open_board_text_editor(ViewerApp& app, int x, int y) {
  TextEditState& edit = app.text_edit;
  edit.text_edit_open = true;
  edit.text_edit_point = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
  edit.text_edit_buffer = board_text_prefill(app, x, y);
}

bool apply_board_text(ViewerApp& app) {
  const int x = app.text_edit.text_edit_point.x;
  const int y = app.text_edit.text_edit_point.y;
  // A continuation on an occupied point would be a line no board can show.
  if (!Point::on_board(x, y) || !app.board.is_empty(x, y)) return false;
  const std::optional<std::uint16_t> id = stored_text_id(app, app.text_edit.text_edit_buffer);
  if (!id) return false;

  RecordTree& tree = app.tree;
  const PositionKey key = key_after_stone(app.board, x, y);
  std::optional<NodeIndex> target;
  if (const std::optional<NodeIndex> shown = shown_node(app); shown && tree.contains(*shown)) {
    target = tree.find_child(*shown, x, y);
    if (!target) {
      target = tree.add_child(*shown, x, y, key);
      app.unsaved_changes = true;
    }
  }
  const auto set_board_text = [&](NodeIndex n) {
    if (board_text_half(tree.nodes[n].texts) != *id) app.unsaved_changes = true;
    tree.set_board_text(n, *id);
  };
  for_chain(tree, tree.position_index.find(key), set_board_text);
  if (target) set_board_text(*target);
  tree.clear_cache();
  return true;
}

std::string& line_field_text(ViewerApp& app, LineField field) {
  switch (field) {
    case LineField::Notation: return app.notation_text;
    case LineField::Sgf: return app.sgf_text;
    case LineField::PortalV1: return app.portal_v1_text;
    case LineField::PortalV2: break;
  }
  return app.portal_v2_text;
}

void refresh_line_field(ViewerApp& app, LineField field) {
  const std::span<const Point> moves = app.board.moves();
  std::string& text = line_field_text(app, field);
  switch (field) {
    case LineField::Notation: text = export_notation(moves); return;
    case LineField::Sgf: text = export_sgf(moves); return;
    case LineField::PortalV1: text = export_portal_url(moves, PortalVersion::V1); return;
    case LineField::PortalV2: text = export_portal_url(moves, PortalVersion::V2); return;
  }
}

void replay_line_field(ViewerApp& app, LineField field) {
  const std::string& text = line_field_text(app, field);
  std::vector<Point> line;
  switch (field) {
    case LineField::Notation: line = parse_notation(text); break;
    case LineField::Sgf: line = parse_sgf(text); break;
    case LineField::PortalV1:
    case LineField::PortalV2: line = parse_portal_url(text); break;
  }
  replace_line(app, line);
}

}  // namespace morvane

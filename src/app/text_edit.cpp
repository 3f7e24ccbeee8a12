#include "app/text_edit.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "app/viewer_app.h"
#include "core/position_keys.h"
#include "core/text_codec.h"
#include "core/utf8.h"

namespace morvane {

namespace {

// The bytes stored for a typed text; empty (no text) for an empty one.
std::string stored_bytes(std::string_view utf8, TextEncoding encoding) {
  return utf8.empty() ? std::string() : encode_for_storage(utf8, encoding);
}

// Whether any of the change's nodes holds another text than it sets. The pool keeps each
// text once, so equal bytes are the same text.
bool changes_any(const RecordTree& tree, const SetTextChange& change) {
  for (const NodeIndex n : change.nodes) {
    const std::uint32_t texts = tree.nodes()[n].texts;
    const std::uint16_t id = change.board_text ? board_text_half(texts) : comment_half(texts);
    const bool has = id != kNoText16 && tree.text_pool().contains(id);
    if (has != !change.bytes.empty() || (has && tree.text_pool().raw_bytes(id) != change.bytes)) return true;
  }
  return false;
}

template <class Visit>
void for_chain(const RecordTree& tree, NodeIndex head, Visit visit) {
  // Same-position links of a corrupt file can loop; no chain is longer than the arena.
  std::size_t seen = 0;
  for (NodeIndex n = head; n != kNoNode && seen < tree.node_count(); n = tree.nodes()[n].same_position_next, ++seen) {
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

}  // namespace

void toggle_text_edit_mode(ViewerApp& app) { app.text_edit.mode = !app.text_edit.mode; }

namespace {

constexpr char kTitleSeparator = '\x08';

std::string stored_comment(const ViewerApp& app) {
  const std::optional<NodeIndex> node = shown_node(app);
  const RecordTree& tree = app.document.tree;
  if (!node || !tree.contains(*node)) return {};
  return tree.text_pool().comment_text(tree.nodes()[*node].texts, document_encoding(app)).value_or("");
}

// The typed text with its line breaks turned back into the stored text's separators.
std::string with_stored_separators(std::string typed, std::string_view stored) {
  std::string separators;
  for (char c : stored) {
    if (c == '\n' || c == kTitleSeparator) separators += c;
  }
  std::size_t next = 0;
  for (char& c : typed) {
    if (c != '\n') continue;
    if (next < separators.size()) c = separators[next];
    ++next;
  }
  return typed;
}

}  // namespace

std::string shown_comment(const ViewerApp& app) {
  std::string comment = stored_comment(app);
  std::replace(comment.begin(), comment.end(), kTitleSeparator, '\n');
  return comment;
}

bool edit_comment(ViewerApp& app, std::string_view typed) {
  const std::optional<NodeIndex> node = shown_node(app);
  if (!node || !app.document.tree.contains(*node)) return false;
  const std::string utf8 = with_stored_separators(std::string(typed), stored_comment(app));
  const RecordTree& tree = app.document.tree;
  std::vector<NodeIndex> nodes;
  const NodeIndex head = tree.position_index().find(tree.nodes()[*node].key);
  // A node whose key was never computed (a move off the board) reads as key 0 but is no
  // member of the empty board's chain; its comment must not spill onto the root.
  if (head != kNoNode && chain_contains(tree, head, *node)) for_chain(tree, head, [&](NodeIndex n) { nodes.push_back(n); });
  nodes.push_back(*node);
  SetTextChange change{false, stored_bytes(utf8, document_encoding(app)), std::move(nodes)};
  if (!changes_any(tree, change)) return true;
  // Keystrokes into the comment of one node are one step of Undo.
  const EditAction typing(app, *node);
  return change_tree(app, change);
}

std::string cut_to_board_text_width(std::string_view utf8) {
  std::size_t width = 0;
  std::size_t end = 0;
  while (end < utf8.size()) {
    // A malformed part counts as one wide character, as U+FFFD would.
    const Utf8Char c = utf8_char_at(utf8, end);
    const std::size_t w = c.code_point < 0x80 ? 1 : 2;
    if (width + w > kBoardTextMaxWidth) break;
    width += w;
    end += c.length;
  }
  return std::string(utf8.substr(0, end));
}

std::string board_text_prefill(const ViewerApp& app, int x, int y) {
  const BoardPosition& board = app.nav.board;
  // With a stone already there, the key would name no real position.
  if (!Point::on_board(x, y) || !board.is_empty(x, y)) return {};
  const RecordTree& tree = app.document.tree;
  const NodeIndex head = tree.position_index().find(key_after_stone(board, x, y));
  std::optional<std::string> text;
  for_chain(tree, head, [&](NodeIndex n) {
    if (!text) text = tree.text_pool().board_text(tree.nodes()[n].texts, document_encoding(app));
  });
  return text.value_or("");
}

void open_board_text_editor(ViewerApp& app, int x, int y) {
  TextEdit& edit = app.text_edit;
  edit.open = true;
  edit.point = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
  edit.buffer = board_text_prefill(app, x, y);
}

void close_board_text_editor(ViewerApp& app) { app.text_edit.open = false; }

// [SECTION] The notice beside the fields

namespace {

// The encoding a notice is about: none while the document would be written as a database,
// which holds any text, or every text fits.
std::optional<TextEncoding> limiting_encoding(const ViewerApp& app) {
  if (file_kind(document_file_type(app.document).kind).declares_encoding) return std::nullopt;
  return library_texts_encoding(app);
}

}  // namespace

std::string comment_unencodable(const ViewerApp& app) {
  const std::optional<TextEncoding> encoding = limiting_encoding(app);
  const std::optional<NodeIndex> node = shown_node(app);
  const RecordTree& tree = app.document.tree;
  if (!encoding || !node || !tree.contains(*node)) return {};
  const std::uint16_t id = comment_half(tree.nodes()[*node].texts);
  // A text the file came with is the file's own, written back as it is.
  if (id == kNoText16 || id < app.document.texts_from_file || !tree.text_pool().contains(id)) return {};
  const std::string_view stored = tree.text_pool().raw_bytes(id);
  if (!held_beyond_encoding(stored, *encoding)) return {};
  return unencodable_characters(decode_stored_text(stored, *encoding), *encoding);
}

std::string board_text_unencodable(const ViewerApp& app) {
  const std::optional<TextEncoding> encoding = limiting_encoding(app);
  if (!encoding) return {};
  return unencodable_characters(app.text_edit.buffer, *encoding);
}

bool take_unencodable_out_of_comment(ViewerApp& app) {
  const std::optional<TextEncoding> encoding = limiting_encoding(app);
  if (!encoding || comment_unencodable(app).empty()) return false;
  if (!edit_comment(app, without_unencodable(shown_comment(app), *encoding))) return false;
  report(app, taken_out_text(*encoding, 1, app.settings.ui_language), false);
  return true;
}

void take_unencodable_out_of_board_text(ViewerApp& app) {
  if (const std::optional<TextEncoding> encoding = limiting_encoding(app)) {
    app.text_edit.buffer = without_unencodable(app.text_edit.buffer, *encoding);
  }
}

bool apply_board_text(ViewerApp& app) {
  const int x = app.text_edit.point.x;
  const int y = app.text_edit.point.y;
  const BoardPosition& board = app.nav.board;
  // A continuation on an occupied point would be a line no board can show.
  if (!Point::on_board(x, y) || !board.is_empty(x, y)) return false;
  const std::optional<NodeIndex> shown = shown_node(app);
  const RecordTree& tree = app.document.tree;
  SetTextChange change{true, stored_bytes(app.text_edit.buffer, document_encoding(app)), {}};
  // A text the pool has no id left for is refused before a continuation is added for it.
  if (!change.bytes.empty() && tree.text_pool().size() >= kNoText16) return false;
  const PositionKey key = key_after_stone(board, x, y);
  // The move it may add and the text are one step of Undo.
  const EditAction one_step(app);
  std::optional<NodeIndex> target;
  if (shown && tree.contains(*shown)) {
    target = tree.find_child(*shown, x, y);
    if (!target) {
      target = static_cast<NodeIndex>(tree.node_count());
      if (!change_tree(app, AddMoveChange{*shown, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), key})) {
        return false;
      }
    }
  }
  for_chain(tree, tree.position_index().find(key), [&](NodeIndex n) { change.nodes.push_back(n); });
  if (target) change.nodes.push_back(*target);
  if (!changes_any(tree, change)) return true;
  return change_tree(app, change);
}

}  // namespace morvane

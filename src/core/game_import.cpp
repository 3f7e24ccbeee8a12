#include "core/game_import.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/position_keys.h"

namespace morvane {
namespace {

bool holds(std::string_view utf8, TextEncoding encoding) {
  return unencodable_characters(utf8, encoding).empty();
}

// Calls f(move, text) for every text a game puts on its moves.
template <class F>
void for_each_text(const Game& game, F&& f) {
  const std::size_t main_length = game.main_line_length();
  const std::size_t last = main_length - 1;
  for (const GameComment& c : game.comments) {
    if (main_length == 0 || c.move != last) f(c.move, c.text);
  }
  if (main_length == 0) return;
  const std::string text = last_move_text(game);
  if (!text.empty()) f(last, text);
}

// A pass is the one move without a point, however a file spelled it.
Move same_move(Move mv) { return mv.has_move() ? mv : Move::none(); }

class GameImporter {
 public:
  GameImporter(RecordTreeBuilder& tree, TextEncoding encoding) : tree_(tree), encoding_(encoding) {}

  void import(const Game& game) {
    here_.resize(game.moves.size());
    keys_.resize(game.moves.size());
    black_.resize(game.moves.size());
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
      const std::uint32_t parent = game.parent(i);
      const bool from_start = parent == kGameStart;
      const NodeIndex parent_node = from_start ? kRootNode : here_[parent];
      keys_[i] = from_start ? SymmetricKeys{} : keys_[parent];
      black_[i] = from_start || !black_[parent];
      const Move mv = same_move(game.moves[i]);
      if (mv.has_move()) add_stone(keys_[i], mv.x(), mv.y(), black_[i] ? Color::Black : Color::White);
      here_[i] = child_with(parent_node, mv, canonical(keys_[i]));
    }
    bool lost_text = false;
    for_each_text(game, [&](std::size_t move, std::string_view text) {
      if (!merge_comment(here_[move], encode_for_storage(text, encoding_))) lost_text = true;
    });
    ++counts_.games_added;
    if (lost_text) ++counts_.games_without_texts;
  }

  GameImportCounts counts() const { return counts_; }

 private:
  // The first child with the move, else a new one after the existing children.
  NodeIndex child_with(NodeIndex parent, Move mv, PositionKey key) {
    NodeIndex last = kNoNode;
    for (NodeIndex c = tree_.nodes()[parent].first_child; c != kNoNode; c = tree_.nodes()[c].next_sibling) {
      if (same_move(tree_.nodes()[c].mv) == mv) return c;
      last = c;
    }
    ++counts_.nodes_added;
    return append_child(parent, last, mv, key);
  }

  // The only place that writes the arena itself: a node after the last child, linked into
  // the position index as every added node is.
  NodeIndex append_child(NodeIndex parent, NodeIndex last_child, Move mv, PositionKey key) {
    RecordNode node;
    node.key = key;
    node.parent = parent;
    node.mv = mv;
    node.move_number = static_cast<std::uint8_t>(tree_.nodes()[parent].move_number + 1);
    const NodeIndex added = tree_.append_node(node);
    if (last_child == kNoNode) {
      tree_.nodes()[parent].first_child = added;
    } else {
      tree_.nodes()[last_child].next_sibling = added;
    }
    tree_.index_node(added);
    return added;
  }

  // False when the text did not fit the pool's limit (the node keeps what it had).
  bool merge_comment(NodeIndex node, const std::string& theirs) {
    const std::uint16_t ours = comment_half(tree_.nodes()[node].texts);
    const bool has_ours = ours != kNoText16 && tree_.text_pool().contains(ours);
    if (has_ours && tree_.text_pool().raw_bytes(ours) == theirs) return true;
    std::string joined;
    if (has_ours) {
      joined = std::string(tree_.text_pool().raw_bytes(ours));
      joined.push_back('\n');
    }
    joined += theirs;
    const std::optional<std::uint16_t> id = text_id(joined);
    if (!id) return false;
    tree_.set_comment(node, *id);
    return true;
  }

  // The pool's id of a text, added while the pool is below the limit; at the limit only a
  // text already there has one.
  std::optional<std::uint16_t> text_id(const std::string& bytes) {
    TextPool& pool = tree_.text_pool();
    if (pool.size() < kLibraryTextLimit) {
      const TextId id = pool.intern(bytes);
      if (id < kLibraryTextLimit) return static_cast<std::uint16_t>(id);
      return std::nullopt;
    }
    if (!full_pool_built_) {
      full_pool_built_ = true;
      for (TextId id = 0; id < kLibraryTextLimit && id < pool.size(); ++id) full_pool_.emplace(pool.raw_bytes(id), id);
    }
    const auto found = full_pool_.find(bytes);
    if (found == full_pool_.end()) return std::nullopt;
    return static_cast<std::uint16_t>(found->second);
  }

  RecordTreeBuilder& tree_;
  TextEncoding encoding_;
  GameImportCounts counts_;
  std::vector<NodeIndex> here_;     // per move of the game: its node in the tree
  std::vector<SymmetricKeys> keys_;  // per move: the position after it
  std::vector<bool> black_;          // per move: Black played it
  bool full_pool_built_ = false;
  std::unordered_map<std::string_view, TextId> full_pool_;  // the texts of a full pool
};

}  // namespace

std::optional<UnheldText> first_text_not_held(std::span<const Game> games, TextEncoding encoding) {
  if (encoding == TextEncoding::UTF8) return std::nullopt;
  for (std::size_t g = 0; g < games.size(); ++g) {
    std::optional<UnheldText> unheld;
    for_each_text(games[g], [&](std::size_t, std::string_view text) {
      if (!unheld && !holds(text, encoding)) unheld = UnheldText{g, std::string(text)};
    });
    if (unheld) return unheld;
  }
  return std::nullopt;
}

GameImportCounts import_games(RecordTree& tree, std::span<const Game> games, TextEncoding encoding) {
  RecordTreeBuilder builder(std::move(tree));
  // Room for every move to be new, at once: growing the arena and the position index by
  // doubling would copy them several times over.
  std::size_t moves = 0;
  for (const Game& game : games) moves += game.moves.size();
  builder.nodes().reserve(builder.nodes().size() + moves);
  builder.position_index().reserve(builder.position_index().size() + moves);
  GameImporter importer(builder, encoding);
  for (const Game& game : games) {
    if (!game.moves.empty()) importer.import(game);
  }
  tree = std::move(builder).finish();
  return importer.counts();
}

}  // namespace morvane

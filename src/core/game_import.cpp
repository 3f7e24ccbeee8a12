#include "core/game_import.h"

#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/flat_map.h"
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

// The tree as the import leaves it, seen through the change being planned: the tree's
// own nodes and texts as they are, the nodes and texts the change adds after them, and,
// for a node of the tree the change relinks or gives a text, the change's word on it.
class PlannedTree {
 public:
  explicit PlannedTree(const RecordTree& tree)
      : tree_(tree), node_count_(tree.node_count()), text_count_(tree.text_pool().size()) {}

  NodeIndex first_child(NodeIndex n) const { return own(n) ? relinked_or_own(n).first_child : added(n).first_child; }
  NodeIndex next_sibling(NodeIndex n) const {
    return own(n) ? relinked_or_own(n).next_sibling : added(n).next_sibling;
  }
  std::uint32_t texts(NodeIndex n) const { return own(n) ? relinked_or_own(n).texts : added(n).texts; }
  Move mv(NodeIndex n) const { return own(n) ? tree_.nodes()[n].mv : added(n).mv; }
  std::uint8_t move_number(NodeIndex n) const { return own(n) ? tree_.nodes()[n].move_number : added(n).move_number; }

  std::size_t node_count() const { return node_count_ + nodes_.size(); }
  std::size_t text_count() const { return text_count_ + texts_.size(); }

  NodeIndex append(const RecordNode& node) {
    nodes_.push_back(node);
    return static_cast<NodeIndex>(node_count() - 1);
  }
  void set_first_child(NodeIndex n, NodeIndex child) {
    if (own(n)) {
      relinked(n).first_child = child;
    } else {
      added(n).first_child = child;
    }
  }
  void set_next_sibling(NodeIndex n, NodeIndex sibling) {
    if (own(n)) {
      relinked(n).next_sibling = sibling;
    } else {
      added(n).next_sibling = sibling;
    }
  }
  void set_comment(NodeIndex n, std::uint16_t id) {
    std::uint32_t& texts = own(n) ? relinked(n).texts : added(n).texts;
    texts = (texts & 0xFFFF0000u) | id;
  }

  bool has_text(std::uint16_t id) const { return id < text_count(); }
  std::string_view text_bytes(std::uint16_t id) const {
    return id < text_count_ ? tree_.text_pool().raw_bytes(id) : std::string_view(texts_[id - text_count_]);
  }
  // The id the text has, in the tree or among those added.
  std::optional<TextId> find_text(std::string_view bytes) const {
    if (const std::optional<TextId> id = tree_.text_pool().find(bytes)) return id;
    const auto found = added_text_ids_.find(bytes);
    if (found == added_text_ids_.end()) return std::nullopt;
    return found->second;
  }
  TextId add_text(std::string bytes) {
    const auto id = static_cast<TextId>(text_count());
    texts_.push_back(std::move(bytes));
    added_text_ids_.emplace(texts_.back(), id);
    return id;
  }

  MergeChange change() && {
    MergeChange change;
    change.added_nodes = std::move(nodes_);
    change.added_texts.reserve(texts_.size());
    for (std::string& text : texts_) change.added_texts.push_back(std::move(text));
    change.relinked = std::move(relinked_);
    return change;
  }

  void reserve(std::size_t moves) { nodes_.reserve(moves); }

 private:
  bool own(NodeIndex n) const { return n < node_count_; }
  RecordNode& added(NodeIndex n) { return nodes_[n - node_count_]; }
  const RecordNode& added(NodeIndex n) const { return nodes_[n - node_count_]; }

  // What the change says of a node of the tree it touches, else the tree's node.
  struct Links {
    NodeIndex first_child;
    NodeIndex next_sibling;
    std::uint32_t texts;
  };
  Links relinked_or_own(NodeIndex n) const {
    if (const std::uint32_t* at = relinked_at_.find(n)) {
      const MergeChange::Relinked& r = relinked_[*at];
      return {r.first_child, r.next_sibling, r.texts};
    }
    const RecordNode& node = tree_.nodes()[n];
    return {node.first_child, node.next_sibling, node.texts};
  }
  MergeChange::Relinked& relinked(NodeIndex n) {
    if (const std::uint32_t* at = relinked_at_.find(n)) return relinked_[*at];
    const RecordNode& node = tree_.nodes()[n];
    relinked_at_[n] = static_cast<std::uint32_t>(relinked_.size());
    relinked_.push_back({n, node.first_child, node.next_sibling, node.texts, node.flags});
    return relinked_.back();
  }

  const RecordTree& tree_;
  const std::size_t node_count_;
  const std::size_t text_count_;
  std::vector<RecordNode> nodes_;
  // A deque keeps every text where it was, so the views of the map stay good.
  std::deque<std::string> texts_;
  std::unordered_map<std::string_view, TextId> added_text_ids_;
  std::vector<MergeChange::Relinked> relinked_;
  FlatMap<NodeIndex, std::uint32_t> relinked_at_;  // a node of the tree: its entry in relinked_
};

class GameImporter {
 public:
  GameImporter(PlannedTree& tree, TextEncoding encoding) : tree_(tree), encoding_(encoding) {}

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
      here_[i] = child_with(parent_node, mv, keys_[i]);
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
  NodeIndex child_with(NodeIndex parent, Move mv, const SymmetricKeys& keys) {
    NodeIndex last = kNoNode;
    for (NodeIndex c = tree_.first_child(parent); c != kNoNode; c = tree_.next_sibling(c)) {
      if (same_move(tree_.mv(c)) == mv) return c;
      last = c;
    }
    ++counts_.nodes_added;
    return append_child(parent, last, mv, canonical(keys));
  }

  // A node after the last child; applying the change links it into the position index as
  // every added node is.
  NodeIndex append_child(NodeIndex parent, NodeIndex last_child, Move mv, PositionKey key) {
    RecordNode node;
    node.key = key;
    node.parent = parent;
    node.mv = mv;
    node.move_number = static_cast<std::uint8_t>(tree_.move_number(parent) + 1);
    const NodeIndex added = tree_.append(node);
    if (last_child == kNoNode) {
      tree_.set_first_child(parent, added);
    } else {
      tree_.set_next_sibling(last_child, added);
    }
    return added;
  }

  // False when the text did not fit the pool's limit (the node keeps what it had).
  bool merge_comment(NodeIndex node, const std::string& theirs) {
    const std::uint16_t ours = comment_half(tree_.texts(node));
    const bool has_ours = ours != kNoText16 && tree_.has_text(ours);
    if (has_ours && tree_.text_bytes(ours) == theirs) return true;
    std::string joined;
    if (has_ours) {
      joined = std::string(tree_.text_bytes(ours));
      joined.push_back('\n');
    }
    joined += theirs;
    const std::optional<std::uint16_t> id = text_id(std::move(joined));
    if (!id) return false;
    tree_.set_comment(node, *id);
    return true;
  }

  // The pool's id of a text, added while the pool is below the limit; at the limit only a
  // text already there has one.
  std::optional<std::uint16_t> text_id(std::string bytes) {
    const std::optional<TextId> known = tree_.find_text(bytes);
    if (known && *known < kLibraryTextLimit) return static_cast<std::uint16_t>(*known);
    if (known || tree_.text_count() >= kLibraryTextLimit) return std::nullopt;
    return static_cast<std::uint16_t>(tree_.add_text(std::move(bytes)));
  }

  PlannedTree& tree_;
  TextEncoding encoding_;
  GameImportCounts counts_;
  std::vector<NodeIndex> here_;     // per move of the game: its node in the tree
  std::vector<SymmetricKeys> keys_;  // per move: the position after it
  std::vector<bool> black_;          // per move: Black played it
};

// Games between two words to the progress: a cancel shows within a few milliseconds.
constexpr std::size_t kGamesPerStep = 2048;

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

std::optional<GameImportPlan> plan_game_import(const RecordTree& tree, std::span<const Game> games,
                                               TextEncoding encoding, const WorkProgress& progress) {
  if (tree.node_count() == 0) return std::nullopt;
  PlannedTree planned(tree);
  // Room for every move to be new, at once: growing by doubling would copy the nodes
  // several times over.
  std::size_t moves = 0;
  for (const Game& game : games) moves += game.moves.size();
  if (tree.node_count() + moves >= kNoNode) return std::nullopt;
  planned.reserve(moves);
  GameImporter importer(planned, encoding);
  for (std::size_t g = 0; g < games.size(); ++g) {
    if (g % kGamesPerStep == 0) {
      if (progress.stop_asked()) return std::nullopt;
      progress.report(static_cast<double>(g) / static_cast<double>(games.size()));
    }
    if (!games[g].moves.empty()) importer.import(games[g]);
  }
  progress.report(1.0);
  return GameImportPlan{std::move(planned).change(), importer.counts()};
}

GameImportCounts import_games(RecordTree& tree, std::span<const Game> games, TextEncoding encoding) {
  std::optional<GameImportPlan> plan = plan_game_import(tree, games, encoding);
  if (!plan) return {};
  // The tree the change was worked out from: it applies.
  (void)apply_tree_change(tree, TreeChange(std::move(plan->change)));
  return plan->counts;
}

}  // namespace morvane

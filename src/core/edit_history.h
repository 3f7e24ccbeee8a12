// EditHistory: the steps Undo takes back and Redo makes again, for one record tree.
//
// A step is what one action of the user changed (a move played, a deletion, a pasted line
// of five new moves, an engine's verdict of several moves and labels, a run of typing in
// one comment): the changes as they were made, in order, the RestoreChange that gives back
// the tree as it was before the first of them (tree_change.h), and where the board stood
// before and after. Undo applies the restore; Redo makes the changes again, which apply as
// they first did, since the restore gave back the arena's and the pool's sizes too. Both
// are changes of the tree like any other, and every change is noted here with its mark,
// the one the journal keeps beside it, so that replaying a journal builds the same history.
//
// Nothing is forgotten within a run, however deep; a new step after an Undo drops the
// steps undone, as everywhere. Each state of the tree the history can reach has an id, so
// that whether the tree is as it was saved is a comparison, back and forth alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/point.h"
#include "core/position_index.h"
#include "core/tree_change.h"

namespace morvane {

// A change's place among the steps.
enum class EditMark : std::uint8_t {
  Begins = 0,     // the first change of a new step
  Continues = 1,  // another change of the step made last
  Undoes = 2,     // the restore of the step made last, which it takes back
  Redoes = 3,     // a change of the step undone last, made again (the first takes the step back)
};

// Where the board stood: the stones in the order played and, when the board walks the
// tree's links, the node it showed.
struct BoardAt {
  std::vector<Point> moves;
  NodeIndex node = kNoNode;
  friend bool operator==(const BoardAt&, const BoardAt&) = default;
};

struct EditStep {
  std::uint64_t id = 0;             // names the state the step leaves
  std::vector<TreeChange> changes;  // in the order made
  RestoreChange restore;            // the tree before the first of them
  BoardAt before;                   // the board before the step, and after it
  BoardAt after;
};

class EditHistory {
 public:
  // [SECTION] Actions
  // While an action is open every change it makes belongs to one step; actions nest, and
  // the outermost makes the step. An action of typing names the text it types in: when
  // the step made last was typed into the same text, the new changes join it, so a run of
  // keystrokes is one step.
  // `board` is where the board stands as the action begins: the step it makes is undone
  // to there, wherever the board went on the way to its first change.
  void begin_action(BoardAt board, std::optional<std::uint64_t> typing = std::nullopt);
  void end_action();
  // The mark of the change the user makes next: Begins or Continues.
  EditMark next_mark() const;
  // Where the board stood before the change the user makes next, standing at `now`.
  BoardAt board_before_next(BoardAt now) const;

  // [SECTION] Noting the changes
  // Every change made to the tree, after it applied, with the restore that takes it back
  // (none for a restore), its mark and the board before and after it.
  void note(TreeChange change, std::optional<RestoreChange> restore, EditMark mark, BoardAt before, BoardAt after);

  // The step Undo takes back next and the one Redo makes again next; none when there is none.
  const EditStep* to_undo() const { return done_.empty() ? nullptr : &done_.back(); }
  const EditStep* to_redo() const { return undone_.empty() ? nullptr : &undone_.back(); }

  // [SECTION] The saved state
  // The tree is now as its file is (it was saved); a run of typing ends here.
  void mark_saved();
  bool at_saved() const { return state_id() == saved_id_; }

 private:
  std::uint64_t state_id() const { return done_.empty() ? base_id_ : done_.back().id; }
  void begin_step(TreeChange change, RestoreChange restore, BoardAt before, BoardAt after);

  std::vector<EditStep> done_;    // oldest first
  std::vector<EditStep> undone_;  // the one undone last at the back
  std::uint64_t next_id_ = 1;
  std::uint64_t base_id_ = 0;     // the state below the oldest step done: at first the file's
  std::uint64_t saved_id_ = 0;
  int open_actions_ = 0;
  bool action_made_step_ = false;
  std::optional<std::uint64_t> action_typing_;  // what the open action types in
  BoardAt action_board_;                        // where the board stood as it began
  std::optional<std::uint64_t> last_typing_;    // what the step made last was typed in
  std::size_t redo_left_ = 0;     // changes of the step being made again still to come
};

}  // namespace morvane

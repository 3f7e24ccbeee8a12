#include "core/edit_history.h"

#include <utility>

namespace morvane {

void EditHistory::begin_action(BoardAt board, std::optional<std::uint64_t> typing) {
  if (open_actions_++ > 0) return;
  action_made_step_ = false;
  action_typing_ = typing;
  action_board_ = std::move(board);
}

void EditHistory::end_action() {
  // A record replaced while the action was open left a new history behind.
  if (open_actions_ == 0) return;
  --open_actions_;
}

EditMark EditHistory::next_mark() const {
  if (open_actions_ > 0 && action_made_step_) return EditMark::Continues;
  const bool same_typing = open_actions_ > 0 && action_typing_ && action_typing_ == last_typing_;
  return same_typing && !done_.empty() ? EditMark::Continues : EditMark::Begins;
}

BoardAt EditHistory::board_before_next(BoardAt now) const { return open_actions_ > 0 ? action_board_ : now; }

void EditHistory::begin_step(TreeChange change, RestoreChange restore, BoardAt before, BoardAt after) {
  undone_.clear();
  redo_left_ = 0;
  EditStep step{next_id_++, {}, std::move(restore), std::move(before), std::move(after)};
  step.changes.push_back(std::move(change));
  done_.push_back(std::move(step));
  if (open_actions_ > 0) action_made_step_ = true;
  last_typing_ = open_actions_ > 0 ? action_typing_ : std::nullopt;
}

void EditHistory::note(TreeChange change, std::optional<RestoreChange> restore, EditMark mark, BoardAt before,
                       BoardAt after) {
  switch (mark) {
    case EditMark::Begins: break;
    case EditMark::Continues:
      if (done_.empty() || !restore) break;
      {
        EditStep& step = done_.back();
        step.changes.push_back(std::move(change));
        fold_restore(step.restore, *restore);
        step.after = std::move(after);
        // The step leaves another state now, which no save has seen.
        step.id = next_id_++;
        if (open_actions_ > 0) action_made_step_ = true;
      }
      return;
    case EditMark::Undoes:
      last_typing_.reset();
      redo_left_ = 0;
      if (done_.empty()) {
        // Undone past the start of what is known (a journal begun after a save): a state
        // the history can't name again.
        base_id_ = next_id_++;
      } else {
        undone_.push_back(std::move(done_.back()));
        done_.pop_back();
      }
      return;
    case EditMark::Redoes:
      last_typing_.reset();
      if (redo_left_ > 0) {
        --redo_left_;
        return;
      }
      if (undone_.empty()) break;
      done_.push_back(std::move(undone_.back()));
      undone_.pop_back();
      redo_left_ = done_.back().changes.size() - 1;
      return;
  }
  // A new step; also what a mark that finds nothing to continue, or to make again, makes.
  if (restore) {
    begin_step(std::move(change), std::move(*restore), std::move(before), std::move(after));
    return;
  }
  // A restore no step asked for (only a damaged journal holds one): the steps known no
  // longer lead to the tree's states, and the tree is in one no save has seen.
  done_.clear();
  undone_.clear();
  redo_left_ = 0;
  base_id_ = next_id_++;
}

void EditHistory::mark_saved() {
  saved_id_ = state_id();
  last_typing_.reset();
}

}  // namespace morvane

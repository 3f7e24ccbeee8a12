// Navigation: which node the board shows, the board itself, and the commands that walk
// and grow the tree from it.
//
// Two modes, chosen by how the records of the last file loaded hang together (its kind's
// RecordShape, formats/file_kinds.h; Document::kind):
//  - tree mode: `current_node` names the node the board shows, and the commands move the
//    board and `current_node` together along the tree's links;
//  - database mode: the tree is only a store of positions; the commands move the board
//    alone, and the node it stands for is looked up by position (shown_node).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/board_position.h"
#include "core/point.h"
#include "core/record_tree.h"

namespace morvane {

class ViewerApp;

struct Navigation {
  std::optional<NodeIndex> current_node = kRootNode;  // consulted in tree mode only
  BoardPosition board;
  // Tree mode: for each node, the child the board last stood on below it, so that stepping
  // forward returns along the line the user came from.
  std::unordered_map<NodeIndex, NodeIndex> last_child;
};

// Asked before a move and everything below it goes (questions.h): the node it was asked for,
// wherever the board stands when the answer comes, and the move that reached it on the
// board as it stood (none for a move that placed no stone).
struct DeleteQuestion {
  NodeIndex node = kNoNode;
  std::optional<Point> move;
};

// A new tree: back to its root and an empty board.
void reset_navigation(Navigation& nav);

// The node the board stands for: `current_node` in tree mode; in database mode the
// stored node of the board's position (one with a text preferred), or none.
std::optional<NodeIndex> shown_node(const ViewerApp& app);

void undo_all(ViewerApp& app);   // "|<"
void undo_one(ViewerApp& app);   // "<", secondary click
bool redo_one(ViewerApp& app);   // ">"; whether anything moved
void redo_all(ViewerApp& app);   // ">|"
// The keyboard's walk. Forward goes to the child last visited from the shown node, else
// its first child (database mode: the stone taken back last, else the first stored
// continuation); a sibling step moves to the previous (-1) or next (+1) continuation of
// the parent; the end is reached by stepping forward until nothing follows. Each returns
// whether the board moved.
bool step_forward(ViewerApp& app);
bool step_to_sibling(ViewerApp& app, int direction);
void walk_to_end(ViewerApp& app);
void step_back_by(ViewerApp& app, int steps);
void step_forward_by(ViewerApp& app, int steps);

// Follows the continuation with that move, or adds one (tree mode); database mode only
// places the stone. A move added where the tree holds its position already (a
// transposition, a mirror image) says so in the status line, with a line that reaches it.
void play_move(ViewerApp& app, int x, int y);
// Plays the points in turn as far as the tree holds them, adding nothing: in tree mode
// up to the first that is no child of the node reached, in database mode (where the board
// moves alone) all of them; a point that holds a stone ends it either way. Returns how
// many were played.
std::size_t follow_line(ViewerApp& app, std::span<const Point> points);

// Asks to delete the shown node with everything below it; never the root, and not while
// a deletion is asked already or the board-text window is open. The answers take the
// first deletion waiting.
void request_delete(ViewerApp& app);
void confirm_delete(ViewerApp& app);
void cancel_delete(ViewerApp& app);
// "Delete h9 and the 12 moves below it?"
std::string delete_question_text(ViewerApp& app, const DeleteQuestion& question);

// Back to the start, then each point played in order (an edited or pasted line).
void replace_line(ViewerApp& app, std::span<const Point> points);
void replace_line(ViewerApp& app, std::span<const std::pair<int, int>> points);

// Shows the node on the board: in tree mode its line is replayed from the root and it
// becomes the current node; in database mode the board takes its line's stones, in the
// orientation the tree stores. False (nothing changes) for a node that does not hang
// from the root.
bool show_node(ViewerApp& app, NodeIndex node);

// Puts the board back as it was: these stones, standing for `node` in tree mode (a node
// that does not hang from the root leaves the board at the root).
void show_board_as_it_was(ViewerApp& app, std::span<const Point> moves, NodeIndex node);

}  // namespace morvane

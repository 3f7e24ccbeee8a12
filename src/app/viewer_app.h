// ViewerApp: everything the program knows between frames, and the commands that walk
// and edit the record tree.
//
// Two modes, chosen by the last file loaded:
//  - tree mode: `current_node` names the node the board shows, and the commands move the
//    board and `current_node` together along the tree's links;
//  - database mode (`db_mode`): the tree is only a store of positions; the commands move
//    the board alone, and the node it stands for is looked up by position (shown_node).
//
// The tree is always present: at start it holds only the root, whose position (the empty
// board, key 0) is in the index. Its `subtree_count_cache` is the memo of node counts
// below branches, emptied by every change of the tree.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/export_state.h"
#include "app/options.h"
#include "app/search_state.h"
#include "app/settings.h"
#include "core/board_position.h"
#include "core/point.h"
#include "core/record_tree.h"
#include "formats/record_file.h"
#include "core/tree_merge.h"

namespace morvane {

// Kept for the run, never saved.
struct GifSettings {
  std::uint64_t gif_first_move = 1;
  std::uint64_t gif_last_move = 225;
  std::uint64_t gif_number_from_move = 1;
  std::uint64_t gif_first_number = 1;
  float gif_interval = 1.0f;    // seconds
  float gif_first_hold = 2.0f;  // seconds
  float gif_last_hold = 5.0f;   // seconds
};

// A point as two bytes: x the column from the left, y the row from the top.
struct BoardCoord {
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  friend bool operator==(const BoardCoord&, const BoardCoord&) = default;
};

// The board-text window and the toolbar's text edit mode.
struct TextEditState {
  bool text_edit_open = false;
  BoardCoord text_edit_point;
  std::string text_edit_buffer;
  bool text_edit_mode = false;
};

// Asked before unsaved edits would be lost; what waits for the answer.
struct UnsavedQuestion {
  std::optional<std::filesystem::path> then_open;  // none: the window closes
};

class ViewerApp {
 public:
  ViewerApp();
  explicit ViewerApp(SettingsData settings);

  std::optional<NodeIndex> current_node = kRootNode;  // consulted in tree mode only
  std::optional<NodeIndex> pending_delete;            // while set, the confirmation is shown
  std::optional<double> load_time;                    // seconds of the last successful load
  BoardPosition board;

  // The current line as the record panel shows and edits it.
  std::string notation_text;
  std::string sgf_text;
  std::string portal_v1_text;
  std::string portal_v2_text;

  SettingsData settings;
  Options options;
  TextEditState text_edit;
  std::vector<CapturedImage> gif_frames;
  RecordTree tree;
  std::optional<std::string> file_name;
  std::optional<std::filesystem::path> file_path;
  DatabaseForm file_form = DatabaseForm::Plain;  // as file_path was loaded or last saved; Save keeps it
  ExportState export_state;
  GifSettings gif_settings;
  bool db_mode = false;  // set only by a load
  bool unsaved_changes = false;  // the tree differs from the file last loaded or saved
  std::optional<UnsavedQuestion> unsaved_question;  // while set, the question is shown
  bool close_confirmed = false;                     // the window may close now
  std::optional<TextEncoding> texts_encoding;       // what the loaded texts look like
  std::optional<std::string> refused_drop;          // a dropped file that is no record file
  bool gif_settings_open = false;
  bool about_open = false;
  SearchState search;  // after the tree: a running search reads it until destroyed
  std::optional<MergeCounts> last_merge;  // what the last "Add library" added, for the status line
};

// The tree a fresh app starts with: only the root, with room reserved for texts.
RecordTree start_tree();

// All four line texts written afresh from the board's line (the panel does this per
// field, skipping the one being typed in).
void refresh_line_texts(ViewerApp& app);

// [SECTION] Commands

// The node the board stands for: `current_node` in tree mode; in database mode the
// stored node of the board's position (one with a text preferred), or none.
std::optional<NodeIndex> shown_node(const ViewerApp& app);

void undo_all(ViewerApp& app);   // "|<"
void undo_one(ViewerApp& app);   // "<", secondary click
bool redo_one(ViewerApp& app);   // ">"; whether anything moved
void redo_all(ViewerApp& app);   // ">|"
// Follows the continuation with that move, or adds one (tree mode); database mode only
// places the stone.
void play_move(ViewerApp& app, int x, int y);

// Asks to delete the shown node with everything below it; never the root, and not while
// a deletion is pending or the board-text window is open.
void request_delete(ViewerApp& app);
void confirm_delete(ViewerApp& app);
void cancel_delete(ViewerApp& app);

// Back to the start, then each point played in order (an edited or pasted line).
void replace_line(ViewerApp& app, std::span<const Point> points);
void replace_line(ViewerApp& app, std::span<const std::pair<int, int>> points);

}  // namespace morvane

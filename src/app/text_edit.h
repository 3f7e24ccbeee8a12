// Editing the texts a position carries: its comment (record panel) and the board text of
// a continuation (board-text window, and the toolbar's text edit mode that opens it on a
// click).
//
// Both belong to the position rather than to one node: an edit reaches every node of the
// same position, so transpositions show the same texts. Ids are 16 bits with 0xFFFF for
// none; once the pool has no id left, an edit changes nothing rather than storing an id
// that would name no text.
//
// A typed text is stored in the document's encoding, or, holding a character that the
// encoding cannot hold, as it was typed (document.h, "Characters the encoding cannot
// hold"): the field keeps the user's text, and a notice beside it says so at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

class ViewerApp;

// A point as two bytes: x the column from the left, y the row from the top.
struct BoardCoord {
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  friend bool operator==(const BoardCoord&, const BoardCoord&) = default;
};

struct TextEdit {
  bool open = false;   // the board-text window is shown
  BoardCoord point;    // the point it edits
  std::string buffer;  // the text being typed there
  bool mode = false;   // the toolbar's text edit mode: a click on the board opens the window
};

void toggle_text_edit_mode(ViewerApp& app);

// The comment of the shown node, decoded; empty when there is none. Libraries separate a
// comment's title from its body with the byte 0x08, which is shown as a line break.
std::string shown_comment(const ViewerApp& app);

// Stores the typed comment (UTF-8, as shown_comment gave it) on the shown node's position;
// empty text removes it. The typed text's line breaks take, in order, the separators of
// the comment stored before (0x08 or a line break), so that an unchanged comment keeps its
// bytes. False when nothing was stored (no shown node, or no text id left).
bool edit_comment(ViewerApp& app, std::string_view utf8);

// A board text's width counts 1 for each character below U+0080 and 2 for any other.
inline constexpr std::size_t kBoardTextMaxWidth = 4;
// The longest prefix of width at most kBoardTextMaxWidth, cut between characters.
std::string cut_to_board_text_width(std::string_view utf8);

// The board text of the position one stone on (x, y) reaches, from its newest node that
// has one; empty on an occupied point or a position the tree does not hold.
std::string board_text_prefill(const ViewerApp& app, int x, int y);
// Opens the board-text window on (x, y) with the point's current text.
void open_board_text_editor(ViewerApp& app, int x, int y);

// Stores the window's text as the board text of the position reached by a stone on its
// point, adding that continuation when the shown node lacks it. On a point that holds a
// stone nothing changes. False when nothing was stored (no text id left).
bool apply_board_text(ViewerApp& app);
void close_board_text_editor(ViewerApp& app);

// [SECTION] The notice beside the fields
// What the notice beside the comment field and the board-text window's field names: the
// characters of the text there that a library written from the document can't hold, while
// the document is a library's and the user has not chosen UTF-8; empty otherwise.
std::string comment_unencodable(const ViewerApp& app);
std::string board_text_unencodable(const ViewerApp& app);

// "Take them out": out of the shown comment (stored at once, as every keystroke is; the
// status line says so), or out of the board-text window's text before it is applied.
bool take_unencodable_out_of_comment(ViewerApp& app);
void take_unencodable_out_of_board_text(ViewerApp& app);

}  // namespace morvane

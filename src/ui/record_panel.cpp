#include "ui/record_panel.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "app/file_work.h"
#include "app/text_edit.h"
#include "ui/windows.h"

namespace morvane {

namespace {

constexpr float kTopSpace = 8.0f;
constexpr float kCommentHeight = 150.0f;
const ImVec2 kFieldMargins(4.0f, 2.0f);

struct LineSection {
  LineField field;
  Text heading;
  int rows;
  const char* id;
};

constexpr std::array<LineSection, 4> kLineSections{{
    {LineField::Notation, Text::RecordNotation, 2, "##notation"},
    {LineField::Sgf, Text::RecordSgf, 3, "##sgf"},
    {LineField::PortalV1, Text::RecordPortalV1, 2, "##portal_v1"},
    {LineField::PortalV2, Text::RecordPortalV2, 2, "##portal_v2"},
}};

// ImGui edits an active field in a copy of its own and ignores the text it is handed. The
// comment field must show what the tree holds, also when that changed under the caret (a
// move made while typing, or a keystroke with no node to store it in), so the copy
// follows the tree.
void follow_stored_text(ImGuiID id, std::string_view stored) {
  if (ImGui::GetActiveID() != id) return;
  ImGuiInputTextState* state = ImGui::GetInputTextState(id);
  if (state == nullptr) return;
  ImVector<ImWchar> wide;
  wide.resize(static_cast<int>(stored.size()) + 1);
  const int length = ImTextStrFromUtf8(wide.Data, wide.Size, stored.data(), stored.data() + stored.size());
  if (length == state->CurLenW && std::equal(wide.Data, wide.Data + length, state->TextW.Data)) return;
  state->TextW.swap(wide);
  state->CurLenW = length;
  state->TextA.resize(static_cast<int>(stored.size()) + 1);
  std::copy(stored.begin(), stored.end(), state->TextA.Data);
  state->TextA[static_cast<int>(stored.size())] = '\0';
  state->TextAIsValid = true;
  state->CurLenA = static_cast<int>(stored.size());
  state->CursorClamp();
  // Undo steps name places in the old text; replaying one on the new text would write
  // past its end.
  ImStb::StbUndoState& undo = state->Stb.undostate;
  undo.undo_point = 0;
  undo.undo_char_point = 0;
  undo.redo_point = STB_TEXTEDIT_UNDOSTATECOUNT;
  undo.redo_char_point = STB_TEXTEDIT_UNDOCHARCOUNT;
}

// ImGui's text field does not wrap lines, so the comment is shown as wrapped text in a
// framed box of the field's size; a click there hands it to the field, which takes the
// keyboard in the next frame and gives way to the box again when the user leaves it.
bool comment_view(const std::string& comment, ImVec2 size, UiContext& ui) {
  ImGui::PushStyleColor(ImGuiCol_ChildBg, ImGui::GetStyleColorVec4(ImGuiCol_FrameBg));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImGui::GetStyle().FramePadding);  // where the field puts its text
  ImGui::BeginChild("##comment_view", size, false, ImGuiWindowFlags_AlwaysUseWindowPadding);
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(ui.fonts.text(comment));
  ImGui::PopTextWrapPos();
  const bool clicked = ImGui::IsWindowHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left);
  ImGui::EndChild();
  ImGui::PopStyleVar();
  ImGui::PopStyleColor();
  return clicked;
}

// Each keystroke is stored at once: there is no comment held outside the tree.
void comment_field(ViewerApp& app, UiContext& ui, float height) {
  std::string comment = shown_comment(app);
  ui.fonts.note(comment);
  const ImGuiID id = ImGui::GetID("##comment");
  const ImVec2 size(-FLT_MIN, height);
  // A focus request lands in the frame after the one that makes it, so the field stays
  // for a few frames after the click to be there when it does.
  int* handing_over = ImGui::GetStateStorage()->GetIntRef(ImGui::GetID("##comment_handover"), 0);
  if (ImGui::GetActiveID() == id) *handing_over = 0;
  // File work under way takes no edits: the comment is shown, not edited, until it ends.
  const bool working = file_work_running(app);
  if (working || (ImGui::GetActiveID() != id && *handing_over == 0)) {
    if (comment_view(comment, size, ui) && !working) *handing_over = 3;
    name_control("##comment", ui);
    return;
  }
  if (*handing_over > 0) {
    ImGui::SetKeyboardFocusHere();
    --*handing_over;
  }
  follow_stored_text(id, comment);
  const bool edited = ImGui::InputTextMultiline("##comment", &comment, size);
  name_control("##comment", ui);
  if (edited) edit_comment(app, comment);
}

// Characters the library's encoding can't hold, in the comment: told at once, under it.
void comment_notice(ViewerApp& app, const Texts& text, UiContext& ui) {
  const std::string characters = comment_unencodable(app);
  if (characters.empty()) return;
  const std::vector<Answer> choices{
      {text(Text::UnencodableKeepUtf8), "comment_keep_utf8", AnswerKey::None, [&app] { keep_texts_in_utf8(app); }},
      {text(Text::UnencodableSaveDatabase), "comment_save_database", AnswerKey::None,
       [&app, &ui] { save_as_database_with_dialog(app, ui); }},
      {text(Text::UnencodableTakeOut), "comment_take_out", AnswerKey::None,
       [&app] { take_unencodable_out_of_comment(app); }},
  };
  notice_beside_field(unencodable_notice_words(app, characters), choices, ui);
}

// The field the user is typing in keeps the user's text; the others follow the board.

// Whether the field's edit in this frame was a paste, as ImGui's own keys for it tell.
bool pasted_now() {
  const ImGuiIO& io = ImGui::GetIO();
  const bool ctrl_v = io.KeyCtrl && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_V));
  const bool shift_insert = io.KeyShift && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Insert));
  return ImGui::IsItemEdited() && (ctrl_v || shift_insert);
}

// Enter without Ctrl as the window system reported it: a press and release between two
// frames never reaches the field.
bool enter_reported(const UiContext& ui) {
  const int enter = ImGui::GetKeyIndex(ImGuiKey_Enter);
  return std::any_of(ui.keys.presses.begin(), ui.keys.presses.end(),
                     [&](const KeyPress& press) { return press.key == enter && !press.ctrl; });
}

// The field the user is typing in keeps the user's text; the others follow the board. A
// typed line applies on Enter (Ctrl+Enter breaks the line) or when the field is left, a
// pasted one at once; Escape gives the field back its line.
void line_section(ViewerApp& app, const Texts& text, UiContext& ui, const LineSection& section) {
  std::string& field = line_field_text(app, section.field);
  ImGui::PushID(section.id);
  heading(text(section.heading), ui);
  ImGui::SameLine();
  const bool copy = ImGui::Button(labelled(text(Text::RecordCopy), "copy", ui));
  name_control(std::string("copy") + section.id, ui, text(Text::RecordCopy));
  if (copy) ui.desktop.set_clipboard_text(field);
  ImGui::PopID();

  const bool typing = ImGui::GetActiveID() == ImGui::GetID(section.id);
  if (!typing) refresh_line_field(app, section.field);
  ui.fonts.note(field);
  const float height = ImGui::GetTextLineHeight() * static_cast<float>(section.rows) + 2.0f * ui.px(kFieldMargins.y);
  // As wide as the panel, so that a long address shows whole where there is room.
  const ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CtrlEnterForNewLine;
  const bool entered = ImGui::InputTextMultiline(section.id, &field, ImVec2(-FLT_MIN, height), flags);
  const bool pasted = pasted_now();
  const bool left = ImGui::IsItemDeactivatedAfterEdit() && !ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape));
  // An Enter the field missed gives it up as one it saw would.
  const bool missed_enter = typing && !entered && ImGui::IsItemActive() && enter_reported(ui);
  if (missed_enter) ImGui::ClearActiveID();
  name_control(section.id, ui);
  if (entered || pasted || left || missed_enter) apply_line_field(app, section.field);
}

}  // namespace

void record_panel(ViewerApp& app, const Texts& text, UiContext& ui) {
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + ui.px(kTopSpace));
  ImGui::BeginChild("##record_scroll");
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ui.px(kFieldMargins.x), ui.px(kFieldMargins.y)));
  heading(text(Text::RecordComment), ui);
  // The comment takes the height the line fields leave (as they took it in the last
  // frame), and at least its usual height, below which the panel scrolls instead.
  const ImGuiID below_comment = ImGui::GetID("##below_comment");
  const float below = ImGui::GetStateStorage()->GetFloat(below_comment, -1.0f);
  const float usual = ui.px(kCommentHeight);
  const float free_height = std::floor(ImGui::GetContentRegionAvail().y - below);
  comment_field(app, ui, below < 0.0f ? usual : std::max(usual, free_height));
  comment_notice(app, text, ui);
  const float comment_end = ImGui::GetCursorPosY();
  for (const LineSection& section : kLineSections) {
    ImGui::Separator();
    line_section(app, text, ui, section);
  }
  ImGui::GetStateStorage()->SetFloat(below_comment, ImGui::GetCursorPosY() - comment_end);
  ImGui::PopStyleVar();
  ImGui::EndChild();
}

}  // namespace morvane

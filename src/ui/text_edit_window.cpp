// The board-text window: a short label for one point, at most two wide or four narrow
// characters. The field takes the keyboard so the user can type at once; Enter applies
// like OK, Escape closes like Cancel.

#include <string>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "app/text_edit.h"
#include "app/texts.h"
#include "ui/windows.h"

namespace morvane {

namespace {

// Cuts ImGui's own copy of the text while the user types, so characters beyond the width
// never even show.
int cut_while_typing(ImGuiInputTextCallbackData* data) {
  const std::string typed(data->Buf, static_cast<std::size_t>(data->BufTextLen));
  const std::string kept = cut_to_board_text_width(typed);
  if (kept.size() < typed.size()) {
    data->DeleteChars(static_cast<int>(kept.size()), data->BufTextLen - static_cast<int>(kept.size()));
  }
  return 0;
}

std::string coordinate_label(BoardCoord point, const Texts& text) {
  std::string label = text(Text::TextEditCoordinate);
  label += static_cast<char>('A' + point.x);
  label += std::to_string(15 - static_cast<int>(point.y));
  return label;
}

// Characters the library's encoding can't hold, in the text being typed: told at once,
// under the field. Saving as a database waits for the text to be applied; the save asks.
void board_text_notice(ViewerApp& app, const Texts& text, UiContext& ui) {
  const std::string characters = board_text_unencodable(app);
  if (characters.empty()) return;
  const std::vector<Answer> choices{
      {text(Text::UnencodableKeepUtf8), "board_text_keep_utf8", AnswerKey::None, [&app] { keep_texts_in_utf8(app); }},
      {text(Text::UnencodableTakeOut), "board_text_take_out", AnswerKey::None,
       [&app] { take_unencodable_out_of_board_text(app); }},
  };
  notice_beside_field(unencodable_notice_words(app, characters), choices, ui, ui.px(320.0f));
}

}  // namespace

void draw_text_edit_window(ViewerApp& app, UiContext& ui) {
  const Texts text{app.settings.ui_language};
  TextEdit& edit = app.text_edit;
  bool ok = false;
  bool cancel = false;
  if (begin_dialog_window(labelled(text(Text::TextEditTitle), "board_text", ui), ui)) {
    ImGui::TextUnformatted(ui.fonts.text(coordinate_label(edit.point, text)));
    // The field takes the keyboard when the window opens and when a click on the board
    // moves it to another point, and only then: asking in every frame would take the active
    // item from any button being held, and no click of normal length would ever land.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID focused_point = ImGui::GetID("focused point");
    const int point = edit.point.x + kBoardSize * edit.point.y;
    if (ImGui::IsWindowAppearing() || storage->GetInt(focused_point, -1) != point) {
      storage->SetInt(focused_point, point);
      ImGui::SetKeyboardFocusHere();
    }
    ImGui::InputText("##board_text", &edit.buffer, ImGuiInputTextFlags_CallbackEdit, cut_while_typing);
    ui.fonts.note(edit.buffer);
    board_text_notice(app, text, ui);
    ok = named_button(text(Text::TextEditOk), "board_text_ok", ui);
    ImGui::SameLine();
    cancel = named_button(text(Text::TextEditCancel), "board_text_cancel", ui);
  }
  ImGui::End();

  const bool enter = enter_pressed(ui);
  const bool escape = escape_pressed(ui);
  edit.buffer = cut_to_board_text_width(edit.buffer);
  if (ok || enter) {
    apply_board_text(app);
    edit.open = false;
  } else if (cancel || escape) {
    edit.open = false;
  }
}

}  // namespace morvane

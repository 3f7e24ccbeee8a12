// Asks before a save writes over a file another program changed, or re-encodes texts
// through a decoding they don't read well in. Like the other questions it does not block
// the rest of the interface; the save waits in the app (save_check.h). Enter gives the
// answer that loses nothing: Save As for a changed file, the likely encoding for texts.

#include <imgui.h>

#include "app/save_check.h"
#include "app/text_with_numbers.h"
#include "ui/windows.h"

namespace morvane {

namespace {

void wrapped(const std::string& words, UiContext& ui) {
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + ui.px(420.0f));
  ImGui::TextUnformatted(ui.fonts.text(words));
  ImGui::PopTextWrapPos();
}

void draw_changed_on_disk(ViewerApp& app, const Texts& text, const SaveQuestion& question, UiContext& ui,
                          bool enter, bool escape) {
  wrapped(fill_text(text(Text::SaveCheckChangedQuestion), "file", question.file), ui);
  ImGui::Dummy(ImVec2(0.0f, ui.px(8.0f)));
  const bool overwrite = named_button(text(Text::SaveCheckOverwrite), "save_check_overwrite", ui);
  ImGui::SameLine();
  const bool save_as = named_button(text(Text::SaveCheckSaveAs), "save_check_save_as", ui);
  ImGui::SameLine();
  const bool cancel = named_button(text(Text::SaveCheckCancel), "save_check_cancel", ui);
  if (overwrite) {
    ui.between_frames.push_back([&app] { (void)answer_overwrite(app); });
  } else if (save_as || enter) {
    save_elsewhere_with_dialog(app, ui);
  } else if (cancel || escape) {
    answer_cancel_save(app);
  }
}

void draw_recoding(ViewerApp& app, const Texts& text, const SaveQuestion& question, UiContext& ui, bool enter,
                   bool escape) {
  const std::string decoding = text(encoding_short_text(question.decoding));
  if (question.doubt.likely) {
    const std::string likely = text(encoding_short_text(*question.doubt.likely));
    const std::string words = fill_text(text(Text::SaveCheckLooksLike), "file", question.file);
    wrapped(fill_text(fill_text(words.c_str(), "likely", likely).c_str(), "decoding", decoding), ui);
  } else {
    const std::string words = fill_text(text(Text::SaveCheckReplacements), "file", question.file);
    wrapped(fill_text(words.c_str(), "decoding", decoding), ui);
  }
  ImGui::Dummy(ImVec2(0.0f, ui.px(8.0f)));
  bool use = false;
  if (question.doubt.likely) {
    const std::string likely = text(encoding_short_text(*question.doubt.likely));
    use = named_button(fill_text(text(Text::SaveCheckUse), "encoding", likely).c_str(), "save_check_use", ui);
    ImGui::SameLine();
  }
  const bool keep =
      named_button(fill_text(text(Text::SaveCheckKeep), "encoding", decoding).c_str(), "save_check_keep", ui);
  ImGui::SameLine();
  const bool cancel = named_button(text(Text::SaveCheckCancel), "save_check_cancel", ui);
  const std::optional<TextEncoding> likely = question.doubt.likely;
  if (likely && (use || enter)) {
    ui.between_frames.push_back([&app, encoding = *likely] { (void)answer_read_texts_as(app, encoding); });
  } else if (keep) {
    ui.between_frames.push_back([&app] { (void)answer_keep_decoding(app); });
  } else if (cancel || escape) {
    answer_cancel_save(app);
  }
}

}  // namespace

void draw_save_check_window(ViewerApp& app, UiContext& ui) {
  const Texts text{app.settings.ui_language};
  const SaveQuestion question = *app.save_check.question;
  const bool changed = question.about == SaveQuestionAbout::ChangedOnDisk;
  const Text title = changed ? Text::SaveCheckChangedTitle : Text::SaveCheckRecodingTitle;
  if (begin_dialog_window(labelled(text(title), "save_check", ui))) {
    // The board-text window owns Enter and Escape while it is open.
    const bool keys = !app.text_edit.open && !app.nav.pending_delete;
    const bool enter = keys && (key_pressed(ui.keys.enter_presses, ImGuiKey_Enter) ||
                                key_pressed(0, ImGuiKey_KeyPadEnter));
    const bool escape = keys && key_pressed(ui.keys.escape_presses, ImGuiKey_Escape);
    if (changed) {
      draw_changed_on_disk(app, text, question, ui, enter, escape);
    } else {
      draw_recoding(app, text, question, ui, enter, escape);
    }
  }
  ImGui::End();
}

}  // namespace morvane

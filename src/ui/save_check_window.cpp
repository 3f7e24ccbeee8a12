// Asks before a save writes over a file another program changed, re-encodes texts
// through a decoding they don't read well in, or writes a library that can't hold texts
// typed or merged here; the save waits with the question (save_check.h). Enter gives the
// answer that loses nothing: Save As for a changed file, the likely encoding for texts,
// the library's texts in UTF-8 for characters its encoding can't hold.

#include <vector>

#include <imgui.h>

#include "app/save_check.h"
#include "app/text_with_numbers.h"
#include "ui/windows.h"

namespace morvane {

namespace {

void draw_changed_on_disk(ViewerApp& app, const Texts& text, const SaveQuestion& question, UiContext& ui) {
  const std::vector<Answer> answers{
      {text(Text::SaveCheckOverwrite), "save_check_overwrite", AnswerKey::None,
       [&app, &ui] { ui.between_frames.push_back([&app] { (void)answer_overwrite(app); }); }},
      {text(Text::SaveCheckSaveAs), "save_check_save_as", AnswerKey::Enter,
       [&app, &ui] { save_elsewhere_with_dialog(app, ui); }},
      {text(Text::SaveCheckCancel), "save_check_cancel", AnswerKey::Escape, [&app] { answer_cancel_save(app); }},
  };
  const auto words = [&] { wrapped_text(fill_text(text(Text::SaveCheckChangedQuestion), "file", question.file), ui); };
  question_window(app, text(Text::SaveCheckChangedTitle), "save_check", words, answers, ui);
}

void draw_recoding(ViewerApp& app, const Texts& text, const SaveQuestion& question, UiContext& ui) {
  const std::string decoding = text(encoding_short_text(question.decoding));
  std::vector<Answer> answers;
  if (const std::optional<TextEncoding> likely = question.doubt.likely) {
    answers.push_back({fill_text(text(Text::SaveCheckUse), "encoding", text(encoding_short_text(*likely))),
                       "save_check_use", AnswerKey::Enter, [&app, &ui, encoding = *likely] {
                         ui.between_frames.push_back([&app, encoding] { (void)answer_read_texts_as(app, encoding); });
                       }});
  }
  answers.push_back({fill_text(text(Text::SaveCheckKeep), "encoding", decoding), "save_check_keep", AnswerKey::None,
                     [&app, &ui] { ui.between_frames.push_back([&app] { (void)answer_keep_decoding(app); }); }});
  answers.push_back(
      {text(Text::SaveCheckCancel), "save_check_cancel", AnswerKey::Escape, [&app] { answer_cancel_save(app); }});
  const auto words = [&] {
    if (question.doubt.likely) {
      const std::string likely = text(encoding_short_text(*question.doubt.likely));
      const std::string said = fill_text(text(Text::SaveCheckLooksLike), "file", question.file);
      wrapped_text(fill_text(fill_text(said.c_str(), "likely", likely).c_str(), "decoding", decoding), ui);
    } else {
      const std::string said = fill_text(text(Text::SaveCheckReplacements), "file", question.file);
      wrapped_text(fill_text(said.c_str(), "decoding", decoding), ui);
    }
  };
  question_window(app, text(Text::SaveCheckRecodingTitle), "save_check", words, answers, ui);
}

void draw_unencodable(ViewerApp& app, const Texts& text, const SaveQuestion& question, UiContext& ui) {
  const std::vector<Answer> answers{
      {text(Text::UnencodableKeepUtf8), "save_check_keep_utf8", AnswerKey::Enter,
       [&app, &ui] { ui.between_frames.push_back([&app] { (void)answer_keep_texts_utf8(app); }); }},
      {text(Text::UnencodableSaveDatabase), "save_check_save_database", AnswerKey::None,
       [&app, &ui] { save_database_elsewhere_with_dialog(app, ui); }},
      {text(Text::UnencodableTakeOut), "save_check_take_out", AnswerKey::None,
       [&app, &ui] { ui.between_frames.push_back([&app] { (void)answer_take_out_unencodable(app); }); }},
      {text(Text::SaveCheckCancel), "save_check_cancel", AnswerKey::Escape, [&app] { answer_cancel_save(app); }},
  };
  const auto words = [&] {
    std::string said = fill_text(text(Text::SaveCheckUnencodableQuestion), "file", question.file);
    said = fill_number(said.c_str(), "count", question.unencodable.texts);
    said = fill_text(said.c_str(), "encoding", text(encoding_short_text(question.decoding)));
    wrapped_text(fill_text(said.c_str(), "characters", question.unencodable.characters), ui);
  };
  question_window(app, text(Text::SaveCheckUnencodableTitle), "save_check", words, answers, ui);
}

}  // namespace

void draw_save_check_window(ViewerApp& app, const SaveQuestion& question, UiContext& ui) {
  const Texts text{app.settings.ui_language};
  switch (question.about) {
    case SaveQuestionAbout::ChangedOnDisk: draw_changed_on_disk(app, text, question, ui); break;
    case SaveQuestionAbout::Recoding: draw_recoding(app, text, question, ui); break;
    case SaveQuestionAbout::Unencodable: draw_unencodable(app, text, question, ui); break;
  }
}

}  // namespace morvane

// Offers back the unsaved edits a crashed or killed Morvane left in its journal, one
// record at a time: Restore (Enter) or Discard (Escape). See app/journal.h.

#include <array>

#include "app/journal.h"
#include "ui/windows.h"

namespace morvane {

void draw_journal_window(ViewerApp& app, const JournalOffer& offer, UiContext& ui) {
  const Texts text{app.settings.ui_language};
  const std::array<Answer, 2> answers{{
      {text(Text::JournalRestore), "journal_restore", AnswerKey::Enter,
       [&app, &ui] { ui.between_frames.push_back([&app] { restore_journal_offer(app); }); }},
      {text(Text::JournalDiscard), "journal_discard", AnswerKey::Escape, [&app] { discard_journal_offer(app); }},
  }};
  const auto words = [&] {
    const std::string offered = journal_offer_text(offer, app.settings.ui_language);
    wrapped_text(offered, ui);
    name_control("journal_offer_text", ui, offered);
  };
  question_window(app, text(Text::JournalTitle), "journal_offer", words, answers, ui);
}

}  // namespace morvane

/*
 * Puts a question between a request to open or close and the loss of unsaved edits. A request
 * either runs at once or is parked in `app.unsaved_question`, and the answers then save, drop the
 * edits or cancel. Both roads that lead on end in go_on, which opens the parked path, or sets
 * `close_confirmed` when there is none.
 */
#include "app/unsaved_question.h"

#include <utility>

#include "app/record_commands.h"

namespace morvane {

namespace {

OpenOutcome open_now(ViewerApp& app, const std::filesystem::path& path) {
  return open_record_file(app, path) ? OpenOutcome::Opened : OpenOutcome::Failed;
}

// The question is answered: what waited for it happens.
void go_on(ViewerApp& app) {
  std::optional<UnsavedQuestion> question = std::move(app.unsaved_question);
  // Moving out of an optional leaves it engaged, so it needs this reset, or the question would
  // still be waiting after its answer.
  app.unsaved_question.reset();
  if (!question) return;
  if (question->then_open) {
    (void)open_now(app, *question->then_open);
  } else {
    app.close_confirmed = true;
  }
}

}  // namespace

OpenOutcome request_open(ViewerApp& app, const std::filesystem::path& path) {
  if (!app.unsaved_changes) return open_now(app, path);
  app.unsaved_question = UnsavedQuestion{path};
  return OpenOutcome::Asking;
}

bool request_close(ViewerApp& app) {
  if (app.unsaved_changes && !app.close_confirmed) {
    app.unsaved_question = UnsavedQuestion{};
    return false;
  }
  app.close_confirmed = true;
  return true;
}

SaveAnswer answer_save(ViewerApp& app) {
  if (!app.unsaved_question) return SaveAnswer::Done;
  switch (save(app)) {
    case SaveOutcome::Saved: go_on(app); break;
    case SaveOutcome::Failed: app.unsaved_question.reset(); break;
    // The question stays parked here, since answer_save_as does nothing without one.
    case SaveOutcome::NeedsSaveAs: return SaveAnswer::NeedsSaveAs;
  }
  return SaveAnswer::Done;
}

void answer_save_as(ViewerApp& app, const std::optional<std::filesystem::path>& path, DatabaseForm form) {
  if (!app.unsaved_question) return;
  if (path && save_as(app, *path, form)) {
    go_on(app);
  } else {
    app.unsaved_question.reset();
  }
}

void answer_discard(ViewerApp& app) { go_on(app); }

void answer_cancel(ViewerApp& app) { app.unsaved_question.reset(); }

}  // namespace morvane

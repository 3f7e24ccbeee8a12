#include "app/save_check.h"

#include <utility>

#include "app/document.h"
#include "app/file_work.h"
#include "app/open_flow.h"
#include "app/questions.h"
#include "app/status_line.h"
#include "app/texts.h"
#include "app/viewer_app.h"

namespace morvane {

namespace {

std::string file_of(const ViewerApp& app, const WriteRequest& request) {
  if (request.kind == WriteRequestKind::Save && app.document.path) return display_name_of(*app.document.path);
  return display_name_of(request.path);
}

FileKind target_kind(const ViewerApp& app, const WriteRequest& request) {
  if (request.kind == WriteRequestKind::Save) {
    return app.document.path ? kind_of_path(*app.document.path) : FileKind::Library;
  }
  return kind_of_path(request.path);
}

// What may be wrong with the request's texts; none when nothing is.
std::optional<SaveQuestion> recoding_question(ViewerApp& app, const WriteRequest& request) {
  if (request.recoding_checked) return std::nullopt;
  // The merged texts are re-encoded into the tree's encoding when theirs differs; what
  // they read like is known once the file is read, which the merge does off the frame
  // (merge_record_file's check_texts).
  if (request.kind == WriteRequestKind::Merge) return std::nullopt;
  SaveQuestion question{SaveQuestionAbout::Recoding, request, file_of(app, request), document_encoding(app), {}, {}};
  // Only a kind that re-encodes the texts it writes can ruin them (a library does when its
  // texts are kept in UTF-8).
  const bool recoded = file_kind(target_kind(app, request)).declares_encoding ||
                       (app.document.keep_texts_utf8 && document_encoding(app) != TextEncoding::UTF8);
  if (!recoded || document_texts_encoding(app).given) return std::nullopt;
  const std::optional<RecodingDoubt> doubt = recoding_doubt(app.document.tree.text_pool(), question.decoding);
  if (!doubt) return std::nullopt;
  question.doubt = *doubt;
  return question;
}

// Texts typed or merged here that a library written can't hold; none when nothing is.
std::optional<SaveQuestion> unencodable_question(ViewerApp& app, const WriteRequest& request) {
  if (request.unencodable_checked || request.kind == WriteRequestKind::Merge) return std::nullopt;
  if (file_kind(target_kind(app, request)).declares_encoding) return std::nullopt;
  const UnencodableTexts unheld = document_unencodable_texts(app);
  if (unheld.texts == 0) return std::nullopt;
  return SaveQuestion{SaveQuestionAbout::Unencodable, request, file_of(app, request), document_encoding(app), {}, unheld};
}

RequestOutcome outcome_of(const Status& status) { return status ? RequestOutcome::Done : RequestOutcome::Failed; }

// Save tells a file that can't be written at all from one that failed this time.
RequestOutcome outcome_of_save(const Status& status) {
  if (status) return RequestOutcome::Done;
  const ErrorKind kind = status.error().kind;
  return kind == ErrorKind::ReadOnly || kind == ErrorKind::NotAFile ? RequestOutcome::NeedsSaveAs
                                                                     : RequestOutcome::Failed;
}

// A request the user makes waits its turn; one the unsaved-changes question's Save makes
// asks at once, before that question, as does every check after an answer (go_on).
QuestionTurn turn_of(const WriteRequest& request) {
  return request.by == RequestedBy::UnsavedQuestion ? QuestionTurn::Now : QuestionTurn::InLine;
}

// The question is answered, or the write it let go on has ended: the unsaved-changes
// question that waited on this save goes on.
void finish(ViewerApp& app, const WriteRequest& request, RequestOutcome outcome) {
  if (outcome == RequestOutcome::Asking || outcome == RequestOutcome::Working) return;
  if (request.by == RequestedBy::UnsavedQuestion) continue_after_save(app, outcome == RequestOutcome::Done);
}

// Does what the request asks, once its checks let it: the write (or the merge) goes on
// off the frame and finishes the request when it ends. Working until then.
RequestOutcome carry_out(ViewerApp& app, const WriteRequest& request, QuestionTurn turn,
                         std::optional<TextEncoding> merged_as) {
  CommandEnding<RequestOutcome> ending;
  const auto ended = [request, ending](ViewerApp& app, RequestOutcome outcome) {
    ending(outcome);
    finish(app, request, outcome);
  };
  switch (request.kind) {
    case WriteRequestKind::Save:
      (void)save(app, [ended](ViewerApp& app, const Status& written) { ended(app, outcome_of_save(written)); });
      break;
    case WriteRequestKind::SaveAs:
      (void)save_as(app, request.path, request.form,
                    [ended](ViewerApp& app, const Status& written) { ended(app, outcome_of(written)); });
      break;
    case WriteRequestKind::SaveBranch:
      (void)save_branch(app, request.branch, request.path, request.form,
                        [ended](ViewerApp& app, const Status& written) { ended(app, outcome_of(written)); });
      break;
    case WriteRequestKind::Merge:
      (void)merge_record_file(
          app, request.path, merged_as,
          [ended, request, turn](ViewerApp& app, const Result<MergeCounts>& merged,
                                 const std::optional<MergeDoubt>& doubt) {
            if (!doubt) {
              ended(app, merged ? RequestOutcome::Done : RequestOutcome::Failed);
              return;
            }
            ask(app.questions,
                SaveQuestion{SaveQuestionAbout::Recoding, request, file_of(app, request), doubt->decoding, doubt->doubt, {}},
                turn);
            ended(app, RequestOutcome::Asking);
          },
          !request.recoding_checked);
      break;
  }
  return ending.ended().value_or(RequestOutcome::Working);
}

// Runs the request's checks in order; asks at the first that finds something, else does it.
RequestOutcome go(ViewerApp& app, WriteRequest request, QuestionTurn turn,
                  std::optional<TextEncoding> merged_as = std::nullopt) {
  if (request.kind == WriteRequestKind::Save) {
    if (!app.document.path) return RequestOutcome::NeedsSaveAs;
    if (!request.disk_checked && changed_on_disk(app.document)) {
      ask(app.questions,
          SaveQuestion{SaveQuestionAbout::ChangedOnDisk, request, file_of(app, request), document_encoding(app), {}, {}},
          turn);
      return RequestOutcome::Asking;
    }
  }
  if (std::optional<SaveQuestion> question = recoding_question(app, request)) {
    ask(app.questions, std::move(*question), turn);
    return RequestOutcome::Asking;
  }
  if (std::optional<SaveQuestion> question = unencodable_question(app, request)) {
    ask(app.questions, std::move(*question), turn);
    return RequestOutcome::Asking;
  }
  return carry_out(app, request, turn, merged_as);
}

// Goes on with the answered request: its next check, or the save, which finishes it.
RequestOutcome go_on(ViewerApp& app, const WriteRequest& request,
                     std::optional<TextEncoding> merged_as = std::nullopt) {
  return go(app, request, QuestionTurn::Now, merged_as);
}

// A request as the user (or the unsaved-changes question) makes it; none while file work
// runs.
RequestOutcome start(ViewerApp& app, const WriteRequest& request) {
  if (refused_for_file_work(app)) return RequestOutcome::Failed;
  return go(app, request, turn_of(request));
}

std::optional<SaveQuestion> take_question(ViewerApp& app) { return take_first<SaveQuestion>(app.questions); }

}  // namespace

// [SECTION] Requests

RequestOutcome request_save(ViewerApp& app, RequestedBy by) {
  return start(app, {WriteRequestKind::Save, {}, app.document.form, by});
}

RequestOutcome request_save_as(ViewerApp& app, const std::filesystem::path& path, DatabaseForm form,
                               RequestedBy by) {
  return start(app, {WriteRequestKind::SaveAs, path, form, by});
}

RequestOutcome request_save_branch(ViewerApp& app, NodeIndex branch, const std::filesystem::path& path,
                                   DatabaseForm form) {
  return start(app, {WriteRequestKind::SaveBranch, path, form, RequestedBy::User, branch});
}

RequestOutcome request_merge(ViewerApp& app, const std::filesystem::path& path) {
  return start(app, {WriteRequestKind::Merge, path});
}

// [SECTION] Answers

RequestOutcome answer_overwrite(ViewerApp& app) {
  std::optional<SaveQuestion> question = take_question(app);
  if (!question) return RequestOutcome::Failed;
  question->request.disk_checked = true;
  return go_on(app, question->request);
}

RequestOutcome answer_save_elsewhere(ViewerApp& app, const std::optional<std::filesystem::path>& path,
                                     DatabaseForm form) {
  if (!path) {
    answer_cancel_save(app);
    return RequestOutcome::Failed;
  }
  const std::optional<SaveQuestion> question = take_question(app);
  if (!question) return RequestOutcome::Failed;
  return go_on(app, {WriteRequestKind::SaveAs, *path, form, question->request.by});
}

RequestOutcome answer_read_texts_as(ViewerApp& app, TextEncoding encoding) {
  std::optional<SaveQuestion> question = take_question(app);
  if (!question) return RequestOutcome::Failed;
  WriteRequest request = question->request;
  request.recoding_checked = true;
  if (request.kind == WriteRequestKind::Merge) return go_on(app, request, encoding);
  // As an accepted offer: this file reads so from now on.
  read_texts_as(app, encoding);
  return go_on(app, request);
}

RequestOutcome answer_keep_decoding(ViewerApp& app) {
  std::optional<SaveQuestion> question = take_question(app);
  if (!question) return RequestOutcome::Failed;
  question->request.recoding_checked = true;
  return go_on(app, question->request);
}

namespace {

// What the library can't hold is answered: the choice made, the save goes on.
RequestOutcome go_on_choosing(ViewerApp& app, void (*choose)(ViewerApp&)) {
  std::optional<SaveQuestion> question = take_question(app);
  if (!question) return RequestOutcome::Failed;
  choose(app);
  question->request.unencodable_checked = true;
  return go_on(app, question->request);
}

}  // namespace

// Re-encoding every text now, the save checks their decoding as it goes on.
RequestOutcome answer_keep_texts_utf8(ViewerApp& app) { return go_on_choosing(app, keep_texts_in_utf8); }

RequestOutcome answer_take_out_unencodable(ViewerApp& app) { return go_on_choosing(app, take_out_unencodable); }

void answer_cancel_save(ViewerApp& app) {
  const std::optional<SaveQuestion> question = take_question(app);
  if (!question) return;
  const Text cancelled = question->request.kind == WriteRequestKind::Merge ? Text::OutcomeMergeCancelled
                                                                          : Text::OutcomeSaveCancelled;
  report_done(app, cancelled, question->file);
}

}  // namespace morvane

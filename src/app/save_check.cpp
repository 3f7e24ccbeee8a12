#include "app/save_check.h"

#include <utility>

#include "app/document.h"
#include "app/open_flow.h"
#include "app/status_line.h"
#include "app/texts.h"
#include "app/viewer_app.h"

namespace morvane {

namespace {

std::string file_of(const ViewerApp& app, const WriteRequest& request) {
  if (request.kind == WriteRequestKind::Save && app.document.path) return display_name_of(*app.document.path);
  return display_name_of(request.path);
}

RecordFileKind target_kind(const ViewerApp& app, const WriteRequest& request) {
  if (request.kind == WriteRequestKind::Save) {
    return app.document.path ? kind_of_path(*app.document.path) : RecordFileKind::Library;
  }
  return kind_of_path(request.path);
}

// Whether the document's texts were read as the user or the file said.
bool document_encoding_given(const ViewerApp& app) {
  return app.document.declared_encoding.has_value() || app.document.chosen_encoding.has_value();
}

// What may be wrong with the request's texts; none when nothing is.
std::optional<SaveQuestion> recoding_question(ViewerApp& app, const WriteRequest& request) {
  if (request.recoding_checked) return std::nullopt;
  SaveQuestion question{SaveQuestionAbout::Recoding, request, file_of(app, request), document_encoding(app), {}};
  if (request.kind == WriteRequestKind::Merge) {
    // The merged texts are re-encoded into the tree's encoding when theirs differs.
    if (remembered_file_encoding(app.options, request.path)) return std::nullopt;
    question.decoding = app.settings.text_encoding;
    if (question.decoding == document_encoding(app)) return std::nullopt;
    Result<LoadedRecord> loaded = load_record_file(request.path, app.settings.max_nodes, question.decoding);
    // A file that can't be read fails in the merge itself, which says why.
    if (!loaded || declared_encoding(loaded.value().tree)) return std::nullopt;
    const std::optional<RecodingDoubt> doubt = recoding_doubt(loaded.value().tree.text_pool(), question.decoding);
    if (!doubt) return std::nullopt;
    question.doubt = *doubt;
    return question;
  }
  if (target_kind(app, request) != RecordFileKind::Database || document_encoding_given(app)) return std::nullopt;
  const std::optional<RecodingDoubt> doubt = recoding_doubt(app.document.tree.text_pool(), question.decoding);
  if (!doubt) return std::nullopt;
  question.doubt = *doubt;
  return question;
}

RequestOutcome outcome_of(const Status& status) { return status ? RequestOutcome::Done : RequestOutcome::Failed; }

// Runs the request's checks in order; asks at the first that finds something, else does it.
RequestOutcome go(ViewerApp& app, WriteRequest request, std::optional<TextEncoding> merged_as = std::nullopt) {
  if (request.kind == WriteRequestKind::Save) {
    if (!app.document.path) return RequestOutcome::NeedsSaveAs;
    if (!request.disk_checked && changed_on_disk(app.document)) {
      app.save_check.question = SaveQuestion{SaveQuestionAbout::ChangedOnDisk, request, file_of(app, request),
                                             document_encoding(app), {}};
      return RequestOutcome::Asking;
    }
  }
  if (std::optional<SaveQuestion> question = recoding_question(app, request)) {
    app.save_check.question = std::move(question);
    return RequestOutcome::Asking;
  }
  switch (request.kind) {
    case WriteRequestKind::Save:
      switch (save(app)) {
        case SaveOutcome::Saved: return RequestOutcome::Done;
        case SaveOutcome::NeedsSaveAs: return RequestOutcome::NeedsSaveAs;
        case SaveOutcome::Failed: break;
      }
      return RequestOutcome::Failed;
    case WriteRequestKind::SaveAs: return outcome_of(save_as(app, request.path, request.form));
    case WriteRequestKind::SaveBranch: return outcome_of(save_branch(app, request.path, request.form));
    case WriteRequestKind::Merge:
      return merge_record_file(app, request.path, merged_as) ? RequestOutcome::Done : RequestOutcome::Failed;
  }
  return RequestOutcome::Failed;
}

// The question is answered: the unsaved-changes question that waited on this save goes on.
RequestOutcome finish(ViewerApp& app, const WriteRequest& request, RequestOutcome outcome) {
  if (outcome == RequestOutcome::Asking) return outcome;
  if (request.kind != WriteRequestKind::Merge && request.kind != WriteRequestKind::SaveBranch) {
    continue_after_save(app, outcome == RequestOutcome::Done);
  }
  return outcome;
}

std::optional<SaveQuestion> take_question(ViewerApp& app) {
  std::optional<SaveQuestion> question = std::move(app.save_check.question);
  app.save_check.question.reset();
  return question;
}

}  // namespace

// [SECTION] Requests

RequestOutcome request_save(ViewerApp& app) { return go(app, {WriteRequestKind::Save, {}, app.document.form}); }

RequestOutcome request_save_as(ViewerApp& app, const std::filesystem::path& path, DatabaseForm form) {
  return go(app, {WriteRequestKind::SaveAs, path, form});
}

RequestOutcome request_save_branch(ViewerApp& app, const std::filesystem::path& path, DatabaseForm form) {
  return go(app, {WriteRequestKind::SaveBranch, path, form});
}

RequestOutcome request_merge(ViewerApp& app, const std::filesystem::path& path) {
  return go(app, {WriteRequestKind::Merge, path});
}

// [SECTION] Answers

RequestOutcome answer_overwrite(ViewerApp& app) {
  std::optional<SaveQuestion> question = take_question(app);
  if (!question) return RequestOutcome::Failed;
  question->request.disk_checked = true;
  return finish(app, question->request, go(app, question->request));
}

RequestOutcome answer_save_elsewhere(ViewerApp& app, const std::optional<std::filesystem::path>& path,
                                     DatabaseForm form) {
  if (!path) {
    answer_cancel_save(app);
    return RequestOutcome::Failed;
  }
  const std::optional<SaveQuestion> question = take_question(app);
  if (!question) return RequestOutcome::Failed;
  const WriteRequest request{WriteRequestKind::SaveAs, *path, form};
  return finish(app, request, go(app, request));
}

RequestOutcome answer_read_texts_as(ViewerApp& app, TextEncoding encoding) {
  std::optional<SaveQuestion> question = take_question(app);
  if (!question) return RequestOutcome::Failed;
  WriteRequest request = question->request;
  request.recoding_checked = true;
  if (request.kind == WriteRequestKind::Merge) return go(app, request, encoding);
  // As an accepted offer: this file reads so from now on.
  app.document.chosen_encoding = encoding;
  if (app.document.path) remember_file_encoding(app.options, *app.document.path, encoding);
  return finish(app, request, go(app, request));
}

RequestOutcome answer_keep_decoding(ViewerApp& app) {
  std::optional<SaveQuestion> question = take_question(app);
  if (!question) return RequestOutcome::Failed;
  question->request.recoding_checked = true;
  return finish(app, question->request, go(app, question->request));
}

void answer_cancel_save(ViewerApp& app) {
  const std::optional<SaveQuestion> question = take_question(app);
  if (!question) return;
  const Text cancelled = question->request.kind == WriteRequestKind::Merge ? Text::OutcomeMergeCancelled
                                                                          : Text::OutcomeSaveCancelled;
  report_done(app, cancelled, question->file);
}

}  // namespace morvane

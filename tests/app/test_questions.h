// The questions waiting, as tests look at them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <variant>

#include "app/viewer_app.h"

namespace morvane::testing_questions {

// The node the first deletion waiting was asked for.
inline std::optional<NodeIndex> asked_to_delete(const ViewerApp& app) {
  const DeleteQuestion* question = first_waiting<DeleteQuestion>(app.questions);
  return question != nullptr ? std::optional<NodeIndex>(question->node) : std::nullopt;
}

// How many of the journal's offers wait.
inline std::size_t offers_waiting(const ViewerApp& app) {
  return static_cast<std::size_t>(std::count_if(app.questions.waiting.begin(), app.questions.waiting.end(),
                                                [](const Question& q) { return std::holds_alternative<JournalOffer>(q); }));
}

}  // namespace morvane::testing_questions

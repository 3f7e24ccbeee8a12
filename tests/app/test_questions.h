// The questions waiting, as tests look at them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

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

// The line, first question first, each as its kind and what it is about: "delete 5",
// "unsaved", "not a library noise.lib", "save open.lib", "offer a.journal".
inline std::vector<std::string> waiting_kinds(const Questions& questions) {
  std::vector<std::string> names;
  for (const Question& question : questions.waiting) {
    names.push_back(std::visit(
        [](const auto& q) -> std::string {
          using Kind = std::decay_t<decltype(q)>;
          if constexpr (std::is_same_v<Kind, DeleteQuestion>) {
            return "delete " + std::to_string(q.node);
          } else if constexpr (std::is_same_v<Kind, UnsavedQuestion>) {
            return "unsaved";
          } else if constexpr (std::is_same_v<Kind, NotLibraryQuestion>) {
            return "not a library " + q.path.filename().string();
          } else if constexpr (std::is_same_v<Kind, SaveQuestion>) {
            return "save " + q.file;
          } else {
            return "offer " + q.journal.filename().string();
          }
        },
        question));
  }
  return names;
}

}  // namespace morvane::testing_questions

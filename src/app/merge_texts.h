// The words of adding a library to the open one, in every interface language.
#pragma once

#include <string>

#include "app/settings.h"
#include "core/tree_merge.h"

namespace morvane {

// The toolbar button, the same in every language.
inline constexpr const char* kAddLibraryButton = "📚";

struct MergeTexts {
  const char* add_library_hover;  // the toolbar button
  const char* merged;             // "{nodes}" and "{texts}" are filled in
};

// Never fails: an out-of-range language gets Japanese, as the interface texts do.
const MergeTexts& merge_texts(UiLanguage language);

// What the status line says after a merge.
std::string merge_report(const MergeCounts& counts, UiLanguage language);

}  // namespace morvane

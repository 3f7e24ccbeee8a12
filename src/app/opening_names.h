// How the interface names an opening in each of its languages.
#pragma once

#include <array>

#include "app/settings.h"
#include "core/openings.h"

namespace morvane {

enum class OpeningNameForm : std::uint8_t { Japanese, English };

// Renju players know the openings by their Japanese names; outside Japan they write them
// in the Latin alphabet, so every other interface language shows the transcription.
inline constexpr std::array<OpeningNameForm, kUiLanguageCount> kOpeningNameForms = {
    OpeningNameForm::Japanese,  // Japanese
    OpeningNameForm::English,   // English
    OpeningNameForm::English,   // ChineseSimplified
    OpeningNameForm::English,   // ChineseTraditional
    OpeningNameForm::English,   // Korean
};

// An out-of-range language gets the Japanese name, as the interface texts do.
const char* opening_name(const Opening& opening, UiLanguage language);

}  // namespace morvane

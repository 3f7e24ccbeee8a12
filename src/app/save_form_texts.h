// Interface texts of the choice between a plain and a compressed database when saving,
// in every interface language.
#pragma once

#include "app/settings.h"

namespace morvane {

struct SaveFormTexts {
  const char* compressed_database_filter;  // the save dialog's third file type
};

// Never fails: an out-of-range language gets Japanese, as ui_text does.
const SaveFormTexts& save_form_texts(UiLanguage language);

}  // namespace morvane

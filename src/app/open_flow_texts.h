// Interface texts of opening files: the question about unsaved changes, the recent-files
// drop-down and the refusal of a dropped file, in each interface language.
#pragma once

#include "app/settings.h"

namespace morvane {

struct OpenFlowTexts {
  const char* unsaved_title;
  const char* unsaved_message;
  const char* save_button;
  const char* discard_button;
  const char* cancel_button;
  const char* recent_files_hover;
  const char* no_recent_files;
  const char* refused_drop;  // followed by the file's name
};

// An out-of-range language gets Japanese, as the numbered interface texts do.
const OpenFlowTexts& open_flow_texts(UiLanguage language);

}  // namespace morvane

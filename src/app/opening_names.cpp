/*
 * Looks up the name form by the language's number, then returns the pointer the opening holds, not
 * a copy.
 */
#include "app/opening_names.h"

namespace morvane {

const char* opening_name(const Opening& opening, UiLanguage language) {
  const auto slot = static_cast<std::size_t>(language);
  const OpeningNameForm form = slot < kOpeningNameForms.size() ? kOpeningNameForms[slot] : OpeningNameForm::Japanese;
  return form == OpeningNameForm::Japanese ? opening.japanese : opening.english;
}

}  // namespace morvane

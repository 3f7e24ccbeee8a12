// After a load the status line may offer the text encoding the texts look like (see
// core/text_encoding_guess.h). The offer changes nothing by itself: only accepting it
// switches the setting, exactly as choosing that encoding in the settings window does.
#pragma once

#include <optional>

#include "app/viewer_app.h"
#include "core/record_tree.h"
#include "core/text_codec.h"

namespace morvane {

// Judged from every distinct text of the tree, once; a database's "charset=" label
// decides when it names one of the five encodings.
std::optional<TextEncoding> likely_texts_encoding(const RecordTree& tree);

// The encoding to offer: what the loaded texts look like, while another is selected.
std::optional<TextEncoding> offered_encoding(const ViewerApp& app);
void accept_offered_encoding(ViewerApp& app);

}  // namespace morvane

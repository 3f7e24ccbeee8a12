// The full gb18030 encoder, the other half of the gb18030 decoder: the program stores texts
// as GBK and never needs it, but writing every character and reading it back is how tests
// and the codec fuzz target check the decoder.
#pragma once

#include <string>
#include <string_view>

namespace morvane {

// UTF-8 text as gb18030, in the storage encoders' HTML error mode: what GBK holds as GBK
// does (the euro sign with the two bytes of the index), the rest as four-byte sequences,
// and U+E5E5, which gb18030 never writes, as "&#58853;".
std::string encode_gb18030(std::string_view utf8);

}  // namespace morvane

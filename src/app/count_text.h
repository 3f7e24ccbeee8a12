// The short form of a node count drawn on a continuation mark: 999, 1k, 1.1k, 1000k, 1.3m.
#pragma once

#include <cstdint>
#include <string>

namespace morvane {

// Up to 999 in full; then thousands, then millions, to one decimal rounded half up,
// with a zero decimal left out.
std::string count_text(std::uint64_t count);

}  // namespace morvane

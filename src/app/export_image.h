// Operations on captured RGBA images (CapturedImage, export_state.h).
#pragma once

#include <cstdint>

#include "app/export_state.h"

namespace morvane {

// Whether the buffer holds exactly width x height pixels of four bytes.
bool is_well_formed(const CapturedImage& image);

// Nearest-neighbour scaling to width x height; each target pixel takes the source pixel
// under its centre. An empty source gives a black picture.
CapturedImage resize_nearest(const CapturedImage& source, std::uint32_t width, std::uint32_t height);

}  // namespace morvane

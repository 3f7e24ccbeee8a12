// Saving a captured picture. The encoder follows the path's extension, as the user may
// type another one into the save dialog.
#pragma once

#include <filesystem>

#include "app/export_state.h"
#include "core/result.h"

namespace morvane {

// .png (and .bmp, .tga, .jpg/.jpeg), in any letter case; any other extension is an error.
Status save_image(const std::filesystem::path& path, const CapturedImage& image);

}  // namespace morvane

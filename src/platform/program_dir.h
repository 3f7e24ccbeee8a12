// Where the running program file lives; the settings file is kept beside it.
#pragma once

#include <filesystem>

namespace morvane {

// The folder of the running program file, or "." when the system can't tell.
std::filesystem::path program_directory();

}  // namespace morvane

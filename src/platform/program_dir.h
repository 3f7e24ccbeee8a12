// Where the running program file lives, and where its settings files are kept: beside it,
// as the portable zip has them, wherever that folder can be written.
#pragma once

#include <filesystem>

namespace morvane {

// The folder of the running program file, or "." when the system can't tell.
std::filesystem::path program_directory();

// The folder the settings files belong in, chosen once per run by settings_directory_for
// for this program and this user.
std::filesystem::path settings_directory();

// The program's folder when it can be written, so a copy run from a USB stick keeps its
// settings with it. A program installed for the system (a Unix bin folder such as /usr/bin,
// or a folder the user may not write, such as C:\Program Files) keeps them in the user's
// folder instead, which is created when missing; with no user folder, beside the program.
std::filesystem::path settings_directory_for(const std::filesystem::path& program_folder,
                                             const std::filesystem::path& user_folder);

// The user's own settings folder for Morvane: %APPDATA%\Morvane on Windows,
// $XDG_CONFIG_HOME/morvane (by default ~/.config/morvane) elsewhere; empty when the
// environment names none.
std::filesystem::path user_settings_directory();

}  // namespace morvane

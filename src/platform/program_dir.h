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

// The program's folder when it can be written, whatever it is called, so a copy run from a
// USB stick or a folder of one's own keeps its settings with it. A program in one of the
// system's program folders (under /usr, /bin, /sbin, /opt, /snap or /nix/store; under
// Program Files or the Windows folder) keeps them in the user's folder instead, even for
// an administrator who could write there, and so does one whose folder can't be written;
// the user's folder is created when missing. With no user folder, beside the program.
std::filesystem::path settings_directory_for(const std::filesystem::path& program_folder,
                                             const std::filesystem::path& user_folder);

// The user's own settings folder for Morvane: %APPDATA%\Morvane on Windows,
// $XDG_CONFIG_HOME/morvane (by default ~/.config/morvane) elsewhere; empty when the
// environment names none.
std::filesystem::path user_settings_directory();

}  // namespace morvane

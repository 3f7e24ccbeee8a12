// The installed fonts, offered by display name so the user can pick one that draws the
// Japanese, Chinese and Korean texts of their libraries.
//
// On Windows the list comes from the two Fonts registry keys (machine, then user); on
// Linux from fontconfig, one entry per TrueType/OpenType file whose faces' names are
// joined by " / " the way Windows names a collection, machine-wide files before those in
// the home folder. Both end in the same order: sorted by lower-cased name (Unicode simple
// lower case), stable, with exact duplicates after the first removed, so a name installed
// for the machine and for the user keeps the machine's file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font_entry.h"

namespace morvane {

// Never fails; problems only leave entries out.
std::vector<FontEntry> discover_installed_fonts();

// The font a first start uses: the Windows Gothic collection there; elsewhere the file the
// system picks for Japanese sans-serif text, so a Japanese interface is readable at once.
std::string default_interface_font_path();

// The fonts the interface falls back to, in turn, for characters the chosen font lacks: the
// system's Japanese font first (that same default font where it is installed), then its
// Korean and Chinese ones, each file once.
std::vector<std::string> fallback_interface_font_paths();

// What the settings window shows for the current font: the first entry with exactly that
// path, else the path's file name (when it has a readable one), else the path itself.
std::string current_font_name(std::string_view font_path, const std::vector<FontEntry>& font_list);

// [SECTION] The steps both systems share, open for tests

// Stable sort by display name lower-cased in every script, then removal of each entry
// whose name equals (case-sensitively) the name of the entry before it.
void sort_font_list(std::vector<FontEntry>& fonts);

// One entry per file, as fontconfig's list has it: the names of later entries for a file
// (its path compared without regard to case) join the first's with " / ", each name once.
// A collection registered face by face thus shows, and is chosen, as the one file it is.
void merge_entries_of_one_file(std::vector<FontEntry>& fonts);

// Whether a font file's extension (after the last full stop, lower-cased) is ttf, ttc or otf.
bool is_outline_font_file(std::string_view path);

// One value of a Windows Fonts registry key, already decoded to UTF-8: the display name is
// the value name without " (TrueType)"/" (OpenType)" and with " & " read as " / ", less the
// vertical faces ("@MS Gothic"); the path is the data if it is an absolute Windows path,
// else `font_dir` + "\" + data. Nothing for files that are not outline fonts, nor for a
// value that names vertical faces only.
std::optional<FontEntry> registry_font_entry(std::string_view value_name, std::string_view data,
                                             std::string_view font_dir);

}  // namespace morvane

// The operating-system services the window needs beyond files: native file dialogs, the
// clipboard and the web browser. Drawing code talks to this interface only, so the tests
// can answer dialogs with a path (or a cancel) and keep the clipboard in memory.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// One entry of a dialog's file-type list: "Renju Files" with {"lib", "db"}.
struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the full stop
};

// A save dialog's answer: the path, and the filter that was selected when the user
// accepted (an index into the filters given; 0 when the system does not say).
struct SaveChoice {
  std::filesystem::path path;
  std::size_t filter = 0;
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Modal: they return when the user has chosen or cancelled (nullopt). Called between
  // frames, never while a frame is being built. They start in `folder` when it is given
  // and exists, else where the system chooses.
  virtual std::optional<std::filesystem::path> choose_file_to_open(std::span<const FileFilter> filters,
                                                                  const std::filesystem::path& folder) = 0;
  virtual std::optional<SaveChoice> choose_file_to_save(std::span<const FileFilter> filters,
                                                        std::string_view default_name,
                                                        const std::filesystem::path& folder) = 0;
  // Any number of files at once, in the order the system gives them (empty: cancelled),
  // and a folder. A desktop without such dialogs answers as a cancel would.
  virtual std::vector<std::filesystem::path> choose_files_to_open(std::span<const FileFilter>,
                                                                  const std::filesystem::path&) {
    return {};
  }
  virtual std::optional<std::filesystem::path> choose_folder(const std::filesystem::path&) { return std::nullopt; }

  // The open dialog where the system cannot wait for the answer (a web page's file picker
  // answers later): `chosen` runs with the path once the user has chosen, between frames,
  // and never when they cancel. Elsewhere it runs at once, from the modal dialog.
  virtual void choose_file_to_open_then(std::span<const FileFilter> filters, const std::filesystem::path& folder,
                                        std::function<void(const std::filesystem::path&)> chosen) {
    if (auto path = choose_file_to_open(filters, folder)) chosen(*path);
  }

  virtual std::string clipboard_text() = 0;
  virtual void set_clipboard_text(const std::string& text) = 0;

  // Hands the address to the system's browser; never through a shell.
  virtual void open_url(const std::string& url) = 0;
};

}  // namespace morvane

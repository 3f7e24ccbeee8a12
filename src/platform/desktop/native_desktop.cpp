/*
 * Carries out the Desktop interface with the system's own services, one implementation for Windows
 * and one for Linux, chosen at compile time. In both, each file or folder question goes through a
 * single blocking run_dialog, which returns a DialogAnswer; one_of then turns an answer without
 * paths into nullopt, so a cancel and a dialog that could not be made look the same to the caller.
 * The clipboard goes through GLFW and the window given at construction. A web address is handed
 * over without any report of failure.
 */
#include "platform/desktop/native_desktop.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cctype>
#include <vector>

#ifdef _WIN32
#include <shobjidl.h>
#include <windows.h>
#include <shellapi.h>
#else
#include <gtk/gtk.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace morvane {

namespace {

#ifdef _WIN32

// [SECTION] Windows: the common item dialog and ShellExecute

std::wstring wide(std::string_view text) {
  // The first call only measures. Because the length is passed explicitly, the size counts no
  // terminating zero, and an empty text gives an empty string.
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

// Gives nullopt for a shell item that has no place in the file system. The name is allocated by
// the shell and must be freed here, after the path has copied it.
std::optional<std::filesystem::path> path_of(IShellItem* item) {
  std::optional<std::filesystem::path> path;
  PWSTR name = nullptr;
  if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &name))) {
    path = std::filesystem::path(name);
    CoTaskMemFree(name);
  }
  return path;
}

// What a dialog is asked for besides its kind: several files, or a folder.
enum class Picking { One, Several, Folder };

// Empty paths mean that nothing was chosen; the filter counts from 0 and says something only when
// there is a path.
struct DialogAnswer {
  std::vector<std::filesystem::path> paths;
  std::size_t filter = 0;
};

DialogAnswer run_dialog(const CLSID& kind, std::span<const FileFilter> filters, std::wstring_view default_name,
                        const std::filesystem::path& folder, Picking picking = Picking::One) {
  // Success includes the case where COM was already running on this thread, and each success needs
  // its own CoUninitialize. A failure, such as a thread already in another threading mode, must
  // not be balanced, which is why the result is kept until the end.
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  DialogAnswer chosen;
  IFileDialog* dialog = nullptr;
  if (SUCCEEDED(CoCreateInstance(kind, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&dialog)))) {
    if (picking != Picking::One) {
      FILEOPENDIALOGOPTIONS options = 0;
      // SetOptions replaces the whole set, so the dialog's defaults are read first and added to.
      dialog->GetOptions(&options);
      options |= picking == Picking::Folder ? FOS_PICKFOLDERS : FOS_ALLOWMULTISELECT;
      dialog->SetOptions(options | FOS_FORCEFILESYSTEM);
    }
    std::vector<std::wstring> names, patterns;
    for (const FileFilter& filter : filters) {
      names.push_back(wide(filter.name));
      std::wstring pattern;
      for (const std::string& extension : filter.extensions) {
        // The extensions "lib" and "db" become "*.lib;*.db".
        if (!pattern.empty()) pattern += L";";
        pattern += L"*." + wide(extension);
      }
      patterns.push_back(pattern);
    }
    std::vector<COMDLG_FILTERSPEC> specs;
    // The specs hold bare pointers into the strings, so they are filled only after both vectors
    // have stopped growing; a reallocation would move short strings and leave the pointers
    // dangling.
    for (std::size_t i = 0; i < names.size(); ++i) specs.push_back({names[i].c_str(), patterns[i].c_str()});
    if (!specs.empty()) dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
    if (!default_name.empty()) dialog->SetFileName(std::wstring(default_name).c_str());
    IShellItem* start = nullptr;
    // A folder that no longer exists fails to parse here, and the dialog then starts where the
    // system chooses.
    if (!folder.empty() && SUCCEEDED(SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_PPV_ARGS(&start)))) {
      dialog->SetFolder(start);
      start->Release();
    }
    // A cancel comes back as a failure code, which leaves the answer empty.
    if (SUCCEEDED(dialog->Show(nullptr))) {
      IFileOpenDialog* opening = nullptr;
      IShellItemArray* items = nullptr;
      IShellItem* item = nullptr;
      // Only the open dialog's own interface can list several results, hence the query for it; the
      // other kinds of question take the single result below.
      if (picking == Picking::Several && SUCCEEDED(dialog->QueryInterface(IID_PPV_ARGS(&opening))) &&
          SUCCEEDED(opening->GetResults(&items))) {
        DWORD count = 0;
        items->GetCount(&count);
        for (DWORD i = 0; i < count; ++i) {
          if (SUCCEEDED(items->GetItemAt(i, &item))) {
            if (auto path = path_of(item)) chosen.paths.push_back(std::move(*path));
            item->Release();
          }
        }
        items->Release();
      } else if (SUCCEEDED(dialog->GetResult(&item))) {
        if (auto path = path_of(item)) chosen.paths.push_back(std::move(*path));
        item->Release();
      }
      if (opening != nullptr) opening->Release();
      // The dialog counts its file types from 1.
      UINT file_type = 0;
      // The second file type is reported as 2 and becomes filter 1; a 0 would wrap around when
      // reduced, so it leaves the default of 0.
      if (SUCCEEDED(dialog->GetFileTypeIndex(&file_type)) && file_type >= 1) chosen.filter = file_type - 1;
    }
    dialog->Release();
  }
  if (SUCCEEDED(init)) CoUninitialize();
  return chosen;
}

// Takes the answer by value so that the first path can be moved out; the check for an empty list
// must come before front().
std::optional<SaveChoice> one_of(DialogAnswer answer) {
  if (answer.paths.empty()) return std::nullopt;
  return SaveChoice{std::move(answer.paths.front()), answer.filter};
}

class NativeDesktop final : public Desktop {
 public:
  explicit NativeDesktop(GLFWwindow* window) : window_(window) {}

  std::optional<std::filesystem::path> choose_file_to_open(std::span<const FileFilter> filters,
                                                          const std::filesystem::path& folder) override {
    auto chosen = one_of(run_dialog(CLSID_FileOpenDialog, filters, {}, folder));
    return chosen ? std::optional(std::move(chosen->path)) : std::nullopt;
  }
  std::optional<SaveChoice> choose_file_to_save(std::span<const FileFilter> filters, std::string_view default_name,
                                                const std::filesystem::path& folder) override {
    return one_of(run_dialog(CLSID_FileSaveDialog, filters, wide(default_name), folder));
  }
  std::vector<std::filesystem::path> choose_files_to_open(std::span<const FileFilter> filters,
                                                          const std::filesystem::path& folder) override {
    return run_dialog(CLSID_FileOpenDialog, filters, {}, folder, Picking::Several).paths;
  }
  std::optional<std::filesystem::path> choose_folder(const std::filesystem::path& folder) override {
    auto chosen = one_of(run_dialog(CLSID_FileOpenDialog, {}, {}, folder, Picking::Folder));
    return chosen ? std::optional(std::move(chosen->path)) : std::nullopt;
  }
  std::string clipboard_text() override {
    // The string belongs to GLFW and may be replaced by a later clipboard call, so it is copied at
    // once. Null, which means no text is available, reads as empty.
    const char* text = glfwGetClipboardString(window_);
    return text != nullptr ? text : "";
  }
  void set_clipboard_text(const std::string& text) override { glfwSetClipboardString(window_, text.c_str()); }
  void open_url(const std::string& url) override {
    ShellExecuteW(nullptr, L"open", wide(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }

 private:
  // Not owned: the window must outlive this object, which uses it for the clipboard only.
  GLFWwindow* window_;
};

#else

// [SECTION] Linux: GTK 3 dialogs and xdg-open

// GTK starts only when the first dialog is needed, so a session that never opens one
// never pays for it. Its locale handling stays off: numbers keep printing as "1.5".
bool gtk_ready() {
  // The result of the first attempt is kept for the life of the process: if GTK cannot start, for
  // example without a display, it is not tried again and every later dialog answers as a cancel.
  static const bool ready = [] {
    // Has an effect only before GTK is initialised, so it must stay first.
    gtk_disable_setlocale();
    return gtk_init_check(nullptr, nullptr) == TRUE;
  }();
  return ready;
}

// Every letter both ways, so "GAME.LIB" shows under the "lib" filter as it would on Windows.
std::string case_blind_pattern(std::string_view extension) {
  // For example "lib" gives "*.[lL][iI][bB]", while a digit or other sign is copied as it is.
  std::string pattern = "*.";
  for (char c : extension) {
    // std::isalpha is undefined for negative values, which a plain char can hold for bytes above
    // 127.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalpha(byte)) {
      pattern += '[';
      pattern += static_cast<char>(std::tolower(byte));
      pattern += static_cast<char>(std::toupper(byte));
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

// Handles the events already waiting and returns without blocking for more.
void finish_gtk_work() {
  while (gtk_events_pending()) gtk_main_iteration();
}

struct DialogAnswer {
  std::vector<std::filesystem::path> paths;
  std::size_t filter = 0;
};

// Blocks until the dialog is answered. The order of the filters is kept in `added`, since GTK
// reports the selected filter as a pointer and the caller wants an index.
DialogAnswer run_dialog(GtkFileChooserAction action, std::span<const FileFilter> filters,
                        std::string_view default_name, const std::filesystem::path& folder, bool several = false) {
  if (!gtk_ready()) return {};
  const bool saving = action == GTK_FILE_CHOOSER_ACTION_SAVE;
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(saving ? "Save" : "Open", nullptr, action, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  if (several) gtk_file_chooser_set_select_multiple(chooser, TRUE);
  std::vector<GtkFileFilter*> added;  // owned by the chooser, alive as long as the dialog
  for (const FileFilter& filter : filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const std::string& extension : filter.extensions) {
      gtk_file_filter_add_pattern(gtk_filter, case_blind_pattern(extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);  // the chooser takes the reference
    added.push_back(gtk_filter);
  }
  std::error_code error;
  // The overload with an error code answers false for an unreadable or missing folder instead of
  // throwing.
  if (!folder.empty() && std::filesystem::is_directory(folder, error)) {
    gtk_file_chooser_set_current_folder(chooser, folder.c_str());
  }
  if (saving) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (!default_name.empty()) gtk_file_chooser_set_current_name(chooser, std::string(default_name).c_str());
  }
  DialogAnswer chosen;
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    // Both the list and each name in it are ours to free: the names one by one after copying, then
    // the list.
    GSList* names = gtk_file_chooser_get_filenames(chooser);
    for (GSList* name = names; name != nullptr; name = name->next) {
      chosen.paths.emplace_back(static_cast<const char*>(name->data));
      g_free(name->data);
    }
    g_slist_free(names);
    // With no filters given, or none selected, nothing is found and the index stays 0.
    const auto selected = std::find(added.begin(), added.end(), gtk_file_chooser_get_filter(chooser));
    if (selected != added.end()) chosen.filter = static_cast<std::size_t>(selected - added.begin());
  }
  // The native chooser is a plain object rather than a widget, so dropping our reference is what
  // ends it. The chooser and its filters must not be used after this.
  g_object_unref(dialog);
  finish_gtk_work();  // lets the dialog's window actually leave the screen
  return chosen;
}

std::optional<SaveChoice> one_of(DialogAnswer answer) {
  if (answer.paths.empty()) return std::nullopt;
  return SaveChoice{std::move(answer.paths.front()), answer.filter};
}

class NativeDesktop final : public Desktop {
 public:
  explicit NativeDesktop(GLFWwindow* window) : window_(window) {}

  std::optional<std::filesystem::path> choose_file_to_open(std::span<const FileFilter> filters,
                                                          const std::filesystem::path& folder) override {
    auto chosen = one_of(run_dialog(GTK_FILE_CHOOSER_ACTION_OPEN, filters, {}, folder));
    return chosen ? std::optional(std::move(chosen->path)) : std::nullopt;
  }
  std::optional<SaveChoice> choose_file_to_save(std::span<const FileFilter> filters, std::string_view default_name,
                                                const std::filesystem::path& folder) override {
    return one_of(run_dialog(GTK_FILE_CHOOSER_ACTION_SAVE, filters, default_name, folder));
  }
  std::vector<std::filesystem::path> choose_files_to_open(std::span<const FileFilter> filters,
                                                          const std::filesystem::path& folder) override {
    return run_dialog(GTK_FILE_CHOOSER_ACTION_OPEN, filters, {}, folder, true).paths;
  }
  std::optional<std::filesystem::path> choose_folder(const std::filesystem::path& folder) override {
    // A folder is asked for without filters, so only the path of the answer matters.
    auto chosen = one_of(run_dialog(GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, {}, {}, folder));
    return chosen ? std::optional(std::move(chosen->path)) : std::nullopt;
  }
  std::string clipboard_text() override {
    const char* text = glfwGetClipboardString(window_);
    return text != nullptr ? text : "";
  }
  void set_clipboard_text(const std::string& text) override { glfwSetClipboardString(window_, text.c_str()); }

  // The address goes to xdg-open as an argument, never through a shell. The middle child
  // exits at once so the browser is not ours to wait for.
  void open_url(const std::string& url) override {
    const pid_t child = fork();
    if (child == 0) {
      // The grandchild becomes the browser's launcher; once its parent has exited, the system
      // adopts and reaps it.
      if (fork() == 0) {
        execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
        // Reached only when xdg-open could not be started. _exit skips the exit handlers and
        // stream buffers copied from our process, which would otherwise run or be written a second
        // time.
        _exit(127);
      }
      _exit(0);
    }
    // Collects the middle child so that it does not stay behind as a zombie; the wait is short
    // because that child exits right after its fork. If the first fork failed there is nothing to
    // wait for, and no browser opens.
    if (child > 0) waitpid(child, nullptr, 0);
  }

 private:
  // Borrowed, as the caller keeps ownership: it must stay valid for as long as the clipboard is
  // used through this object.
  GLFWwindow* window_;
};

#endif

}  // namespace

std::unique_ptr<Desktop> make_native_desktop(GLFWwindow* window) { return std::make_unique<NativeDesktop>(window); }

}  // namespace morvane

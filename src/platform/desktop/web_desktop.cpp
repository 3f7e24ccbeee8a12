#include "platform/desktop/web_desktop.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>

#include "platform/utf8_path.h"
#include "platform/web/web_page.h"

namespace morvane {

namespace {

// The browser's own small question: a page cannot show a save dialog, only download under
// a name (or write back to a file the user picked, see web_page.h). Null when cancelled.
EM_JS(char*, page_ask_file_name, (const char* question, const char* name), {
  return MorvanePage.textForProgram(window.prompt(UTF8ToString(question), UTF8ToString(name)));
});
EM_JS(void, page_open_url, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool is_record_extension(const std::string& extension) { return extension == "lib" || extension == "db"; }

// The first filter that names the typed extension; none takes the first filter's.
std::size_t filter_for(std::span<const FileFilter> filters, std::string& name) {
  const std::string extension = lower(path_from_utf8(name).extension().string());
  for (std::size_t i = 0; i < filters.size(); ++i) {
    for (const std::string& own : filters[i].extensions) {
      if (!extension.empty() && extension.substr(1) == lower(own)) return i;
    }
  }
  if (!filters.empty() && !filters[0].extensions.empty()) name += "." + filters[0].extensions[0];
  return 0;
}

class PageDesktop final : public WebDesktop {
 public:
  // A page's picker cannot answer at once: only choose_file_to_open_then, which waits for
  // it, shows one (a page has no programs to choose, which is what the rest ask for).
  std::optional<std::filesystem::path> choose_file_to_open(std::span<const FileFilter>,
                                                          const std::filesystem::path&) override {
    return std::nullopt;
  }

  void choose_file_to_open_then(std::span<const FileFilter> filters, const std::filesystem::path&,
                                std::function<void(const std::filesystem::path&)> chosen) override {
    waiting_ = std::move(chosen);
    ask_picker(filters);
  }

  std::optional<SaveChoice> choose_file_to_save(std::span<const FileFilter> filters, std::string_view default_name,
                                                const std::filesystem::path&) override {
    std::string question;
    for (const FileFilter& filter : filters) question += (question.empty() ? "" : " / ") + filter.name;
    char* answer = page_ask_file_name(question.c_str(), std::string(default_name).c_str());
    if (answer == nullptr) return std::nullopt;
    std::string name = answer;
    std::free(answer);
    // Only a name: where it goes is the browser's downloads folder.
    std::replace(name.begin(), name.end(), '/', '_');
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    const std::size_t filter = filter_for(filters, name);
    const std::string extension = lower(path_from_utf8(name).extension().string());
    const char* folder = is_record_extension(extension.empty() ? "" : extension.substr(1)) ? kPageRecordFolder
                                                                                          : kPageDownloadFolder;
    return SaveChoice{std::filesystem::path(folder) / path_from_utf8(name), filter};
  }

  std::string clipboard_text() override { return page_clipboard(); }
  void set_clipboard_text(const std::string& text) override { copy_to_clipboard(text); }
  void open_url(const std::string& url) override { page_open_url(url.c_str()); }

  bool deliver_picked(const std::filesystem::path& file) override {
    if (!waiting_) return false;
    const auto chosen = std::move(waiting_);
    waiting_ = nullptr;
    chosen(file);
    return true;
  }

 private:
  void ask_picker(std::span<const FileFilter> filters) {
    std::vector<std::string> extensions;
    for (const FileFilter& filter : filters) extensions.insert(extensions.end(), filter.extensions.begin(), filter.extensions.end());
    pick_file(extensions);
  }

  std::function<void(const std::filesystem::path&)> waiting_;
};

}  // namespace

std::unique_ptr<WebDesktop> make_web_desktop() { return std::make_unique<PageDesktop>(); }

}  // namespace morvane

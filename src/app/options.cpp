#include "app/options.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/atomic_write.h"
#include "platform/program_dir.h"
#include "platform/small_file.h"

namespace morvane {

namespace {

using Json = nlohmann::json;

void read_flag(const Json& object, const char* key, bool& value) {
  const auto found = object.find(key);
  if (found != object.end() && found->is_boolean()) value = found->get<bool>();
}

void read_recent_files(const Json& object, std::vector<std::string>& files) {
  const auto found = object.find("recent_files");
  if (found == object.end() || !found->is_array()) return;
  for (const Json& entry : *found) {
    if (files.size() == kRecentFileLimit) break;
    if (!entry.is_string()) continue;
    std::string path = entry.get<std::string>();
    if (path.empty() || std::find(files.begin(), files.end(), path) != files.end()) continue;
    files.push_back(std::move(path));
  }
}

}  // namespace

Options parse_options(std::string_view text) {
  Options options;
  // No exceptions: a broken file is the same as no file.
  const Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (!root.is_object()) return options;
  read_flag(root, "show_forbidden_points", options.show_forbidden_points);
  read_recent_files(root, options.recent_files);
  if (const auto folder = root.find("picture_folder"); folder != root.end() && folder->is_string()) {
    options.picture_folder = folder->get<std::string>();
  }
  return options;
}

std::string serialize_options(const Options& options) {
  Json root = Json::object();
  root["show_forbidden_points"] = options.show_forbidden_points;
  root["recent_files"] = options.recent_files;
  root["picture_folder"] = options.picture_folder;
  // Malformed UTF-8 in a path becomes U+FFFD rather than an exception.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::filesystem::path options_file_path() { return program_directory() / kOptionsFileName; }

Options load_options(const std::filesystem::path& file) {
  const std::optional<std::string> text = read_small_file(file);
  return text ? parse_options(*text) : Options{};
}

Status save_options(const std::filesystem::path& file, const Options& options) {
  return write_file_atomically(file, serialize_options(options));
}

void remember_recent_file(Options& options, std::string path) {
  auto& files = options.recent_files;
  files.erase(std::remove(files.begin(), files.end(), path), files.end());
  files.insert(files.begin(), std::move(path));
  if (files.size() > kRecentFileLimit) files.resize(kRecentFileLimit);
}

}  // namespace morvane

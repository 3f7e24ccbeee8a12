/*
 * Turns the options into JSON and back, and maintains the lists inside them. Reading starts from
 * default options, and a value is overwritten only when its key holds the right JSON type, so one
 * bad entry leaves the others intact. Loading runs through parse_options, saving through
 * serialize_options, and the two must agree on keys and shapes. During a run the remember and
 * forget functions change the lists in memory only; OptionsKeeper then compares them with its own
 * copies to decide whether the file needs writing.
 */
#include "app/options.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/settings.h"
#include "platform/atomic_write.h"
#include "platform/program_dir.h"
#include "platform/small_file.h"
#include "platform/utf8_path.h"

namespace morvane {

namespace {

using Json = nlohmann::json;

// Only a JSON true or false counts: a 1 or the string "true" leaves the caller's value as it was.
void read_flag(const Json& object, const char* key, bool& value) {
  const auto found = object.find(key);
  if (found != object.end() && found->is_boolean()) value = found->get<bool>();
}

void read_recent_files(const Json& object, std::vector<std::string>& files) {
  const auto found = object.find("recent_files");
  if (found == object.end() || !found->is_array()) return;
  for (const Json& entry : *found) {
    // Only accepted entries count towards the limit, so blanks and repeats don't use up places.
    if (files.size() == kRecentFileLimit) break;
    if (!entry.is_string()) continue;
    std::string path = entry.get<std::string>();
    // The first of two equal paths stays, which keeps the list newest first.
    if (path.empty() || std::find(files.begin(), files.end(), path) != files.end()) continue;
    files.push_back(std::move(path));
  }
}

// The settings file's spellings of its five encodings, and of the single-byte code pages,
// which only a file's own choice here can name.
std::string_view file_encoding_name(TextEncoding encoding) {
  if (encoding == TextEncoding::Windows1251) return "Windows1251";
  if (encoding == TextEncoding::Windows1252) return "Windows1252";
  return encoding_name(encoding);
}

// Must accept each spelling file_encoding_name writes: read_file_encodings drops an entry whose
// name gives nothing here, and the user's choice for that file would be lost.
std::optional<TextEncoding> file_encoding_from_name(std::string_view name) {
  if (name == "Windows1251") return TextEncoding::Windows1251;
  if (name == "Windows1252") return TextEncoding::Windows1252;
  return encoding_from_name(name);
}

void read_file_encodings(const Json& object, std::vector<FileEncoding>& encodings) {
  const auto found = object.find("file_encodings");
  if (found == object.end() || !found->is_array()) return;
  for (const Json& entry : *found) {
    if (encodings.size() == kFileEncodingLimit) break;
    if (!entry.is_object()) continue;
    const auto path = entry.find("path");
    const auto name = entry.find("encoding");
    // Each end test stands before its type test, as an end iterator must not be dereferenced.
    if (path == entry.end() || !path->is_string() || name == entry.end() || !name->is_string()) continue;
    const std::optional<TextEncoding> encoding = file_encoding_from_name(name->get<std::string>());
    std::string file = path->get<std::string>();
    if (!encoding || file.empty()) continue;
    const auto same_file = [&](const FileEncoding& e) { return e.path == file; };
    if (std::any_of(encodings.begin(), encodings.end(), same_file)) continue;
    encodings.push_back({std::move(file), *encoding});
  }
}

void read_number(const Json& object, const char* key, int& value) {
  const auto found = object.find(key);
  if (found != object.end() && found->is_number_integer()) {
    // Clamped while still 64 bits wide, so 5000000000 becomes 3600000 instead of wrapping in the
    // cast to int. The range only has to hold the widest of the engine's numbers; clamped() then
    // narrows each to its own.
    const auto number = found->get<long long>();
    value = static_cast<int>(std::clamp<long long>(number, -1, kEngineTimeLimit));
  }
}

void read_engine(const Json& object, EngineOptions& engine) {
  const auto found = object.find("engine");
  if (found == object.end() || !found->is_object()) return;
  if (const auto path = found->find("path"); path != found->end() && path->is_string()) {
    engine.path = path->get<std::string>();
  }
  read_number(*found, "threads", engine.threads);
  read_number(*found, "hash_mb", engine.hash_mb);
  read_number(*found, "time_ms", engine.time_ms);
  read_number(*found, "nbest", engine.nbest);
  engine = clamped(std::move(engine));
}

// All four numbers, the size positive, or no placement at all.
void read_window(const Json& object, std::optional<WindowPlacement>& window) {
  // Filled in a local placement and handed over only at the end, so a return halfway leaves the
  // caller's window unset rather than half read.
  const auto found = object.find("window");
  if (found == object.end() || !found->is_object()) return;
  WindowPlacement placement;
  for (const auto& [key, field] : {std::pair{"x", &placement.x}, std::pair{"y", &placement.y},
                                   std::pair{"width", &placement.width}, std::pair{"height", &placement.height}}) {
    const auto number = found->find(key);
    if (number == found->end() || !number->is_number_integer()) return;
    const auto value = number->get<long long>();
    // Checked before the narrowing cast, so the value surely fits an int.
    if (value < -1000000 || value > 1000000) return;
    *field = static_cast<int>(value);
  }
  if (placement.width <= 0 || placement.height <= 0) return;
  // Optional, unlike the four numbers: without it the placement still counts, with the flag's
  // default.
  read_flag(*found, "maximised", placement.maximised);
  window = placement;
}

// Keys compare equal however the file was named: from the command line, relative to the
// working folder, or by a dialog.
std::string file_key(const std::filesystem::path& file) {
  // Works on the path's text, so the file need not exist: "games/../a.lib" in the folder /home/u
  // gives "/home/u/a.lib". Links are not followed, so a link and its target have different keys.
  // When no absolute path can be had, the path is used as given instead of throwing.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(file, error);
  return utf8_from_path(error ? file : absolute.lexically_normal());
}

// Reads like read_recent_files, but without a limit on the number of entries.
void read_paths(const Json& object, const char* key, std::vector<std::string>& paths) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_array()) return;
  for (const Json& entry : *found) {
    if (!entry.is_string()) continue;
    std::string path = entry.get<std::string>();
    if (path.empty() || std::find(paths.begin(), paths.end(), path) != paths.end()) continue;
    paths.push_back(std::move(path));
  }
}

// The spelling must match exactly. An unknown name gives none, so interface_language falls back to
// the settings file's language.
std::optional<UiLanguage> any_language_named(std::string_view name) {
  for (int i = 0; i < kUiLanguageCount; ++i) {
    if (language_name(static_cast<UiLanguage>(i)) == name) return static_cast<UiLanguage>(i);
  }
  return std::nullopt;
}

}  // namespace

Options parse_options(std::string_view text) {
  Options options;
  // No exceptions: a broken file is the same as no file.
  const Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  // Text that does not parse yields a discarded value, which is not an object, so it ends here
  // with the defaults, as do an empty file and a top-level array.
  if (!root.is_object()) return options;
  read_flag(root, "show_forbidden_points", options.show_forbidden_points);
  read_recent_files(root, options.recent_files);
  if (const auto folder = root.find("picture_folder"); folder != root.end() && folder->is_string()) {
    options.picture_folder = folder->get<std::string>();
  }
  read_file_encodings(root, options.file_encodings);
  read_engine(root, options.engine);
  read_window(root, options.window);
  if (const auto language = root.find("ui_language"); language != root.end() && language->is_string()) {
    options.ui_language = any_language_named(language->get<std::string>());
  }
  read_paths(root, "game_base", options.game_base);
  return options;
}

std::string serialize_options(const Options& options) {
  Json root = Json::object();
  root["show_forbidden_points"] = options.show_forbidden_points;
  root["recent_files"] = options.recent_files;
  root["picture_folder"] = options.picture_folder;
  // Made an array from the start, so an empty list is written as [] and not as null.
  Json encodings = Json::array();
  for (const FileEncoding& file : options.file_encodings) {
    encodings.push_back({{"path", file.path}, {"encoding", std::string(file_encoding_name(file.encoding))}});
  }
  root["file_encodings"] = std::move(encodings);
  const EngineOptions& engine = options.engine;
  root["engine"] = {{"path", engine.path},
                    {"threads", engine.threads},
                    {"hash_mb", engine.hash_mb},
                    {"time_ms", engine.time_ms},
                    {"nbest", engine.nbest}};
  // An unset window or language writes no key at all, and reading then leaves it unset again.
  if (const std::optional<WindowPlacement>& window = options.window) {
    root["window"] = {{"x", window->x},
                      {"y", window->y},
                      {"width", window->width},
                      {"height", window->height},
                      {"maximised", window->maximised}};
  }
  if (options.ui_language) root["ui_language"] = std::string(language_name(*options.ui_language));
  root["game_base"] = options.game_base;
  // Malformed UTF-8 in a path becomes U+FFFD rather than an exception.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

EngineOptions clamped(EngineOptions engine) {
  engine.threads = std::clamp(engine.threads, 1, kEngineThreadsLimit);
  engine.hash_mb = std::clamp(engine.hash_mb, kEngineHashLowest, kEngineHashLimit);
  // A negative time counts as 0, until stopped, and is not raised to the minimum: -5 gives 0,
  // while 40 gives 100.
  engine.time_ms = engine.time_ms <= 0 ? 0 : std::clamp(engine.time_ms, 100, kEngineTimeLimit);
  engine.nbest = std::clamp(engine.nbest, 1, kEngineBestMovesLimit);
  return engine;
}

std::filesystem::path options_file_path() { return settings_directory() / kOptionsFileName; }

Options load_options(const std::filesystem::path& file) {
  const std::optional<std::string> text = read_small_file(file);
  return text ? parse_options(*text) : Options{};
}

Status save_options(const std::filesystem::path& file, const Options& options) {
  return write_file_atomically(file, serialize_options(options));
}

// The path comes by value, so a caller may pass an entry of this very list: the removal below
// shifts the strings and would change a reference under it. With A, B, C in the list, remembering
// B gives B, A, C.
void remember_recent_file(Options& options, std::string path) {
  auto& files = options.recent_files;
  files.erase(std::remove(files.begin(), files.end(), path), files.end());
  files.insert(files.begin(), std::move(path));
  if (files.size() > kRecentFileLimit) files.resize(kRecentFileLimit);
}

void remember_file_encoding(Options& options, const std::filesystem::path& file, TextEncoding encoding) {
  // Removing the old entry first keeps one entry for each key and lets a file already known move
  // to the front, so the cut at the limit takes the one chosen longest ago.
  forget_file_encoding(options, file);
  auto& encodings = options.file_encodings;
  encodings.insert(encodings.begin(), FileEncoding{file_key(file), encoding});
  if (encodings.size() > kFileEncodingLimit) encodings.resize(kFileEncodingLimit);
}

void forget_file_encoding(Options& options, const std::filesystem::path& file) {
  const std::string key = file_key(file);
  std::erase_if(options.file_encodings, [&](const FileEncoding& e) { return e.path == key; });
}

// Compares whole keys, so an entry is found only when its stored path has the form file_key gives.
std::optional<TextEncoding> remembered_file_encoding(const Options& options, const std::filesystem::path& file) {
  const std::string key = file_key(file);
  for (const FileEncoding& e : options.file_encodings) {
    if (e.path == key) return e.encoding;
  }
  return std::nullopt;
}

// [SECTION] The interface language

UiLanguage interface_language(const Options& options, UiLanguage settings_language) {
  return options.ui_language.value_or(settings_language);
}

void keep_interface_language(Options& options, UiLanguage language) {
  // A language that maps to itself can be named by the settings file. Keeping it here too would
  // let this copy win in interface_language even after the settings file changed.
  if (settings_file_language(language) == language) {
    options.ui_language.reset();
  } else {
    options.ui_language = language;
  }
}

// [SECTION] Written as they change

OptionsKeeper::OptionsKeeper(std::filesystem::path file, const Options& on_disk)
    : file_(std::move(file)),
      recent_files_(on_disk.recent_files),
      file_encodings_(on_disk.file_encodings),
      game_base_(on_disk.game_base) {}

// True means a write was tried, not that it succeeded. A change to the engine, the window or
// another option does not cause a write by itself, but is written along with the next one, since
// the whole options are saved.
bool OptionsKeeper::keep(const Options& options) {
  if (options.recent_files == recent_files_ && options.file_encodings == file_encodings_ &&
      options.game_base == game_base_) {
    return false;
  }
  // Updated before the write and whatever its result, so a folder that can't be written is not
  // tried again on each call with the same lists.
  recent_files_ = options.recent_files;
  file_encodings_ = options.file_encodings;
  game_base_ = options.game_base;
  (void)save_options(file_, options);  // nobody to tell; the next change tries again
  return true;
}

}  // namespace morvane

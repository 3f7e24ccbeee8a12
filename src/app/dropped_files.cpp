#include "app/dropped_files.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "formats/record_file.h"
#include "platform/utf8_path.h"

namespace morvane {

namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

bool is_record_file_name(const std::filesystem::path& path) {
  // A ".DB" would be read as a library (the reader goes by the exact extension) and fail.
  if (kind_of_path(path) == RecordFileKind::Database) return true;
  const std::string extension = utf8_from_path(path.extension());
  return equal_ignoring_case(extension, ".lib");
}

DropOutcome open_dropped_files(ViewerApp& app, std::span<const std::filesystem::path> paths) {
  const auto record_file = std::find_if(paths.begin(), paths.end(), is_record_file_name);
  if (record_file == paths.end()) {
    if (!paths.empty()) app.refused_drop = utf8_from_path(paths.front().filename());
    return DropOutcome::Refused;
  }
  app.refused_drop.reset();
  switch (request_open(app, *record_file)) {
    case OpenOutcome::Opened: return DropOutcome::Opened;
    case OpenOutcome::Failed: return DropOutcome::Failed;
    case OpenOutcome::Asking: break;
  }
  return DropOutcome::Asking;
}

}  // namespace morvane

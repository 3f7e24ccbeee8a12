#include "platform/program_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/private_temp_file.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// Where the system installs programs: /usr/bin, or the Program Files folder Windows names.
fs::path system_program_folder() {
#ifdef _WIN32
  const wchar_t* program_files = _wgetenv(L"ProgramFiles");
  return fs::path(program_files != nullptr ? program_files : L"C:\\Program Files") / "Morvane";
#else
  return "/usr/bin";
#endif
}

class SettingsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("morvane_settings_folder_" + std::to_string(current_process_id()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(SettingsFolder, BesideAProgramWhoseFolderCanBeWrittenElseTheUsers) {
  const fs::path user = root_ / "user" / "morvane";
  struct Case {
    const char* name;
    fs::path program;
    bool make_program_folder;
    fs::path expected;
  };
  const Case cases[] = {
      {"portable copy", root_ / "Morvane", true, root_ / "Morvane"},
      // No folder to write into, as a locked-down Program Files answers.
      {"unwritable folder", root_ / "gone", false, user},
      // A folder of one's own is not the system's for its name.
      {"a folder named bin", root_ / "bin", true, root_ / "bin"},
      {"a folder named Program Files", root_ / "Program Files" / "Morvane", true, root_ / "Program Files" / "Morvane"},
      // Installed for the system: the user's folder, even for root or an administrator, who
      // could write there. Nothing is tried there.
      {"the system's program folder", system_program_folder(), false, user},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(user);
    if (c.make_program_folder) fs::create_directories(c.program);
    EXPECT_EQ(settings_directory_for(c.program, user), c.expected);
    // The folder chosen exists for the files to be saved into; asking left nothing behind.
    EXPECT_TRUE(fs::is_directory(c.expected));
    if (c.make_program_folder) {
      EXPECT_TRUE(fs::is_empty(c.program));
    }
  }
}

TEST_F(SettingsFolder, WithNoUserFolderStaysBesideTheProgram) {
  EXPECT_EQ(settings_directory_for(root_ / "gone", {}), root_ / "gone");
}

}  // namespace
}  // namespace morvane

// The Windows installer under Wine, in a Wine prefix made for the test: a silent install for
// the user puts the programs, a Start menu shortcut, the "Apps & features" entry and the file
// types in place; a library started the way a double click starts it opens in the installed
// program; the silent uninstall takes all of it away again, the user's settings only when
// asked. The same for all users, under Program Files and the machine's registry.

#include <gtest/gtest.h>

#include <iostream>

#include "tests/e2e/x_session.h"

namespace morvane::e2e {
namespace {

using namespace std::chrono_literals;

fs::path only_user_folder(const fs::path& prefix) {
  for (const auto& entry : fs::directory_iterator(prefix / "drive_c" / "users")) {
    if (entry.path().filename() != "Public" && entry.is_directory()) return entry.path();
  }
  return {};
}

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) names.insert(entry.path().filename().string());
  return names;
}

// Opens a sample library with the command given (the file's Windows path is added) and
// waits for the window named after it, then closes it; false when there is no sample.
bool opens_library(const FreshPrefix& wine, std::vector<std::string> command, bool as_unix_path = false) {
  const fs::path sample = fs::path(MORVANE_SAMPLES_DIR) / "D4.lib";
  if (!fs::exists(sample)) {
    std::cout << "no sample library at " << sample << ": no library is opened\n";
    return false;
  }
  const fs::path library = wine.folder() / "棋譜.lib";
  fs::copy_file(sample, library, fs::copy_options::overwrite_existing);
  command.push_back(as_unix_path ? library.string() : windows_path(library));
  Display* display = open_display(wine.display);
  EXPECT_NE(display, nullptr);
  if (display == nullptr) return false;
  // The command may return at once (start) or only when the program ends: it runs beside.
  std::vector<std::string> full = {MORVANE_WINE_RUN};
  full.insert(full.end(), command.begin(), command.end());
  const pid_t child = spawn(full, wine.environment());
  const ShownWindow shown = wait_for_window(display, "棋譜.lib — Morvane", 180s);
  EXPECT_NE(shown.window, 0u) << "the library did not open in a window of its own";
  if (shown.window != 0) ask_to_close(display, shown.window);
  if (child > 0) wait_for_exit(child, 120s);
  wine.wait_for_all();
  XCloseDisplay(display);
  return true;
}

const char* const kClasses = "HKCU\\Software\\Classes";
const char* const kUninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Morvane";

TEST(WindowsInstaller, InstallsForTheUserOpensALibraryAndUninstallsCleanly) {
  if (!fs::exists(MORVANE_WINDOWS_INSTALLER)) {
    GTEST_SKIP() << "no installer at " << MORVANE_WINDOWS_INSTALLER
                 << ": scripts/build-windows.sh builds it where NSIS (makensis) is installed";
  }
  PrivateXServer server;
  if (server.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
  FreshPrefix wine;
  wine.display = server.name();
  const std::string version = read_file(MORVANE_VERSION_FILE);

  ASSERT_EQ(wine.run({MORVANE_WINDOWS_INSTALLER, "/S"}).status, 0);
  const fs::path user = only_user_folder(wine.prefix());
  const fs::path installed = user / "AppData" / "Local" / "Programs" / "Morvane";
  EXPECT_EQ(names_in(installed),
            (std::set<std::string>{"LICENSE.txt", "morvane-cli.exe", "morvane.exe", "uninstall.exe"}));
  const fs::path shortcut = user / "AppData" / "Roaming" / "Microsoft" / "Windows" / "Start Menu" / "Programs" /
                            "Morvane.lnk";
  EXPECT_TRUE(fs::exists(shortcut));

  // Apps & features.
  const std::string entry = std::string("HKCU\\") + kUninstall;
  EXPECT_NE(wine.value(entry, "DisplayVersion").find(version), std::string::npos);
  EXPECT_NE(wine.value(entry, "Publisher").find("Morvane"), std::string::npos);
  EXPECT_NE(wine.value(entry, "DisplayIcon").find("morvane.exe,0"), std::string::npos);
  EXPECT_NE(wine.value(entry, "QuietUninstallString").find("uninstall.exe\" /S"), std::string::npos);
  // File types: .lib is Morvane's, unclaimed as it was; .db only offers Morvane.
  const std::string classes = kClasses;
  EXPECT_NE(wine.value(classes + "\\.lib", "").find("Morvane.RenLibLibrary"), std::string::npos);
  EXPECT_EQ(wine.run({"reg", "query", classes + "\\.lib\\OpenWithProgids", "/v", "Morvane.RenLibLibrary"}).status, 0);
  EXPECT_EQ(wine.value(classes + "\\.db", "").find("Morvane"), std::string::npos);
  EXPECT_EQ(wine.run({"reg", "query", classes + "\\.db\\OpenWithProgids", "/v", "Morvane.RenjuDatabase"}).status, 0);
  for (const char* progid : {"Morvane.RenLibLibrary", "Morvane.RenjuDatabase"}) {
    SCOPED_TRACE(progid);
    const std::string key = classes + "\\" + progid;
    EXPECT_NE(wine.value(key + "\\DefaultIcon", "").find("morvane.exe,0"), std::string::npos);
    EXPECT_NE(wine.value(key + "\\shell\\open\\command", "").find("morvane.exe\" \"%1\""), std::string::npos);
  }
  EXPECT_EQ(wine.run({(installed / "morvane-cli.exe").string(), "--version"}).out, "morvane-cli " + version + "\n");

  // A double click runs the type's open command with the file; Wine's shell reads only the
  // machine's classes, so the command is taken from the user's as Windows' shell takes it.
  const std::string open = wine.value(classes + "\\Morvane.RenLibLibrary\\shell\\open\\command", "");
  const std::size_t program_at = open.find('"');
  const std::size_t program_end = open.find('"', program_at + 1);
  ASSERT_NE(program_end, std::string::npos) << open;
  EXPECT_EQ(open.substr(program_end + 1, 5), " \"%1\"") << open;
  if (opens_library(wine, {open.substr(program_at + 1, program_end - program_at - 1)})) {
    // Installed for the user, it keeps its settings beside itself, as the zip does.
    EXPECT_TRUE(fs::exists(installed / "renju_settings.json"));
  } else {
    std::ofstream(installed / "renju_settings.json") << "{}";
  }

  // The silent uninstall keeps only the settings.
  EXPECT_EQ(wine.run({(installed / "uninstall.exe").string(), "/S"}).status, 0);
  wine.wait_for_all();
  std::set<std::string> left = names_in(installed);
  left.erase("morvane_options.json");
  EXPECT_EQ(left, std::set<std::string>{"renju_settings.json"});
  EXPECT_FALSE(fs::exists(shortcut));
  for (const std::string& key : {entry, classes + "\\Morvane.RenLibLibrary", classes + "\\Morvane.RenjuDatabase",
                                 classes + "\\.lib", classes + "\\.db"}) {
    EXPECT_FALSE(wine.has_key(key)) << key << " is left";
  }

  // Installed again and uninstalled with the settings: nothing is left, not even the
  // journal's folder that edits leave behind once they are saved.
  ASSERT_EQ(wine.run({MORVANE_WINDOWS_INSTALLER, "/S"}).status, 0);
  fs::create_directories(installed / "morvane_journal");
  EXPECT_EQ(wine.run({(installed / "uninstall.exe").string(), "/S", "/REMOVESETTINGS"}).status, 0);
  wine.wait_for_all();
  EXPECT_FALSE(fs::exists(installed)) << "left: " << testing::PrintToString(names_in(installed));
}

TEST(WindowsInstaller, InstallsForAllUsersWhenAsked) {
  if (!fs::exists(MORVANE_WINDOWS_INSTALLER)) GTEST_SKIP() << "no installer at " << MORVANE_WINDOWS_INSTALLER;
  PrivateXServer server;
  if (server.name().empty()) GTEST_SKIP() << "Xvfb could not be started";
  FreshPrefix wine;
  wine.display = server.name();

  // Wine's user is an administrator.
  ASSERT_EQ(wine.run({MORVANE_WINDOWS_INSTALLER, "/S", "/ALLUSERS"}).status, 0);
  const fs::path installed = wine.prefix() / "drive_c" / "Program Files" / "Morvane";
  EXPECT_TRUE(fs::exists(installed / "morvane.exe"));
  const std::string entry = std::string("HKLM\\") + kUninstall;
  EXPECT_TRUE(wine.has_key(entry));
  EXPECT_TRUE(wine.has_key("HKLM\\Software\\Classes\\Morvane.RenLibLibrary"));
  EXPECT_FALSE(wine.has_key(std::string("HKCU\\") + kUninstall));
  // A double click: the shell looks the file's type up and starts its program.
  const fs::path roaming = only_user_folder(wine.prefix()) / "AppData" / "Roaming" / "Morvane";
  if (opens_library(wine, {"start", "/unix"}, true)) {
    // Wine lets anyone write into Program Files; the program keeps its settings in the
    // user's own folder all the same, as for every user of a machine.
    EXPECT_TRUE(fs::exists(roaming / "renju_settings.json"));
    EXPECT_FALSE(fs::exists(installed / "renju_settings.json"));
  }

  EXPECT_EQ(wine.run({(installed / "uninstall.exe").string(), "/S", "/REMOVESETTINGS"}).status, 0);
  wine.wait_for_all();
  EXPECT_FALSE(fs::exists(installed)) << "left: " << testing::PrintToString(names_in(installed));
  EXPECT_FALSE(fs::exists(roaming)) << "left: " << testing::PrintToString(names_in(roaming));
  EXPECT_FALSE(wine.has_key(entry));
  EXPECT_FALSE(wine.has_key("HKLM\\Software\\Classes\\Morvane.RenLibLibrary"));
}

}  // namespace
}  // namespace morvane::e2e

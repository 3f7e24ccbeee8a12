#include "platform/mapped_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace morvane {
namespace {

TEST(MappedFile, GivesTheFileBytesAndRefusesWhatIsNoFile) {
  const auto dir = std::filesystem::temp_directory_path() / ("mapped_file_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "a.lib";
  std::ofstream(file, std::ios::binary) << std::string("abc\0def", 7);
  {  // Windows keeps a mapped file from being deleted, so the mappings end first.
    auto mapped = MappedFile::open(file);
    ASSERT_TRUE(mapped.ok());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped.value().bytes().data()), mapped.value().bytes().size()),
              std::string("abc\0def", 7));
    MappedFile moved = std::move(mapped).value();
    EXPECT_EQ(moved.bytes().size(), 7u);

    std::ofstream(dir / "empty.lib", std::ios::binary).flush();
    auto empty = MappedFile::open(dir / "empty.lib");
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.value().bytes().empty());
  }

  EXPECT_FALSE(MappedFile::open(dir).ok());
  EXPECT_FALSE(MappedFile::open(dir / "missing.lib").ok());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace morvane

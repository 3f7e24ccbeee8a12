#include "app/export_png.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/export_flow.h"
#include "app/export_test_images.h"
#include "app/viewer_app.h"

namespace morvane {
namespace {

using test_images::position_coded;

std::filesystem::path temp_path(const std::string& name) {
  return std::filesystem::path(testing::TempDir()) / ("morvane_png_" + name);
}

std::string head_of(const std::filesystem::path& path, std::size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

TEST(SaveImage, PicksTheEncoderByExtension) {
  struct Case {
    const char* name;
    bool saved;
    std::string signature;
  };
  const Case cases[] = {
      {"a.png", true, "\x89PNG"},  {"b.PNG", true, "\x89PNG"}, {"c.bmp", true, "BM"},
      {"d.jpg", true, "\xFF\xD8"}, {"e.tga", true, ""},        {"f.txt", false, ""},
      {"no_extension", false, ""}, {".png", false, ""},
  };
  const CapturedImage image = position_coded(7, 5);
  const auto folder = temp_path("extensions");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = folder / c.name;
    EXPECT_EQ(save_image(path, image).ok(), c.saved);
    EXPECT_EQ(std::filesystem::exists(path), c.saved);
    if (c.saved) {
      EXPECT_EQ(head_of(path, c.signature.size()), c.signature);
    }
  }
}

TEST(SaveImage, PngKeepsEveryPixel) {
  const CapturedImage image = position_coded(13, 9);  // odd width: rows are not padded
  const auto path = temp_path("pixels.png");
  ASSERT_TRUE(save_image(path, image).ok());
  int width = 0, height = 0, channels = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(path.string().c_str(), &width, &height, &channels, 4),
                                                         stbi_image_free);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(width, 13);
  ASSERT_EQ(height, 9);
  EXPECT_TRUE(std::equal(image.rgba.begin(), image.rgba.end(), pixels.get()));
}

TEST(SaveImage, FailsQuietlyWhereNothingCanBeWritten) {
  EXPECT_FALSE(save_image(temp_path("missing_dir") / "x.png", position_coded(2, 2)).ok());
  EXPECT_FALSE(save_image(temp_path("empty.png"), CapturedImage{}).ok());
}

TEST(CompleteSave, AsksWithTheRightFilterAndWritesOnlyWhenAPathIsChosen) {
  const auto path = temp_path("chosen.png");
  std::filesystem::remove(path);
  std::vector<std::string> asked;
  const auto cancel = [&](const SaveDialogRequest& r) -> std::optional<std::filesystem::path> {
    asked.push_back(std::string(r.filter_name) + "|" + std::string(r.extension) + "|" + std::string(r.default_name));
    return std::nullopt;
  };
  ViewerApp app;
  app.settings.ui_language = UiLanguage::English;
  complete_save(app, PngSave{position_coded(4, 4)}, cancel);
  complete_save(app, GifSave{GifJob{{}, {position_coded(4, 4)}, {}}}, cancel);
  EXPECT_EQ(asked, (std::vector<std::string>{"PNG Image|png|renju_board.png", "GIF Image|gif|renju_board.gif"}));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(app.status.message) << "a cancelled dialog says nothing";

  complete_save(app, PngSave{position_coded(4, 4)}, [&](const SaveDialogRequest&) { return std::optional(path); });
  EXPECT_EQ(head_of(path, 4), "\x89PNG");
}

}  // namespace
}  // namespace morvane

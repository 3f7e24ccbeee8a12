/*
 * Writes a picture of four bytes a pixel in the format its file extension names, using
 * stb_image_write. The size is checked first and the extension then selects the writer, so an
 * empty picture or an unknown extension is refused before any file is touched.
 */
#include "app/png_writer.h"

#include <stb_image_write.h>  // the implementation lives in Debian's libstb

#include <algorithm>
#include <climits>
#include <string>

#include "app/image.h"

namespace morvane {

namespace {

std::string lowercase_extension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  // Changes only A to Z, whatever the locale, so "PNG" and "png" select the same writer.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return extension;
}

constexpr int kJpegQuality = 75;

}  // namespace

Status save_image(const std::filesystem::path& path, const CapturedImage& image) {
  if (!is_well_formed(image) || image.width == 0 || image.height == 0) {
    return IoError{ErrorKind::InvalidData, "empty image"};
  }
  // The PNG row length below is width * 4 as an int, so the width may reach only a quarter of
  // INT_MAX.
  if (image.width > INT_MAX / 4 || image.height > INT_MAX) return IoError{ErrorKind::InvalidData, "too large"};
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  const std::string file = path.string();
  const std::string extension = lowercase_extension(path);
  int written = 0;
  if (extension == "png") {
    written = stbi_write_png(file.c_str(), width, height, 4, image.rgba.data(), width * 4);
  } else if (extension == "bmp") {
    written = stbi_write_bmp(file.c_str(), width, height, 4, image.rgba.data());
  } else if (extension == "tga") {
    written = stbi_write_tga(file.c_str(), width, height, 4, image.rgba.data());
  } else if (extension == "jpg" || extension == "jpeg") {
    written = stbi_write_jpg(file.c_str(), width, height, 4, image.rgba.data(), kJpegQuality);
  } else {
    return IoError{ErrorKind::InvalidData, "unsupported extension"};
  }
  if (written == 0) return IoError{ErrorKind::Io, "write failed"};
  return success();
}

}  // namespace morvane

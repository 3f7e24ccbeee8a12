#include "app/export_png.h"

#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <string>

#include "app/export_image.h"
#include "platform/atomic_write.h"
#include "platform/utf8_path.h"

namespace morvane {

namespace {

std::string lowercase_extension(const std::filesystem::path& path) {
  std::string extension = utf8_from_path(path.extension());
  if (!extension.empty()) extension.erase(0, 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return extension;
}

constexpr int kJpegQuality = 75;

void append_bytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

Status save_image(const std::filesystem::path& path, const CapturedImage& image) {
  if (!is_well_formed(image) || image.width == 0 || image.height == 0) {
    return IoError{ErrorKind::InvalidData, "empty image"};
  }
  if (image.width > INT_MAX / 4 || image.height > INT_MAX) return IoError{ErrorKind::InvalidData, "too large"};
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  const std::string extension = lowercase_extension(path);
  // Encoded in memory and saved like a record file: any Unicode name, and a failed save
  // leaves no half-written picture behind.
  std::string encoded;
  int written = 0;
  if (extension == "png") {
    written = stbi_write_png_to_func(append_bytes, &encoded, width, height, 4, image.rgba.data(), width * 4);
  } else if (extension == "bmp") {
    written = stbi_write_bmp_to_func(append_bytes, &encoded, width, height, 4, image.rgba.data());
  } else if (extension == "tga") {
    written = stbi_write_tga_to_func(append_bytes, &encoded, width, height, 4, image.rgba.data());
  } else if (extension == "jpg" || extension == "jpeg") {
    written = stbi_write_jpg_to_func(append_bytes, &encoded, width, height, 4, image.rgba.data(), kJpegQuality);
  } else {
    return IoError{ErrorKind::InvalidData, "unsupported extension"};
  }
  if (written == 0) return IoError{ErrorKind::Io, "write failed"};
  return write_file_atomically(path, encoded);
}

}  // namespace morvane

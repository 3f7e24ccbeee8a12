// Scales the program's icon picture to one of the icon theme's sizes, for the Linux
// package: scale_icon INPUT.png SIZE OUTPUT.png. Built and run on the build machine only.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: scale_icon INPUT.png SIZE OUTPUT.png\n", stderr);
    return 2;
  }
  const int size = std::atoi(argv[2]);
  int width = 0;
  int height = 0;
  int channels = 0;
  const std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(argv[1], &width, &height, &channels, 4),
                                                               stbi_image_free);
  if (!pixels || size <= 0) {
    std::fprintf(stderr, "scale_icon: can't read %s\n", argv[1]);
    return 1;
  }
  std::vector<unsigned char> scaled(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  // In linear light with alpha weighting, so the antialiased edge keeps its shade.
  if (stbir_resize_uint8_srgb(pixels.get(), width, height, 0, scaled.data(), size, size, 0, 4, 3, 0) == 0 ||
      stbi_write_png(argv[3], size, size, 4, scaled.data(), size * 4) == 0) {
    std::fprintf(stderr, "scale_icon: can't write %s\n", argv[3]);
    return 1;
  }
  return 0;
}

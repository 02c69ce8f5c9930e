/*
 * Keeps pixels row by row in one byte array, four bytes each, and moves them to and from PNG
 * files. At and Set share a bounds check, so a read outside gives transparent black and a write
 * outside does nothing.
 */
#include "frontend/render/RgbaImage.h"

#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/render/RgbImage.h"

namespace frontend {

namespace {
std::size_t Offset(const RgbaImage& image, int x, int y) {
  // Widened before multiplying, so that a large picture does not overflow int. In a picture 10
  // wide, pixel (3, 2) starts at (2 * 10 + 3) * 4 = 92.
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
          static_cast<std::size_t>(x)) *
         4;
}

bool Inside(const RgbaImage& image, int x, int y) {
  return x >= 0 && y >= 0 && x < image.width && y < image.height;
}
}  // namespace

RgbaImage RgbaImage::Blank(int width, int height) {
  RgbaImage image;
  // Stops a negative size from being cast to a huge count.
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  return image;
}

glm::u8vec4 RgbaImage::At(int x, int y) const {
  if (!Inside(*this, x, y)) return glm::u8vec4(0);
  std::size_t i = Offset(*this, x, y);
  return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void RgbaImage::Set(int x, int y, glm::u8vec4 rgba) {
  if (!Inside(*this, x, y)) return;
  std::size_t i = Offset(*this, x, y);
  for (int c = 0; c < 4; ++c) {
    pixels[i + static_cast<std::size_t>(c)] = rgba[c];
  }
}

bool WriteRgbaPng(const RgbaImage& image, const std::filesystem::path& path) {
  return engine::WritePngFile(engine::EncodePngRows(image.pixels, image.width, image.height, 4),
                              image.width, image.height, path);
}

RgbaImage ReadRgbaPng(const std::filesystem::path& path, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb_image convert to four channels whatever the file holds, which the copy
  // of w * h * 4 bytes below relies on.
  stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    error = "cannot read '" + path.string() + "': " + stbi_failure_reason();
    return {};
  }
  RgbaImage image = RgbaImage::Blank(w, h);
  std::copy(data, data + image.pixels.size(), image.pixels.begin());
  stbi_image_free(data);
  return image;
}

}  // namespace frontend

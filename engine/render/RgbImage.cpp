/*
 * Fills and samples 8-bit RGB images and saves them as PNG. Pixels are packed row by row, three
 * bytes each, without padding. A failed encoding travels as an empty byte vector, which
 * WritePngFile turns into a log line and false.
 */
#include "engine/render/RgbImage.h"

#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::uint8_t ToByte(float v) {
  // Adding 0.5 before truncation rounds to the nearest byte: 0.5 becomes 127.5, then 128.
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

RgbImage RgbImage::Filled(int width, int height, glm::vec3 color) {
  RgbImage image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  // The cast comes first so that the whole product is computed in size_t and not in int.
  image.pixels.resize(static_cast<std::size_t>(width) * height * 3);
  const std::uint8_t rgb[3] = {ToByte(color.r), ToByte(color.g), ToByte(color.b)};
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = rgb[i % 3];
  return image;
}

glm::u8vec3 RgbImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec3(0);
  // Pixel (2, 1) of an image 4 wide starts at byte (1 * 4 + 2) * 3 = 18.
  std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
  return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

std::vector<std::uint8_t> EncodePngRows(const std::vector<std::uint8_t>& pixels, int width,
                                        int height, int channels) {
  // The encoder gets a bare pointer and cannot see the vector's length, so a short buffer must be
  // refused here. Surplus bytes are ignored.
  if (width <= 0 || height <= 0 ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                          static_cast<std::size_t>(channels)) {
    return {};
  }
  std::vector<std::uint8_t> png;
  // Captures nothing, so it converts to the plain function pointer stb needs; the output vector
  // arrives through context. Appending lets the data come in several pieces.
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  if (!stbi_write_png_to_func(append, &png, width, height, channels, pixels.data(),
                              width * channels)) {
    return {};
  }
  return png;
}

std::vector<std::uint8_t> EncodePng(const RgbImage& image) {
  return EncodePngRows(image.pixels, image.width, image.height, 3);
}

bool WritePng(const RgbImage& image, const std::filesystem::path& path) {
  return WritePngFile(EncodePng(image), image.width, image.height, path);
}

bool WritePngFile(const std::vector<std::uint8_t>& png, int width, int height,
                  const std::filesystem::path& path) {
  if (png.empty()) {
    Log::Error("PNG: cannot encode a " + std::to_string(width) + " x " + std::to_string(height) +
               " image for '" + path.string() + "'");
    return false;
  }
  std::filesystem::path temp = path;
  // Written beside the target, as in "shot.png.part", and renamed once complete, so a failed write
  // leaves an existing target untouched.
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffer, so the test below also catches errors that appear only then, as
    // well as a failed open.
    out.close();
    if (!out) {
      Log::Error("PNG: cannot write '" + path.string() + "'");
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    Log::Error("PNG: cannot write '" + path.string() + "': " + ec.message());
    // Reuses ec, so the message has to be logged before this call.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace engine

#pragma once
// A 24-bit RGB picture, rows from the top, and its PNG encoding (what a screen capture gives
// and what a share or a --screenshot writes).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 3, row 0 at the top

  static RgbImage Filled(int width, int height, glm::vec3 color);
  bool empty() const { return width <= 0 || height <= 0; }
  glm::u8vec3 At(int x, int y) const;  // (0, 0) is the top-left pixel
};

// Empty when the image is empty or the encoder fails.
std::vector<std::uint8_t> EncodePng(const RgbImage& image);
// PNG bytes of rows of `channels` bytes a pixel (3 RGB, 4 RGBA), row 0 at the top; empty when
// the rows are too short or the encoder fails.
std::vector<std::uint8_t> EncodePngRows(const std::vector<std::uint8_t>& pixels, int width,
                                        int height, int channels);
// Writes beside the target and renames, so a failed write never leaves a torn file. Failures
// are an error line naming the path.
bool WritePng(const RgbImage& image, const std::filesystem::path& path);
// The same for PNG bytes already encoded (empty ones are an encoding failure of a width x
// height picture).
bool WritePngFile(const std::vector<std::uint8_t>& png, int width, int height,
                  const std::filesystem::path& path);

}  // namespace engine

#pragma once
// A 32-bit RGBA picture with straight (not premultiplied) alpha, rows from the top, and its PNG
// files: what icons are made of and what the sprite catalog reads.
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace frontend {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4, row 0 at the top

  static RgbaImage Blank(int width, int height);
  bool empty() const { return width <= 0 || height <= 0; }
  glm::u8vec4 At(int x, int y) const;  // (0, 0) is the top-left pixel; outside: transparent
  void Set(int x, int y, glm::u8vec4 rgba);
};

// Writes beside the target and renames, so a failed write never leaves a torn file. Failures
// are an error line naming the path.
bool WriteRgbaPng(const RgbaImage& image, const std::filesystem::path& path);
// Empty, with `error` saying why, when the file is missing or not a picture.
RgbaImage ReadRgbaPng(const std::filesystem::path& path, std::string& error);

}  // namespace frontend

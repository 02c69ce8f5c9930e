#pragma once
// How each sprite name is drawn: a picture from the sprites folder (NAME.png) when there is one,
// otherwise a clean procedural shape chosen from the name (circles for knobs and coins, rings,
// stars, arrows, rounded rectangles for the rest; no name is a plain rectangle).
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontend/ui/UiGeometry.h"

namespace frontend {

struct SpriteLook {
  UiShape shape = UiShape::RoundedRect;
  float parameter = 0.35f;  // corner radius (fraction of the height) or ring thickness
  int image = -1;           // index into images(), for UiShape::Sprite
};

struct SpriteImage {
  std::string name;
  glm::ivec2 size{0};
  std::vector<std::uint8_t> rgba;
};

// The look of a name without pictures.
SpriteLook ProceduralLook(std::string_view name);
// A name that may become a file path: relative, no "..", only letters, digits and "_-. /".
bool SafeSpriteName(std::string_view name);

class SpriteCatalog {
 public:
  explicit SpriteCatalog(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}

  const SpriteLook& Look(const std::string& name);
  const std::vector<SpriteImage>& images() const { return images_; }

 private:
  SpriteLook Resolve(const std::string& name);

  std::filesystem::path folder_;
  std::unordered_map<std::string, SpriteLook> looks_;
  std::vector<SpriteImage> images_;
};

}  // namespace frontend

#pragma once
// The size of the screen the UI is laid out on, in pixels. The frontend sets it from its window;
// headless worlds keep the portrait default.
#include <glm/glm.hpp>

#include "engine/core/WorldSystem.h"

namespace engine {

class World;

class Screen : public WorldSystem {
 public:
  static constexpr glm::vec2 kDefaultSize{1080.0f, 1920.0f};

  explicit Screen(World&) {}

  glm::vec2 size() const { return size_; }
  // Non-positive or non-finite sizes are refused with a warning.
  void SetSize(glm::vec2 pixels);

  // The world's screen size, or the default when no Screen was set up.
  static glm::vec2 SizeOf(const World& world);

 private:
  glm::vec2 size_ = kDefaultSize;
};

}  // namespace engine

/*
 * Holds the pixel size that the UI is laid out on, keeping the previous one when a bad size comes
 * in.
 */
#include "engine/ui/Screen.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Screen::SetSize(glm::vec2 pixels) {
  // Negating the > test also refuses NaN, which fails any ordered comparison.
  if (!(pixels.x > 0 && pixels.y > 0) || !std::isfinite(pixels.x) || !std::isfinite(pixels.y)) {
    Log::Warning("Screen: refused size " + std::to_string(pixels.x) + " x " +
                 std::to_string(pixels.y) + " (must be positive)");
    return;
  }
  size_ = pixels;
}

glm::vec2 Screen::SizeOf(const World& world) {
  const Screen* s = world.Get<Screen>();
  return s ? s->size() : kDefaultSize;
}

}  // namespace engine

/*
 * Sets the device's quality level and adjusts the scene once, in Awake. LevelFor turns memory into
 * a level, and Apply writes that level's settings into the main light, the main camera and the
 * particle effects. The changes are made in place and no original values are kept.
 */
#include "game/shell/presentation/GraphicsQuality.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

// A value equal to a limit belongs to the higher level: with the defaults 2048 gives 1 and 4096
// gives 2.
int GraphicsQuality::LevelFor(int memoryMb) const {
  if (memoryMb < _lowMemory) return 0;
  if (memoryMb < _midMemory) return 1;
  return 2;
}

void GraphicsQuality::Awake() {
  if (_midMemory < _lowMemory) {
    engine::Log::Warning("GraphicsQuality: _midMemory " + std::to_string(_midMemory) +
                         " is below _lowMemory " + std::to_string(_lowMemory) + "; using " +
                         std::to_string(_lowMemory) + " for both");
    // With equal limits level 1 is never chosen.
    _midMemory = _lowMemory;
  }
  engine::Device* device = world().Get<engine::Device>();
  // Without a device the memory counts as _midMemory, which gives level 2.
  const int memory = device ? device->SystemMemorySize() : _midMemory;
  level_ = LevelFor(memory);
  if (device) device->SetQualityLevel(level_);
  const auto index = static_cast<std::size_t>(level_);
  Apply(index < levels.size() ? levels[index] : QualitySettings{});
  engine::Log::Info("GraphicsQuality: " + std::to_string(memory) + " MB of memory, quality level " +
                    std::to_string(level_));
}

void GraphicsQuality::Apply(const QualitySettings& settings) {
  if (!settings.shadows) {
    if (engine::Light* sun = engine::Light::Main(world())) sun->shadowStrength = 0;
  }
  if (engine::Camera* camera = engine::Camera::Main(world())) {
    camera->renderScale = std::clamp(settings.resolutionScale, 0.25f, 1.0f);
  }
  const float rate = std::clamp(settings.particleRate, 0.0f, 1.0f);
  if (rate >= 1.0f) return;
  // Templates included, so that effects copied later are already turned down.
  for (engine::ParticleEffect* effect : world().FindObjectsOfType<engine::ParticleEffect>(true)) {
    // Multiplies the present value, so applying 0.35 twice would leave 0.1225 of the rate.
    effect->rate *= rate;
    // Rounding up keeps small bursts alive: at 0.35 a burst of 1 stays 1 and 10 becomes 4.
    effect->burstCount = static_cast<int>(std::ceil(static_cast<float>(effect->burstCount) * rate));
    effect->maxParticles =
        std::max(1, static_cast<int>(std::ceil(static_cast<float>(effect->maxParticles) * rate)));
  }
}

ORCHARD_REFLECT(GraphicsQuality) {
  r.Field("_lowMemory", &GraphicsQuality::_lowMemory);
  r.Field("_midMemory", &GraphicsQuality::_midMemory);
  r.Field("levels", &GraphicsQuality::levels);
}

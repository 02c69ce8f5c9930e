#pragma once
// Whether the run is a development build, as the world's device says (a world without one is a
// release build).
#include "engine/core/World.h"
#include "engine/device/Device.h"

namespace services {

inline bool IsDevelopmentBuild(const engine::World& world) {
  const auto* device = world.Get<engine::Device>();
  return device && device->IsDevelopmentBuild();
}

}  // namespace services

#pragma once
// The live particle effects and on-screen joysticks of a world, the kinds the renderer reads
// that keep no list of their own. One walk of the active object tree finds both, comparing
// registered types instead of casting: a per-type search of every object (dynamic casts and a
// list per object) cost more than the rest of a frame's collecting.
#include <vector>

#include "engine/core/World.h"

namespace engine {
class Joystick;
class ParticleEffect;
struct TypeInfo;
}  // namespace engine

namespace frontend {

class LiveComponents {
 public:
  LiveComponents();
  void Gather(const engine::World& world);
  // Active and enabled, in the order of the object tree (roots in the world's order).
  const std::vector<const engine::ParticleEffect*>& particleEffects() const { return effects_; }
  const std::vector<const engine::Joystick*>& joysticks() const { return joysticks_; }

 private:
  void Visit(const engine::SceneObject& object);

  const engine::TypeInfo* effectType_;
  const engine::TypeInfo* joystickType_;
  std::vector<const engine::ParticleEffect*> effects_;
  std::vector<const engine::Joystick*> joysticks_;
};

}  // namespace frontend

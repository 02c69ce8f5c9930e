/*
 * Collects a world's running particle effects and joysticks by walking the object tree depth
 * first, parents before children. Gather starts both lists afresh, and they hold plain pointers
 * without ownership, so the results are good only while those components live.
 */
#include "frontend/render/LiveComponents.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Registry.h"
#include "engine/ui/Joystick.h"

namespace frontend {

LiveComponents::LiveComponents()
    : effectType_(engine::Registry::Of<engine::ParticleEffect>()),
      joystickType_(engine::Registry::Of<engine::Joystick>()) {}

void LiveComponents::Gather(const engine::World& world) {
  effects_.clear();
  joysticks_.clear();
  for (const engine::SceneObject* root : world.Roots())
    Visit(*root);
}

void LiveComponents::Visit(const engine::SceneObject& object) {
  // Everything under an inactive object is inactive too.
  if (!object.activeInHierarchy() || object.destroyed()) return;
  for (const auto& c : object.components()) {
    const engine::TypeInfo* type = c->type();
    if (!type || !c->enabled() || c->destroyed()) continue;
    // A null registered type turns off the search for its kind. The IsA match is what entitles the
    // static_cast below.
    if (effectType_ && type->IsA(*effectType_)) {
      effects_.push_back(static_cast<const engine::ParticleEffect*>(c.get()));
    } else if (joystickType_ && type->IsA(*joystickType_)) {
      joysticks_.push_back(static_cast<const engine::Joystick*>(c.get()));
    }
  }
  for (const engine::Transform* child : object.transform().children())
    Visit(child->gameObject());
}

}  // namespace frontend

#include "engine/render/Light.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/RenderSet.h"

namespace engine {

Light::~Light() {
  // Normally OnDisable has left the set; this only guards against a missed teardown.
  if (!inRenderSet_) return;
  if (auto* set = world().Get<RenderSet>()) RenderSet::Remove(set->lights_, *this);
}

void Light::OnEnable() {
  RenderSet& set = world().GetOrEmplace<RenderSet>();
  RenderSet::Add(set.lights_, *this);
}

void Light::OnDisable() {
  if (auto* set = world().Get<RenderSet>()) RenderSet::Remove(set->lights_, *this);
}

Light* Light::Main(const World& world) {
  // The only enabled light, as there nearly always is, without searching every object; with
  // several the first in the world's order wins, as the search finds.
  if (const auto* set = world.Get<RenderSet>(); set && set->lights().size() == 1) {
    Light* only = set->lights().front();
    if (only->isActiveAndEnabled() && !only->gameObject().destroyed()) return only;
  }
  for (Light* c : world.FindObjectsOfType<Light>()) {
    if (c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

ORCHARD_REFLECT(Light) {
  r.Field("color", &Light::color);
  r.Field("intensity", &Light::intensity);
  r.Field("ambientColor", &Light::ambientColor);
  r.Field("shadowStrength", &Light::shadowStrength);
}

}  // namespace engine

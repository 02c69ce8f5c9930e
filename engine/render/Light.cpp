#include "engine/render/Light.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine {

Light* Light::Main(const World& world) {
  for (Light* l : world.FindObjectsOfType<Light>()) {
    if (l->isActiveAndEnabled()) return l;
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

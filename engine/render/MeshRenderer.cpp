#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Registry.h"

namespace engine {

glm::vec3 PrimitiveHalfExtents(Primitive primitive) {
  switch (primitive) {
    case Primitive::Capsule:
      return {0.5f, 1.0f, 0.5f};
    case Primitive::Plane:
      return {5.0f, 0.0f, 5.0f};
    case Primitive::Quad:
      return {0.5f, 0.5f, 0.0f};
    default:
      return glm::vec3(0.5f);
  }
}

bool IsFlat(Primitive primitive) {
  return primitive == Primitive::Plane || primitive == Primitive::Quad;
}

void MeshRenderer::SetAlpha(float a) {
  color.a = std::clamp(a, 0.0f, 1.0f);
}

ORCHARD_REFLECT(MeshRenderer) {
  r.Field("primitive", &MeshRenderer::primitive);
  r.Field("color", &MeshRenderer::color);
  r.Field("emissive", &MeshRenderer::emissive);
  r.Field("castShadows", &MeshRenderer::castShadows);
  r.Field("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace engine

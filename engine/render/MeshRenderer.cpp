/*
 * Ties a renderer's place in the world's RenderSet to its being enabled, and lists its reflected
 * fields. A renderer faded to alpha 0 stays in the set; only visible() turns false.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/RenderSet.h"

namespace engine {

MeshRenderer::~MeshRenderer() {
  // Normally OnDisable has left the set; this only guards against a missed teardown.
  if (setSlot_ == kNoSlot) return;
  if (auto* set = world().Get<RenderSet>()) set->Remove(*this);
}

void MeshRenderer::OnEnable() {
  world().GetOrEmplace<RenderSet>().Add(*this);
}

void MeshRenderer::OnDisable() {
  if (auto* set = world().Get<RenderSet>()) set->Remove(*this);
}

void MeshRenderer::SetAlpha(float a) {
  // Stores 1.2 as 1; SetColor and direct writes to color bypass this clamp.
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

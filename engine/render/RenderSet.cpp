/*
 * Keeps the lists of enabled renderers, cameras and lights, and holds world matrices for static
 * scenery. Each member records its own membership, a slot or a flag, which must change together
 * with the list.
 */
#include "engine/render/RenderSet.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldMatrix.h"

namespace engine {

RenderSet::RenderSet(World&) {}

RenderSet::~RenderSet() {
  // Components may outlive the set; with their marks cleared, their destructors return early.
  for (Entry& e : meshes_)
    e.renderer->setSlot_ = MeshRenderer::kNoSlot;
  for (Camera* c : cameras_)
    c->inRenderSet_ = false;
  for (Light* l : lights_)
    l->inRenderSet_ = false;
}

void RenderSet::Add(MeshRenderer& renderer) {
  if (renderer.setSlot_ != MeshRenderer::kNoSlot) return;
  renderer.setSlot_ = meshes_.size();
  meshes_.push_back(Entry{&renderer});
}

void RenderSet::Remove(MeshRenderer& renderer) {
  std::size_t slot = renderer.setSlot_;
  // kNoSlot is the largest size_t, so a renderer that never joined fails the range test.
  if (slot >= meshes_.size() || meshes_[slot].renderer != &renderer) return;
  if (slot + 1 != meshes_.size()) {
    // The last entry fills the gap, bringing its matrix and pin along: removing slot 1 of 4 moves
    // slot 3 there, and its renderer must learn the new slot.
    meshes_[slot] = meshes_.back();
    meshes_[slot].renderer->setSlot_ = slot;
  }
  meshes_.pop_back();
  renderer.setSlot_ = MeshRenderer::kNoSlot;
}

// Cameras and lights are few; their lists keep the order of enabling.
template <class T>
void RenderSet::Add(std::vector<T*>& list, T& item) {
  if (item.inRenderSet_) return;
  list.push_back(&item);
  item.inRenderSet_ = true;
}

template <class T>
void RenderSet::Remove(std::vector<T*>& list, T& item) {
  if (!item.inRenderSet_) return;
  std::erase(list, &item);
  item.inRenderSet_ = false;
}

// The template bodies live here but are called from the camera and light sources, so both types
// are instantiated explicitly.
template void RenderSet::Add<Camera>(std::vector<Camera*>&, Camera&);
template void RenderSet::Remove<Camera>(std::vector<Camera*>&, Camera&);
template void RenderSet::Add<Light>(std::vector<Light*>&, Light&);
template void RenderSet::Remove<Light>(std::vector<Light*>&, Light&);

bool RenderSet::IsStaticScenery(const SceneObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (t->gameObject().isStatic()) return true;
  }
  return false;
}

const glm::mat4& RenderSet::WorldMatrix(Entry& entry) {
  if (!IsStaticScenery(entry.renderer->gameObject())) {
    // Dropping the pin makes an entry that turns static again take a fresh matrix and a new
    // number. Numbers start at 1, leaving 0 to mean not held.
    entry.pin = 0;
    entry.world = ComposeWorldMatrix(entry.renderer->transform());
  } else if (entry.pin == 0) {
    entry.pin = ++pins_;
    entry.world = ComposeWorldMatrix(entry.renderer->transform());
  }
  return entry.world;
}

}  // namespace engine

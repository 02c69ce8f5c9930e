#pragma once
// What the world draws with, kept up to date by the components' own OnEnable/OnDisable so that
// a renderer walks dense lists instead of searching every object each frame: the live mesh
// renderers, cameras and lights.
// A mesh renderer whose object (or an ancestor) carries the static hint is static scenery: its
// world matrix is taken once, when it is first asked for after the renderer joined or became
// static, and reused until it leaves (disabled, deactivated, destroyed) or loses the hint.
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class SceneObject;
class World;

class RenderSet : public WorldSystem {
 public:
  struct Entry {
    MeshRenderer* renderer;  // removed by its OnDisable before it goes, so never dangles
    glm::mat4 world{1.0f};   // cached while pinned
    // Non-zero while the entry is static scenery whose matrix is held; a new value each time it
    // is pinned, so that what others derive from the matrix can be kept against it.
    std::uint64_t pin = 0;
  };

  explicit RenderSet(World& world);
  ~RenderSet() override;
  RenderSet(const RenderSet&) = delete;
  RenderSet& operator=(const RenderSet&) = delete;

  // In the order they joined, except that a leaver's place goes to the last one.
  std::span<Entry> meshes() { return meshes_; }
  std::span<Camera* const> cameras() const { return cameras_; }
  std::span<Light* const> lights() const { return lights_; }

  // The entry's world matrix: the held one for static scenery, else computed now.
  const glm::mat4& WorldMatrix(Entry& entry);
  // The object or one of its ancestors carries the static hint.
  static bool IsStaticScenery(const SceneObject& object);

 private:
  friend class MeshRenderer;
  friend class Camera;
  friend class Light;
  void Add(MeshRenderer& renderer);
  void Remove(MeshRenderer& renderer);
  template <class T>
  static void Add(std::vector<T*>& list, T& item);
  template <class T>
  static void Remove(std::vector<T*>& list, T& item);

  std::vector<Entry> meshes_;
  std::uint64_t pins_ = 0;
  std::vector<Camera*> cameras_;  // in the order they were enabled
  std::vector<Light*> lights_;
};

}  // namespace engine

#pragma once
// A node of the scene: name, tag, activation, static hint, one Transform and its components.
// Objects are owned by their World; everything else holds them through Ref<SceneObject>.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class World;

class SceneObject : public RefTarget {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // The id the object had in its scene file (empty for copies); the automation protocol uses it.
  const std::string& sceneId() const { return sceneId_; }
  void SetSceneId(std::string id) { sceneId_ = std::move(id); }
  bool isStatic() const { return static_; }
  void SetStatic(bool s) { static_ = s; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool destroyed() const { return destroyPending_; }

  // Components, in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T, class... A>
  T& AddComponent(A&&... args);
  Component& AddComponent(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInParent() const;

  // Full path of names from the scene root, e.g. "Town1/Trees/Tree0".
  std::string Path() const;

 private:
  friend class World;
  friend class Transform;
  friend class Component;

  void OnParentChanged(bool wasActive);
  void RefreshActivation();
  void Activate();
  void Deactivate();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  World& world_;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::string sceneId_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool static_ = false;
  bool building_ = false;  // true while a scene or copy is being assembled
  bool destroyPending_ = false;
  bool keepOnLoad_ = false;
  std::size_t worldIndex_ = 0;
};

}  // namespace engine

// Component needs SceneObject complete; SceneObject's templates need Component complete.
#include "engine/core/Component.h"

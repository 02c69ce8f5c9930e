#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the object tree.
// Children keep their order; iteration helpers copy the list so the tree may change meanwhile.
// The world matrix is cached: a change marks the transform and its subtree dirty, and reading
// rebuilds only what is dirty, so a collider or renderer that did not move costs nothing. World
// position and rotation are cached too, computed exactly as the parent chain gives them.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

// Euler angles in degrees (applied Z, X, then Y) to and from a rotation.
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& rotation);

class Transform : public RefTarget {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& gameObject() const { return owner_; }

  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& r);
  void SetLocalScale(const glm::vec3& s);
  // Euler angles in degrees, applied in the order Z, X, Y like the editor shows them.
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  glm::vec3 eulerAngles() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& r);
  void SetEulerAngles(const glm::vec3& degrees);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  // Cached; not to be read from another thread while the main thread moves things.
  glm::mat4 localToWorldMatrix() const;
  // Changes whenever the world matrix was rebuilt after a change of this transform or of an
  // ancestor: a reader that kept the value knows its copy of the placement is still good.
  std::uint32_t worldVersion() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
  void Rotate(const glm::vec3& eulerDegrees);  // in local space
  void Translate(const glm::vec3& delta) { SetPosition(position() + delta); }

  Transform* parent() const { return parent_; }
  Transform& root();
  // Reparents; keepWorld keeps the world position, rotation and (approximately) scale.
  void SetParent(Transform* parent, bool keepWorld = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* Child(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(ChildCount() - 1); }
  // A child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class World;
  void DetachFromParent();
  // Invariant: a dirty transform's whole subtree is dirty (a clean one has clean ancestors).
  void MarkWorldDirty();
  void RebuildWorld() const;

  SceneObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable std::uint32_t worldVersion_ = 0;
  mutable bool worldDirty_ = true;
  // Valid while their version equals worldVersion_ (and the transform is clean).
  mutable glm::vec3 position_{0.0f};
  mutable glm::quat rotation_{1, 0, 0, 0};
  mutable std::uint32_t positionVersion_ = 0, rotationVersion_ = 0;
};

}  // namespace engine

/*
 * Keeps the local position, rotation and scale as the source of truth and derives world values
 * from them through the parent chain. Local setters store a value and mark the subtree dirty;
 * world setters convert to the parent's space and then go through the local setters. Reading the
 * matrix or its version rebuilds what is dirty, and the cached world position and rotation are
 * checked against that version. The tree functions edit the parent pointer and the parent's child
 * list together, and reparenting ends by telling the owning object, so activation can follow the
 * move.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

glm::quat FromEuler(const glm::vec3& deg) {
  glm::vec3 r = glm::radians(deg);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts first, so a vector is turned about Z, then X, then Y; ToEuler
  // depends on this order.
  return qy * qx * qz;
}

float Wrap360(float deg) {
  // fmod keeps the sign, so -90 stays -90 here and becomes 270 below. A tiny negative such as
  // -0.0001 would land just under 360 and is snapped to 0.
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  if (w >= 359.9995f) w = 0;
  return w;
}

glm::vec3 ToEuler(const glm::quat& q) {
  // Inverse of FromEuler (Y * X * Z order).
  glm::mat3 m = glm::mat3_cast(q);
  // glm indexes column first. For Y * X * Z this element is -sin(x), and the elements read below
  // are sin and cos of y or z, each times cos(x), which atan2 cancels.
  float sx = -m[2][1];
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near 90 degrees of pitch cos(x) vanishes, and Y and Z turn about the same axis. The whole
    // turn goes to y: angles (90, 30, 10) read back as about (90, 20, 0), the same rotation.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  return {Wrap360(d.x), Wrap360(d.y), Wrap360(d.z)};
}

// Bit for bit, so that writing a value the transform already holds changes nothing at all (and
// +0 and -0, which compare equal, still count as a change).
template <class V>
bool SameBits(const V& a, const V& b) {
  return std::memcmp(&a, &b, sizeof(V)) == 0;
}

}  // namespace

glm::quat QuatFromEuler(const glm::vec3& degrees) {
  return FromEuler(degrees);
}
glm::vec3 EulerFromQuat(const glm::quat& rotation) {
  return ToEuler(rotation);
}

glm::vec3 Transform::localEulerAngles() const {
  return ToEuler(localRotation_);
}
void Transform::SetLocalPosition(const glm::vec3& p) {
  if (SameBits(p, localPosition_)) return;
  localPosition_ = p;
  MarkWorldDirty();
}

void Transform::SetLocalRotation(const glm::quat& r) {
  // Normalizing before the comparison keeps repeated Rotate calls from drifting away from unit
  // length.
  glm::quat unit = glm::normalize(r);
  if (SameBits(unit, localRotation_)) return;
  localRotation_ = unit;
  MarkWorldDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  if (SameBits(s, localScale_)) return;
  localScale_ = s;
  MarkWorldDirty();
}

void Transform::SetLocalEulerAngles(const glm::vec3& d) {
  glm::quat r = FromEuler(d);
  if (SameBits(r, localRotation_)) return;
  localRotation_ = r;
  MarkWorldDirty();
}
glm::vec3 Transform::eulerAngles() const {
  return ToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
  SetRotation(FromEuler(d));
}

void Transform::MarkWorldDirty() {
  // Stopping here is right only because a dirty transform's subtree is already dirty. Several
  // moves between two reads therefore walk the children once.
  if (worldDirty_) return;
  worldDirty_ = true;
  for (Transform* child : children_)
    child->MarkWorldDirty();
}

void Transform::RebuildWorld() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                    glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  // Asking the parent for its matrix rebuilds dirty ancestors first, so clearing the flag below
  // never leaves a clean transform under a dirty one.
  world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
  worldDirty_ = false;
  ++worldVersion_;
}

glm::mat4 Transform::localToWorldMatrix() const {
  if (worldDirty_) RebuildWorld();
  return world_;
}

std::uint32_t Transform::worldVersion() const {
  if (worldDirty_) RebuildWorld();
  return worldVersion_;
}

glm::vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  // Fetching the version rebuilds a dirty matrix and raises the count, which makes the cached
  // position stale. The first rebuild gives 1, so the initial 0 never passes as valid.
  std::uint32_t version = worldVersion();
  if (positionVersion_ != version) {
    position_ = parent_->TransformPoint(localPosition_);
    positionVersion_ = version;
  }
  return position_;
}

glm::quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  std::uint32_t version = worldVersion();
  if (rotationVersion_ != version) {
    rotation_ = parent_->rotation() * localRotation_;
    rotationVersion_ = version;
  }
  return rotation_;
}

glm::vec3 Transform::lossyScale() const {
  // Multiplies per axis and ignores rotations, so it is only approximate when a rotated child sits
  // under an unevenly scaled parent.
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  glm::vec3 p = localRotation_ * (local * localScale_) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  // Undoes the outermost ancestor first, then this transform's offset, rotation and scale. With
  // position 4 and scale 2 on an unrotated root, world 10 gives (10 - 4) / 2 = 3.
  glm::vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  glm::vec3 unrotated = glm::inverse(localRotation_) * (p - localPosition_);
  // An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN.
  auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

void Transform::SetPosition(const glm::vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& r) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  // A target closer than about a millionth of a unit gives no usable direction, so the rotation
  // stays as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = worldUp;
  // With up almost parallel to dir the sideways axis is undefined. Looking straight up with the
  // default up vector takes Z instead.
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  // quatLookAtLH gives a rotation whose +Z faces dir, matching forward().
  SetRotation(glm::quatLookAtLH(dir, up));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
  // Multiplying on the right turns about the object's own axes.
  SetLocalRotation(localRotation_ * FromEuler(eulerDegrees));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_)
    t = t->parent_;
  return *t;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
  MarkWorldDirty();
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  for (Transform* p = parent; p; p = p->parent_) {
    // The walk starts at the new parent itself, so parenting a transform to itself is refused as
    // well.
    if (p == this) return;  // would make a cycle
  }
  // World values and activity depend on the old parent chain and must be read before it is cut.
  glm::vec3 pos = position();
  glm::quat rot = rotation();
  glm::vec3 scale = lossyScale();
  bool wasActive = owner_.activeInHierarchy();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  MarkWorldDirty();
  if (keepWorld) {
    SetPosition(pos);
    SetRotation(rot);
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // Under a parent scaled to zero the old world scale is taken over as the local one. Otherwise
    // world scale 6 under a parent of scale 2 becomes local 3.
    auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
    SetLocalScale({safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)});
  }
  owner_.OnParentChanged(wasActive);
}

Transform* Transform::Child(int i) const {
  if (i < 0 || i >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(i)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // The index counts positions after removal: moving A in [A, B, C] to 2 gives [B, C, A]. Values
  // out of range go to the nearest end.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this transform.
    if (name.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : t->children_) {
      if (c->gameObject().name() == name) {
        next = c;
        // The first child with the name is taken without going back: if its subtree lacks the rest
        // of the path, a later sibling of the same name isn't tried.
        break;
      }
    }
    if (!next) return nullptr;
    t = next;
  }
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    // A transform counts as a child of itself.
    if (t == &ancestor) return true;
  }
  return false;
}

}  // namespace engine

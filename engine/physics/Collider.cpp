#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ORCHARD_REFLECT(Collider) {
  r.Field("center", &Collider::center);
  r.Field("isTrigger", &Collider::isTrigger);
}

Collider::~Collider() {
  // Normally OnDisable has unregistered us; this only guards against a missed teardown.
  if (slot_ == kUnregistered) return;
  if (PhysicsWorld* physics = world().Get<PhysicsWorld>()) physics->Forget(*this);
}

void Collider::OnEnable() {
  world().GetOrEmplace<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* physics = world().Get<PhysicsWorld>()) physics->Unregister(*this);
}

Collider::Frame Collider::WorldFrame() const {
  glm::mat4 m = transform().localToWorldMatrix();
  Frame f;
  f.origin = glm::vec3(m[3]);
  for (int i = 0; i < 3; ++i) {
    glm::vec3 column(m[i]);
    float length = glm::length(column);
    f.scale[i] = length;
    f.axes[i] = length > 1e-12f ? column / length : glm::vec3(0.0f);
  }
  // A zero scale leaves an axis undefined; rebuild it so the box stays a proper frame.
  for (int i = 0; i < 3; ++i) {
    if (f.scale[i] > 1e-12f) continue;
    glm::vec3 u = f.axes[(i + 1) % 3], v = f.axes[(i + 2) % 3];
    glm::vec3 n = glm::cross(u, v);
    f.axes[i] = glm::length(n) > 1e-12f ? glm::normalize(n) : glm::vec3(i == 0, i == 1, i == 2);
  }
  return f;
}

}  // namespace engine

#include "engine/render/WorldMatrix.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace engine {

namespace {

// Rotation times scale in the upper 3 x 3, translation in the last column.
struct Affine {
  glm::vec3 x, y, z, t;
};

Affine Local(const Transform& t) {
  glm::mat3 r = glm::mat3_cast(t.localRotation());
  glm::vec3 s = t.localScale();
  return {r[0] * s.x, r[1] * s.y, r[2] * s.z, t.localPosition()};
}

// parent * child, both affine.
Affine Multiply(const Affine& p, const Affine& c) {
  auto apply = [&p](const glm::vec3& v) { return p.x * v.x + p.y * v.y + p.z * v.z; };
  return {apply(c.x), apply(c.y), apply(c.z), apply(c.t) + p.t};
}

}  // namespace

glm::mat4 ComposeWorldMatrix(const Transform& transform) {
  Affine m = Local(transform);
  for (const Transform* p = transform.parent(); p; p = p->parent())
    m = Multiply(Local(*p), m);
  return {glm::vec4(m.x, 0.0f), glm::vec4(m.y, 0.0f), glm::vec4(m.z, 0.0f), glm::vec4(m.t, 1.0f)};
}

}  // namespace engine

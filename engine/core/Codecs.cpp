// Out-of-line parts of the field codecs: rotations and references.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Registry.h"

namespace engine {

// Rotations are stored as three Euler angles; v stays untouched when they cannot be read.
bool FieldCodec<glm::quat>::Read(const Json& j, glm::quat& v, FieldReadContext& ctx) {
  glm::vec3 euler;
  if (!FieldCodec<glm::vec3>::Read(j, euler, ctx)) return false;
  v = QuatFromEuler(euler);
  return true;
}

Json FieldCodec<glm::quat>::Write(const glm::quat& v) {
  return FieldCodec<glm::vec3>::Write(EulerFromQuat(v));
}

namespace detail {

// Writes the object as "#" and its scene id, or as its path when it has no id. A component adds
// its type, as in "#12:AudioSource", while a Transform is written as its object alone. Anything
// else becomes null.
Json WriteRef(const RefTarget* target) {
  if (!target) return nullptr;
  const SceneObject* o = dynamic_cast<const SceneObject*>(target);
  std::string suffix;
  if (!o) {
    if (auto* t = dynamic_cast<const Transform*>(target)) {
      o = &t->gameObject();
    } else if (auto* c = dynamic_cast<const Component*>(target)) {
      o = &c->gameObject();
      suffix = ":" + c->TypeName();
    }
  }
  if (!o) return nullptr;
  std::string base = o->sceneId().empty() ? o->Path() : "#" + o->sceneId();
  return base + suffix;
}

}  // namespace detail
}  // namespace engine

// Out-of-line parts of the field codecs: rotations and references.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Registry.h"

namespace engine {

bool FieldCodec<glm::quat>::Read(const Json& j, glm::quat& v, FieldReadContext& ctx) {
  glm::vec3 euler;
  if (!FieldCodec<glm::vec3>::Read(j, euler, ctx)) return false;
  SceneObject* none = nullptr;
  (void)none;
  glm::vec3 r = glm::radians(euler);
  v = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
      glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return true;
}

Json FieldCodec<glm::quat>::Write(const glm::quat& v) {
  return Json::array({v.w, v.x, v.y, v.z});
}

namespace detail {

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

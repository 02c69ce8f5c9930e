/*
 * Turns the camera's pose and lens settings into matrices, and converts between world points and
 * pixels with them. Both conversions go through ViewProjection, so they match only when given the
 * same screen size. Enabling and disabling maintain the camera's place in the world's RenderSet,
 * which Main tries before a full search.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/RenderSet.h"

namespace engine {

namespace {
// Mirrors z: the engine's world is left-handed (+Z forward), GL's view space right-handed.
const glm::mat4 kFlipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));

// A zero height would divide by zero, so it counts as square; a zero width gives 0, which
// ProjectionMatrix replaces with 1.
float SafeAspect(glm::vec2 size) {
  return size.y > 0 ? size.x / size.y : 1.0f;
}
}  // namespace

Camera::~Camera() {
  // Normally OnDisable has left the set; this only guards against a missed teardown.
  if (!inRenderSet_) return;
  if (auto* set = world().Get<RenderSet>()) RenderSet::Remove(set->cameras_, *this);
}

void Camera::OnEnable() {
  RenderSet& set = world().GetOrEmplace<RenderSet>();
  RenderSet::Add(set.cameras_, *this);
}

void Camera::OnDisable() {
  if (auto* set = world().Get<RenderSet>()) RenderSet::Remove(set->cameras_, *this);
}

Camera* Camera::Main(const World& world) {
  // The only enabled camera, as there nearly always is, without searching every object; with
  // several the first in the world's order wins, as the search finds.
  if (const auto* set = world.Get<RenderSet>(); set && set->cameras().size() == 1) {
    Camera* only = set->cameras().front();
    if (only->isActiveAndEnabled() && !only->gameObject().destroyed()) return only;
  }
  for (Camera* c : world.FindObjectsOfType<Camera>()) {
    if (c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // Scale is left out, so scaling the camera's object does not stretch the view.
  glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return kFlipZ * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  float nearPlane = std::max(nearClipPlane, 1e-4f);
  // Keeps the planes apart, as the projection divides by their difference: near 0.3 with far 0.1
  // uses far 0.3003.
  float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  return glm::perspective(glm::radians(fov), aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

glm::mat4 Camera::ViewProjection(glm::vec2 screenSize) const {
  return ProjectionMatrix(SafeAspect(screenSize)) * ViewMatrix();
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const {
  glm::vec4 clip = ViewProjection(screenSize) * glm::vec4(world, 1.0f);
  float depth = glm::dot(world - transform().position(), transform().forward());
  // A point level with the camera has w near 0 and no pixel. Behind the camera w is negative and
  // the pixel comes out mirrored, so callers need the sign of depth to tell.
  if (std::abs(clip.w) < 1e-8f) return {0.0f, 0.0f, depth};
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc * 0.5f + 0.5f) * screenSize, depth};
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize) const {
  // Undoes the mapping in WorldToScreenPoint: pixel (400, 300) of 800 x 600 becomes (0, 0), the
  // middle of the view.
  glm::vec2 ndc = screenSize.x > 0 && screenSize.y > 0 ? screenPoint / screenSize * 2.0f - 1.0f
                                                       : glm::vec2(0.0f);
  glm::mat4 inverse = glm::inverse(ViewProjection(screenSize));
  // The pixel is unprojected at clip depths -1 and 1, the near and far planes, so the ray starts
  // on the near plane and not at the camera's position.
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
  glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
  return {a, glm::normalize(b - a)};
}

ORCHARD_REFLECT(Camera) {
  r.Field("fieldOfView", &Camera::fieldOfView);
  r.Field("nearClipPlane", &Camera::nearClipPlane);
  r.Field("farClipPlane", &Camera::farClipPlane);
  r.Field("backgroundColor", &Camera::backgroundColor);
  r.Field("renderScale", &Camera::renderScale);
}

}  // namespace engine

#pragma once
// The scene's viewpoint: a perspective projection along its object's forward (+Z) axis, and the
// colour the frame is cleared to. The first active, enabled camera is the main one.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class World;

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Component {
 public:
  ~Camera() override;
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  glm::vec4 backgroundColor{0.53f, 0.78f, 0.95f, 1.0f};
  // The frame is drawn at this fraction of the window's pixels and scaled up to it (the
  // graphics quality lowers it on small devices); 0.25..1.
  float renderScale = 1.0f;

  // The first active, enabled camera of the world, or null.
  static Camera* Main(const World& world);

  // World to view space of a right-handed clip convention (the view looks down -Z there);
  // the engine's left-handed world is mirrored on the way.
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
  glm::mat4 ViewProjection(glm::vec2 screenSize) const;

  // Pixels from the bottom-left corner, and z the distance in front of the camera (negative
  // behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;
  // The ray from the camera through a pixel (bottom-left origin).
  Ray ScreenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSet;
  bool inRenderSet_ = false;
};

}  // namespace engine

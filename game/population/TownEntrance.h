#pragma once
// The town gate: its two doors slide apart while customers or workers are inside its trigger
// and close again when it is empty. The player does not open it.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/anim/Curve.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class TownEntrance : public engine::Component {
 public:
  engine::Ref<engine::Transform> doorLeft;
  engine::Ref<engine::Transform> doorRight;
  float speed = 1.5f;     // opening fraction per second
  float distance = 1.0f;  // how far each door slides
  engine::Curve curve = engine::Curve::EaseInOut();
  std::int32_t crowd = 0;
  float interpolator = 0;  // 0 closed, 1 open
  glm::vec3 leftClosed{0.0f}, leftOpened{0.0f}, rightClosed{0.0f}, rightOpened{0.0f};

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  static bool OpensFor(const engine::Collider& other);
  void PlaceDoors();
};

#pragma once
// Gives a button a pressed look: while held it moves half way onto its drop shadow and the
// shadow disappears under it.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"

class ButtonPress : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
 public:
  engine::Ref<engine::Shadow> shadow;
  engine::Ref<engine::RectTransform> rectTransform;
  glm::vec2 shadowDistance{0.0f};

  void Start() override;
  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;

 private:
  bool pressed_ = false;  // a release without its press (focus changes) moves nothing
};

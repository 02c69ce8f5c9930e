#pragma once
// Pointer events as scene events: down, up and click lists that scenes wire to methods and code
// adds listeners to (a popup's close-on-tap, a long-press area).
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class PointerTrigger : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler {
 public:
  Event<> onPointerDown;
  Event<> onPointerUp;
  Event<> onPointerClick;

  void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(); }
  void OnPointerUp(const PointerEventData&) override { onPointerUp.Invoke(); }
  void OnPointerClick(const PointerEventData&) override { onPointerClick.Invoke(); }
};

}  // namespace engine

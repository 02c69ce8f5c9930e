#pragma once
// A clickable control: raises onClick when clicked while interactable; Click() is the same
// press from code. A locked button still takes the hit, so clicks never fall through it.
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

enum class ButtonState { Normal, Pressed, Disabled };

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
 public:
  bool interactable = true;
  Event<> onClick;

  bool IsInteractable() const;
  void SetInteractable(bool value) { interactable = value; }
  // Raises onClick as a tap would; false (and nothing raised) when the button is inactive,
  // disabled or not interactable.
  bool Click();
  // How the frontend should draw it.
  ButtonState state() const;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace engine

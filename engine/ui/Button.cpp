/*
 * Tracks a press and raises onClick, with pointer clicks and code going through the same Click.
 * Both the button's own flag and the canvas groups above it must allow interaction.
 */
#include "engine/ui/Button.h"

#include "engine/core/Registry.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
  return interactable && CanvasGroup::InteractableAbove(gameObject());
}

bool Button::Click() {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

ButtonState Button::state() const {
  // Tested before pressed_, so a button locked while held down shows as Disabled at once.
  if (!IsInteractable()) return ButtonState::Disabled;
  return pressed_ ? ButtonState::Pressed : ButtonState::Normal;
}

void Button::OnPointerDown(const PointerEventData&) {
  pressed_ = IsInteractable();
}

void Button::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
}

void Button::OnPointerClick(const PointerEventData&) {
  Click();
}

ORCHARD_REFLECT(Button) {
  r.Field("interactable", &Button::interactable);
  r.Field("onClick", &Button::onClick);
  r.Method("Click", &Button::Click);
  r.Method("SetInteractable", &Button::SetInteractable);
}

}  // namespace engine

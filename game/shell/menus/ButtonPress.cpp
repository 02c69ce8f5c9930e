/*
 * Shifts the button by half its shadow offset on press and back on release, with pressed_ pairing
 * the two. If Start finds either component missing, both handlers do nothing.
 */
#include "game/shell/menus/ButtonPress.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

void ButtonPress::Start() {
  rectTransform = GetComponent<engine::RectTransform>();
  shadow = GetComponent<engine::Shadow>();
  if (!rectTransform || !shadow) {
    engine::Log::Warning("ButtonPress '" + gameObject().Path() +
                         "': needs a RectTransform and a Shadow on its button");
    return;
  }
  // Kept because a press zeroes the live distance; the release restores it from here.
  shadowDistance = shadow->effectDistance;
}

void ButtonPress::OnPointerDown(const engine::PointerEventData&) {
  // A second press while held is ignored, otherwise the button would shift twice.
  if (!rectTransform || !shadow || pressed_) return;
  pressed_ = true;
  // A shadow offset of (4, -6) moves the button by (2, -3).
  rectTransform->anchoredPosition += shadowDistance * 0.5f;
  shadow->effectDistance = {0.0f, 0.0f};
}

void ButtonPress::OnPointerUp(const engine::PointerEventData&) {
  if (!rectTransform || !shadow || !pressed_) return;
  pressed_ = false;
  rectTransform->anchoredPosition -= shadowDistance * 0.5f;
  shadow->effectDistance = shadowDistance;
}

ORCHARD_REFLECT(ButtonPress) {}

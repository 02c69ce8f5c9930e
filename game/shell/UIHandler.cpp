/*
 * Combines a counter of announced UI with a fresh scan of the panels on every query, so nothing
 * cached can go stale.
 */
#include "game/shell/UIHandler.h"

#include "engine/core/Registry.h"

UIHandler* UIHandler::Instance = nullptr;

void UIHandler::Awake() {
  Instance = this;
}

void UIHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool UIHandler::IsUIActive() const {
  if (_extraUICount > 0) return true;
  for (const auto& panel : _uIObjects) {
    if (panel && panel->activeSelf()) return true;
  }
  return false;
}

// Calls must pair up: two opens and one close leave 1, still active.
void UIHandler::ExtraUI(bool active) {
  _extraUICount += active ? 1 : -1;
}

ORCHARD_REFLECT(UIHandler) {
  r.Field("_uIObjects", &UIHandler::_uIObjects);
  r.Method("ExtraUI", &UIHandler::ExtraUI);
}

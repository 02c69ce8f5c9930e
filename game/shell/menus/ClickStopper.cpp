/*
 * Schedules DeiableMe by name on every enable, so the text given to Invoke has to match the
 * method's registered name.
 */
#include "game/shell/menus/ClickStopper.h"

#include "engine/core/Registry.h"

void ClickStopper::OnEnable() {
  Invoke("DeiableMe", DisbaleDelay);
}

void ClickStopper::DeiableMe() {
  gameObject().SetActive(false);
}

ORCHARD_REFLECT(ClickStopper) {
  r.Field("DisbaleDelay", &ClickStopper::DisbaleDelay);
  r.Method("DeiableMe", &ClickStopper::DeiableMe);
}

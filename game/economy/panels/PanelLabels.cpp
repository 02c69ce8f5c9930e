/*
 * Writes level and offer texts into a panel's widgets, skipping each unset reference so that a
 * partly wired panel still shows the rest.
 */
#include "game/economy/panels/PanelLabels.h"

#include <string>

void ShowLevel(const engine::Ref<engine::Text>& label, int level) {
  if (label) label->SetText("Level " + std::to_string(level));
}

void ShowOffer(const engine::Ref<engine::Button>& button, const engine::Ref<engine::Text>& label,
               bool interactable, bool atTop, int price) {
  if (button) button->SetInteractable(interactable);
  if (label) label->SetText(atTop ? std::string("MAX") : std::to_string(price));
}

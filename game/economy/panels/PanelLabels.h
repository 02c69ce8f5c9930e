#pragma once
// How the upgrade panels write a level ("Level 3") and an offer (its price while it can be
// bought, "MAX" at the top of a table).
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// `level` is the shown level, the stored one + 1.
void ShowLevel(const engine::Ref<engine::Text>& label, int level);
// The button takes presses while `interactable`; its label shows "MAX" once the level is at the
// top of its table, else `price`.
void ShowOffer(const engine::Ref<engine::Button>& button, const engine::Ref<engine::Text>& label,
               bool interactable, bool atTop, int price);

#pragma once
// Dresses a figure (the player's graphics object) in the chosen character's model: the copy
// replaces everything under `gfx`. Wired to OnCharacterSelected; at start it wears the
// character selected then.
#include "engine/core/Component.h"
#include "game/shell/characters/CharacterSelectionManager.h"

namespace TorvaskAssets::CharacterSelectionSystem {

class CharacterWearer : public engine::Component {
 public:
  // ---- scene fields ----
  engine::Ref<CharacterSelectionManager> manager;  // empty: CharacterSelectionManager::Main
  engine::Ref<engine::Transform> gfx;

  // Replaces the figure with the selected character's model; a character without a model, or
  // no character at all, leaves the figure as it is.
  void WearSelected();

  void Start() override;
};

}  // namespace TorvaskAssets::CharacterSelectionSystem

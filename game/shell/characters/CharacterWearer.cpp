/*
 * Swaps the children of gfx for a fresh copy of the selected character's model, at start and on
 * each later call of WearSelected. A missing manager, character, target or model is caught before
 * the first child is removed.
 */
#include "game/shell/characters/CharacterWearer.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace TorvaskAssets::CharacterSelectionSystem {

void CharacterWearer::Start() {
  WearSelected();
}

void CharacterWearer::WearSelected() {
  CharacterSelectionManager* m = manager ? manager.get() : CharacterSelectionManager::Main;
  const Character* c = m ? m->SelectedCharacter() : nullptr;
  if (!c || !gfx) return;
  if (!c->modelTemplate) {
    engine::Log::Warning("CharacterWearer: character \"" + c->key + "\" has no model");
    return;
  }
  // Collected first, so destroying children cannot disturb the walk by index.
  std::vector<engine::SceneObject*> old;
  old.reserve(static_cast<std::size_t>(gfx->ChildCount()));
  for (int i = 0; i < gfx->ChildCount(); ++i) {
    old.push_back(&gfx->Child(i)->gameObject());
  }
  for (engine::SceneObject* o : old) {
    // Hidden at once, so the old figure does not show beside the new one if destruction takes
    // effect later.
    o->SetActive(false);
    Destroy(o);
  }
  engine::SceneObject* copy = Instantiate(*c->modelTemplate, gfx.get());
  if (!copy) return;
  copy->SetActive(true);
  // Puts the copy on gfx's origin whatever offset it came with; rotation and scale are left alone.
  copy->transform().SetLocalPosition({0, 0, 0});
}

}  // namespace TorvaskAssets::CharacterSelectionSystem

using TorvaskAssets::CharacterSelectionSystem::CharacterWearer;

ORCHARD_REFLECT(CharacterWearer) {
  r.Field("manager", &CharacterWearer::manager);
  r.Field("gfx", &CharacterWearer::gfx);
  r.Method("WearSelected", &CharacterWearer::WearSelected);
}

/*
 * Redraws the character panel from the manager's current entry and turns button clicks and pointer
 * drags into actions. DisplayCharacter reads everything afresh from the manager, so it has to run
 * after each change of the shown character. SelectClick leaves buying and selecting to the manager
 * and itself alters only the button. Update hands held-pointer movement to TurnModel, which acts
 * on the copy DisplayCharacter last made.
 */
#include "game/shell/characters/CharacterSelectionMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UIInput.h"

namespace TorvaskAssets::CharacterSelectionSystem {

// The assigned manager wins over the scene-wide one. The result can still be null, so callers
// check it.
CharacterSelectionManager* CharacterSelectionMenu::Manager() const {
  return manager ? manager.get() : CharacterSelectionManager::Main;
}

void CharacterSelectionMenu::DisplayCharacter() {
  CharacterSelectionManager* m = Manager();
  const Character* c = m ? m->currentCharacter() : nullptr;
  // Nothing is cleared here: the texts and the copy from an earlier call stay on show.
  if (!c) {
    engine::Log::Warning("CharacterSelectionMenu: no character to display");
    return;
  }
  if (nameText) nameText->SetText(c->name);
  const bool available = c->Available(world());
  if (buttonText) {
    // With a price of 250, an empty pricePreText and " coins" as pricePostText, a locked character
    // reads "250 coins".
    buttonText->SetText(available ? unlockedText
                                  : pricePreText + std::to_string(c->price) + pricePostText);
  }
  if (buttonImage) buttonImage->SetSprite(available ? selectSprite : buySprite);
  if (displayType == DisplayType::Sprite) {
    if (displayImage) displayImage->SetSprite(m->GetCharacterSprite());
    return;
  }
  // Removed before the template is checked, so a character without a model leaves the place empty
  // instead of showing the previous one.
  if (currentCharacter) Destroy(currentCharacter.get());
  currentCharacter.reset();
  if (c->modelTemplate && characterParent) {
    currentCharacter = Instantiate(*c->modelTemplate, characterParent.get());
    if (currentCharacter) currentCharacter->SetActive(true);
  }
}

void CharacterSelectionMenu::SelectClick() {
  CharacterSelectionManager* m = Manager();
  if (!m || m->characters.empty()) return;
  // A locked character only starts a purchase; the button keeps its look until DisplayCharacter
  // runs again.
  if (!m->GetCharacterAvailability()) {
    m->PurchaseCharacter();
    return;
  }
  m->SelectCharacter();
  // Set after SelectCharacter, so this look wins if a listener redraws the button during that
  // call.
  if (buttonImage) buttonImage->SetSprite(selectedSprite);
  if (button) button->SetInteractable(false);
}

void CharacterSelectionMenu::TurnModel(float pixels, float deltaTime) {
  if (displayType == DisplayType::Sprite || !currentCharacter || !rotateOnDrag) return;
  // Ten pixels at speed 20 over 0.02 seconds give 10 * 20 * 0.02 = 4 degrees.
  const float angle = pixels * rotationSpeed * deltaTime;
  engine::Transform& t = currentCharacter->transform();
  // The axis is the menu object's own up direction, not that of the copy.
  const glm::vec3 axis = transform().up();
  t.Rotate(axis * angle);
}

void CharacterSelectionMenu::Update() {
  const engine::UIInput* input = world().Get<engine::UIInput>();
  // Movement counts only while a pointer is held, so plain hovering does not turn the model.
  if (!input || !input->anyPointerHeld()) return;
  TurnModel(input->pointerDelta().x, time().deltaTime());
}

}  // namespace TorvaskAssets::CharacterSelectionSystem

using TorvaskAssets::CharacterSelectionSystem::CharacterSelectionMenu;

ORCHARD_REFLECT(CharacterSelectionMenu) {
  r.Field("manager", &CharacterSelectionMenu::manager);
  r.Field("nameText", &CharacterSelectionMenu::nameText);
  r.Field("button", &CharacterSelectionMenu::button);
  r.Field("buttonText", &CharacterSelectionMenu::buttonText);
  r.Field("buttonImage", &CharacterSelectionMenu::buttonImage);
  r.Field("selectSprite", &CharacterSelectionMenu::selectSprite);
  r.Field("buySprite", &CharacterSelectionMenu::buySprite);
  r.Field("selectedSprite", &CharacterSelectionMenu::selectedSprite);
  r.Field("unlockedText", &CharacterSelectionMenu::unlockedText);
  r.Field("pricePreText", &CharacterSelectionMenu::pricePreText);
  r.Field("pricePostText", &CharacterSelectionMenu::pricePostText);
  r.Field("displayType", &CharacterSelectionMenu::displayType);
  r.Field("displayImage", &CharacterSelectionMenu::displayImage);
  r.Field("characterParent", &CharacterSelectionMenu::characterParent);
  r.Field("rotateOnDrag", &CharacterSelectionMenu::rotateOnDrag);
  r.Field("rotationSpeed", &CharacterSelectionMenu::rotationSpeed);
  r.Method("DisplayCharacter", &CharacterSelectionMenu::DisplayCharacter);
  r.Method("SelectClick", &CharacterSelectionMenu::SelectClick);
}

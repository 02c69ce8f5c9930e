#pragma once
// The customise panel's view of the character selection: the name, a buy/select button and the
// current character as a turnable 3D copy or as a picture.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/characters/CharacterSelectionManager.h"

namespace TorvaskAssets::CharacterSelectionSystem {

enum class DisplayType { Model = 0, Sprite = 1 };

class CharacterSelectionMenu : public engine::Component {
 public:
  // ---- scene fields ----
  engine::Ref<CharacterSelectionManager> manager;  // empty: CharacterSelectionManager::Main
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> buttonText;
  engine::Ref<engine::Image> buttonImage;
  std::string selectSprite;
  std::string buySprite;
  std::string selectedSprite;
  std::string unlockedText = "Select";
  std::string pricePreText;
  std::string pricePostText;
  DisplayType displayType = DisplayType::Model;
  engine::Ref<engine::Image> displayImage;
  engine::Ref<engine::Transform> characterParent;
  bool rotateOnDrag = true;
  float rotationSpeed = 20;  // degrees per second per pixel of horizontal drag
  // ---- run time ----
  engine::Ref<engine::SceneObject> currentCharacter;  // the 3D copy on show

  // Wired to the manager's OnCharacterUpdate.
  void DisplayCharacter();
  // The button's click: buys a locked character, selects an unlocked one.
  void SelectClick();
  // Turns the copy by `pixels` of horizontal drag over `deltaTime` seconds.
  void TurnModel(float pixels, float deltaTime);

  void Update() override;

 private:
  CharacterSelectionManager* Manager() const;
};

}  // namespace TorvaskAssets::CharacterSelectionSystem

template <>
struct engine::EnumNames<TorvaskAssets::CharacterSelectionSystem::DisplayType> {
  static constexpr const char* kNames[] = {"Model", "Sprite"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 2;
};

#pragma once
// The list of characters, the browsing position and the purchase flow. Payment is asked for
// through events; the package currencies answer the first kind unless the scene turns that off.
// One per scene, reached as CharacterSelectionManager::Main.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/shell/characters/Character.h"

namespace TorvaskAssets::CharacterSelectionSystem {

using PurchaseResult = std::function<void(bool)>;
using PurchaseEventTorvask = engine::Event<std::string, int, PurchaseResult>;
using PurchaseEventCustom = engine::Event<int, PurchaseResult>;

class CharacterSelectionManager : public engine::Component {
 public:
  static CharacterSelectionManager* Main;

  // ---- scene fields ----
  std::vector<Character> characters;
  int currentCharacterIndex = 0;
  int selectedCharacterIndex = 0;
  engine::Event<> OnCharacterUpdate;
  engine::Event<> OnCharacterSelected;
  engine::Event<> OnPurchaseSuccess;
  engine::Event<> OnPurchaseFailed;
  // Pays currency purchases through CurrencyManager::Main.MakePurchase.
  bool payWithCurrencyManager = true;
  // Run-time listeners only: their arguments carry the answer callback.
  PurchaseEventTorvask OnPurchaseTorvaskAssets;
  PurchaseEventCustom OnPurchaseCustom;

  // The character on show after the last update; null before the first one.
  const Character* currentCharacter() const;

  void Display();
  void NextCharacter();
  void PreviousCharacter();
  void SelectCharacter();
  void PurchaseCharacter();
  void TransactionResult(bool result);
  void UnlockCharacter();
  void UnlockAllCharacters();

  // The current character's fields; empty values (with an error) when there is none.
  std::string GetCharacterName() const;
  int GetCharacterPrice() const;
  bool GetCharacterAvailability() const;
  engine::SceneObject* GetCharacterObject() const;
  std::string GetCharacterSprite() const;
  // The last chosen character, or null when the list is empty.
  const Character* SelectedCharacter() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  void UpdateCurrentCharacter();
  // A stored position outside the list is brought back inside it.
  void ClampIndices();
  void CheckStoredUnlocks();
  const Character* CurrentOrComplain(const char* operation) const;

  bool updated_ = false;
};

}  // namespace TorvaskAssets::CharacterSelectionSystem

/*
 * Lets the player browse a list of characters, choose one and buy locked ones, telling the UI
 * about it through events. Two indices are kept: the current one follows browsing, and the
 * selected one changes when SelectCharacter copies it over. Awake brings both into range, and the
 * later methods index the list on that footing, checking just for an empty list. A purchase goes
 * out as an event carrying a callback; the answer comes back through TransactionResult, which
 * unlocks the current character and reports the outcome.
 */
#include "game/shell/characters/CharacterSelectionManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/economy/currency/CurrencyManager.h"

namespace TorvaskAssets::CharacterSelectionSystem {

CharacterSelectionManager* CharacterSelectionManager::Main = nullptr;

void CharacterSelectionManager::Awake() {
  Main = this;
  if (characters.empty()) {
    engine::Log::Warning("CharacterSelectionManager: the character list is empty; nothing to show");
  }
  ClampIndices();
  CheckStoredUnlocks();
  // The flag is read here once, so changing it after Awake has no effect. The listener captures
  // nothing and looks up the CurrencyManager at each purchase, so it does not matter which of the
  // two components wakes first.
  if (payWithCurrencyManager) {
    OnPurchaseTorvaskAssets.AddListener(
        [](const std::string& currencyKey, int price, const PurchaseResult& result) {
          auto* currencies = CurrencySystem::CurrencyManager::Main;
          if (!currencies) {
            engine::Log::Error("CharacterSelectionManager: no CurrencyManager to pay with");
            // Answering false ends the purchase in OnPurchaseFailed instead of leaving it without
            // an outcome.
            if (result) result(false);
            return;
          }
          currencies->MakePurchase(currencyKey, price, result);
        });
  }
}

void CharacterSelectionManager::OnDestroy() {
  if (Main == this) Main = nullptr;
}

void CharacterSelectionManager::ClampIndices() {
  // The size is cast before the subtraction, because an unsigned 0 - 1 would wrap to a huge
  // number. With five characters, last is 4, so an index of 9 becomes 4 and -2 becomes 0. An empty
  // list gives 0, which is still no valid index, hence the empty checks elsewhere.
  const int last = std::max(0, static_cast<int>(characters.size()) - 1);
  for (int* index : {&currentCharacterIndex, &selectedCharacterIndex}) {
    if (*index < 0 || *index > last) {
      engine::Log::Warning("CharacterSelectionManager: character index " + std::to_string(*index) +
                           " is outside the list of " + std::to_string(characters.size()) +
                           "; using " + std::to_string(std::clamp(*index, 0, last)));
      *index = std::clamp(*index, 0, last);
    }
  }
}

// An unlock stored as something other than 0 or 1 still counts (a purchase is never lost),
// and is written back as 1; one of another type reads as locked.
void CharacterSelectionManager::CheckStoredUnlocks() {
  engine::Prefs* prefs = world().Get<engine::Prefs>();
  if (!prefs) return;
  for (const Character& c : characters) {
    const auto stored = prefs->Find(c.StoredKey());
    // No entry means the character was never unlocked in the store, which is an ordinary state and
    // needs no warning.
    if (!stored) continue;
    // Yields null when the entry holds another type; that entry is reported below and left as it
    // is.
    if (const int* value = std::get_if<int>(&*stored)) {
      if (*value == 0 || *value == 1) continue;
      engine::Log::Warning("CharacterSelectionManager: \"" + c.StoredKey() + "\" holds " +
                           std::to_string(*value) + "; kept unlocked as 1");
      prefs->SetInt(c.StoredKey(), 1);
    } else {
      engine::Log::Warning("CharacterSelectionManager: \"" + c.StoredKey() +
                           "\" is not stored as an int; the character reads as locked");
    }
  }
}

// Null until the first UpdateCurrentCharacter, unlike the GetCharacter methods, which answer from
// the index right away. The pointer leads into the list, so it must not be kept across a change to
// the list.
const Character* CharacterSelectionManager::currentCharacter() const {
  if (!updated_ || characters.empty()) return nullptr;
  return &characters[static_cast<std::size_t>(currentCharacterIndex)];
}

const Character* CharacterSelectionManager::SelectedCharacter() const {
  if (characters.empty()) return nullptr;
  return &characters[static_cast<std::size_t>(selectedCharacterIndex)];
}

void CharacterSelectionManager::UpdateCurrentCharacter() {
  if (characters.empty()) return;
  // Set before the event, so that listeners already get the character from currentCharacter.
  updated_ = true;
  OnCharacterUpdate.Invoke();
}

void CharacterSelectionManager::Display() {
  UpdateCurrentCharacter();
}

// Stops at the end instead of wrapping round, and raises no event there: with three characters and
// index 2, 2 >= 2 returns. An empty list returns too, as 0 >= -1.
void CharacterSelectionManager::NextCharacter() {
  if (currentCharacterIndex >= static_cast<int>(characters.size()) - 1) return;
  ++currentCharacterIndex;
  UpdateCurrentCharacter();
}

void CharacterSelectionManager::PreviousCharacter() {
  if (currentCharacterIndex <= 0) return;
  --currentCharacterIndex;
  UpdateCurrentCharacter();
}

// Browsing alone leaves the selection as it was; this call commits the character being shown.
void CharacterSelectionManager::SelectCharacter() {
  if (characters.empty()) return;
  selectedCharacterIndex = currentCharacterIndex;
  OnCharacterSelected.Invoke();
}

void CharacterSelectionManager::PurchaseCharacter() {
  const Character* c = CurrentOrComplain("PurchaseCharacter");
  if (!c) return;
  // The answer may come later; it finishes the purchase of whatever is current then.
  engine::Ref<CharacterSelectionManager> self(this);
  // Captures the Ref instead of a bare this and tests it when called, so an answer that arrives
  // after the manager has gone is dropped.
  PurchaseResult answer = [self](bool result) {
    if (self) self->TransactionResult(result);
  };
  // The custom event gets no currency key. On either path neither outcome event is raised until a
  // listener calls the answer.
  if (c->unlockMethod == UnlockMethod::TorvaskAssetCurrency) {
    OnPurchaseTorvaskAssets.Invoke(c->currencyKey, c->price, answer);
  } else {
    OnPurchaseCustom.Invoke(c->price, answer);
  }
}

// The unlock comes first, so listeners of OnPurchaseSuccess already find the character available.
// OnCharacterUpdate therefore goes out before it.
void CharacterSelectionManager::TransactionResult(bool result) {
  if (!result) {
    OnPurchaseFailed.Invoke();
    return;
  }
  UnlockCharacter();
  OnPurchaseSuccess.Invoke();
}

void CharacterSelectionManager::UnlockCharacter() {
  if (characters.empty()) return;
  characters[static_cast<std::size_t>(currentCharacterIndex)].Unlock(world());
  // Raised after the unlock is written, so that a listener asking for the sprite gets the unlocked
  // one.
  UpdateCurrentCharacter();
}

// Raises no event; call Display afterwards to refresh what is shown.
void CharacterSelectionManager::UnlockAllCharacters() {
  for (const Character& c : characters) {
    c.Unlock(world());
  }
}

// Shared by the getters and PurchaseCharacter: it logs which operation met an empty list, and the
// callers fall back to an empty string, 0, false or null.
const Character* CharacterSelectionManager::CurrentOrComplain(const char* operation) const {
  if (characters.empty()) {
    engine::Log::Error(std::string("CharacterSelectionManager.") + operation +
                       ": the character list is empty");
    return nullptr;
  }
  return &characters[static_cast<std::size_t>(currentCharacterIndex)];
}

std::string CharacterSelectionManager::GetCharacterName() const {
  const Character* c = CurrentOrComplain("GetCharacterName");
  return c ? c->name : std::string();
}

int CharacterSelectionManager::GetCharacterPrice() const {
  const Character* c = CurrentOrComplain("GetCharacterPrice");
  return c ? c->price : 0;
}

bool CharacterSelectionManager::GetCharacterAvailability() const {
  const Character* c = CurrentOrComplain("GetCharacterAvailability");
  return c && c->Available(world());
}

// Hands out the template itself, not a copy made for display.
engine::SceneObject* CharacterSelectionManager::GetCharacterObject() const {
  const Character* c = CurrentOrComplain("GetCharacterObject");
  return c ? c->modelTemplate.get() : nullptr;
}

std::string CharacterSelectionManager::GetCharacterSprite() const {
  const Character* c = CurrentOrComplain("GetCharacterSprite");
  if (!c) return {};
  return c->Available(world()) ? c->unlockedSprite : c->lockedSprite;
}

}  // namespace TorvaskAssets::CharacterSelectionSystem

using TorvaskAssets::CharacterSelectionSystem::CharacterSelectionManager;

// The two purchase request events are not registered here; their listeners are added in code, as
// Awake does.
ORCHARD_REFLECT(CharacterSelectionManager) {
  r.Field("characters", &CharacterSelectionManager::characters);
  r.Field("currentCharacterIndex", &CharacterSelectionManager::currentCharacterIndex);
  r.Field("selectedCharacterIndex", &CharacterSelectionManager::selectedCharacterIndex);
  r.Field("OnCharacterUpdate", &CharacterSelectionManager::OnCharacterUpdate);
  r.Field("OnCharacterSelected", &CharacterSelectionManager::OnCharacterSelected);
  r.Field("OnPurchaseSuccess", &CharacterSelectionManager::OnPurchaseSuccess);
  r.Field("OnPurchaseFailed", &CharacterSelectionManager::OnPurchaseFailed);
  r.Field("payWithCurrencyManager", &CharacterSelectionManager::payWithCurrencyManager);
  r.Method("Display", &CharacterSelectionManager::Display);
  r.Method("NextCharacter", &CharacterSelectionManager::NextCharacter);
  r.Method("PreviousCharacter", &CharacterSelectionManager::PreviousCharacter);
  r.Method("SelectCharacter", &CharacterSelectionManager::SelectCharacter);
  r.Method("PurchaseCharacter", &CharacterSelectionManager::PurchaseCharacter);
  r.Method("TransactionResult", &CharacterSelectionManager::TransactionResult);
  r.Method("UnlockCharacter", &CharacterSelectionManager::UnlockCharacter);
  r.Method("UnlockAllCharacters", &CharacterSelectionManager::UnlockAllCharacters);
}

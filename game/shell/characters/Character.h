#pragma once
// One selectable character: its name, model, pictures and price. Whether it is unlocked lives
// in the store under "Character_" + key, as a bool of ExtraPrefs.
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace TorvaskAssets::CharacterSelectionSystem {

enum class UnlockMethod { TorvaskAssetCurrency = 0, CustomCurrency = 1 };

class Character {
 public:
  static constexpr std::string_view CHARACTER_KEY = "Character_";

  // ---- asset fields ----
  std::string name;
  std::string key;
  bool initiallyAvailable = false;
  engine::Ref<engine::SceneObject> modelTemplate;
  std::string unlockedSprite;
  std::string lockedSprite;
  UnlockMethod unlockMethod = UnlockMethod::TorvaskAssetCurrency;
  int price = 0;
  std::string currencyKey;

  std::string StoredKey() const { return std::string(CHARACTER_KEY) + key; }
  // initiallyAvailable, or else the stored unlock (false when absent or unreadable).
  bool Available(const engine::World& world) const;
  void SetAvailable(engine::World& world, bool value) const;
  void Unlock(engine::World& world) const { SetAvailable(world, true); }

  template <class V>
  void Visit(V&& v) {
    v("name", name);
    v("key", key);
    v("initiallyAvailable", initiallyAvailable);
    v("modelTemplate", modelTemplate);
    v("unlockedSprite", unlockedSprite);
    v("lockedSprite", lockedSprite);
    v("unlockMethod", unlockMethod);
    v("price", price);
    v("currencyKey", currencyKey);
  }
};

}  // namespace TorvaskAssets::CharacterSelectionSystem

template <>
struct engine::EnumNames<TorvaskAssets::CharacterSelectionSystem::UnlockMethod> {
  static constexpr const char* kNames[] = {"TorvaskAssetCurrency", "CustomCurrency"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 2;
};

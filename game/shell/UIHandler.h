#pragma once
// Tells whether any menu is open: one of the scene's menu panels is active, or some other piece
// of UI (a booster pop-up and the like) has said it is open. The interstitial timer, the
// tutorial and the boosters stand still while it is.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class UIHandler : public engine::Component {
 public:
  // The shared instance, set at creation.
  static UIHandler* Instance;

  // ---- scene fields ----
  std::vector<engine::Ref<engine::SceneObject>> _uIObjects;  // open while active (own flag)

  // ---- state ----
  int _extraUICount = 0;  // open pieces of UI outside _uIObjects; not clamped

  bool IsUIActive() const;
  // One call with true for every piece that opens, one with false when it closes.
  void ExtraUI(bool active);

  void Awake() override;
  void OnDestroy() override;
};

#pragma once
// Opens and closes the menu panels with their animations. Stand-in: the transitions are accepted
// and do nothing yet.
#include <string>

#include "engine/core/Component.h"

class TransitionManager : public engine::Component {
 public:
  // The shared instance, set while the component exists.
  static TransitionManager* Instance;

  // Opens ("F…"/"f…") or closes (anything else) the not-enough-cash panel.
  void NoMoreCashTransition(std::string direction);

  void Awake() override;
  void OnDestroy() override;
};

#pragma once
// One configured offer of a booster track: the visual (with its popup) and the events the offer
// raises as it is placed, opened, watched and claimed. What an offer does lives in the scene.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

struct ItemAndEffect {
  // The booster's visual; holds a Button (watch the ad) and a PointerTrigger (the popup backdrop,
  // a click on it closes the popup), inactive children included.
  engine::Ref<engine::SceneObject> Item;
  engine::Event<> Effect;
  engine::Event<> AdClicked;
  engine::Event<> AdWatched;
  engine::Event<> AdFailed;
  engine::Event<> AdReceived;
  engine::Event<> Spawned;
  engine::Event<> Interacted;
  engine::Event<> Popped;
  engine::Event<> Claimed;

  template <class V>
  void Visit(V&& v) {
    v("Item", Item);
    v("Effect", Effect);
    v("AdClicked", AdClicked);
    v("AdWatched", AdWatched);
    v("AdFailed", AdFailed);
    v("AdReceived", AdReceived);
    v("Spawned", Spawned);
    v("Interacted", Interacted);
    v("Popped", Popped);
    v("Claimed", Claimed);
  }
};

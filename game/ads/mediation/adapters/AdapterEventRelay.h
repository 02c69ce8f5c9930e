#pragma once
// Carries the network adapters' "no ad available" and "instant load" events to the game
// scene's ad overlays. The adapters live across scene loads (the ones kept are the first
// scene's, whose events cannot name the game scene's objects), so the game scene listens to
// whichever adapters are there while it is enabled.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ads/mediation/overlays/AdLoading.h"
#include "game/ads/mediation/overlays/AdsLoading.h"

class AdapterEventRelay : public engine::Component {
 public:
  // ---- scene fields ----
  engine::Ref<TorvaskAssets::AdMob::AdsLoading> _adsLoading;
  engine::Ref<AdLoading> _noAdsBadge;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Listening {
    engine::Ref<engine::Component> owner;  // the adapter whose event it is
    engine::Event<>* event;
    int id;
  };
  // From the first frame on (every adapter has woken by then), and again after a re-enable.
  void Subscribe();
  void Listen(engine::Component* owner, engine::Event<>& event, engine::Action action);
  void NoAdAvailable();

  std::vector<Listening> listening_;
  bool started_ = false;
};

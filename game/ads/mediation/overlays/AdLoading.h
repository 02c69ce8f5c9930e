#pragma once
// The "no ads available" badge: a short pop, a wobble and a shrink (1.5 s), for scene events;
// calls while it plays are ignored. The badge is expected to start at scale 0.
#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class AdLoading : public engine::Component {
 public:
  // ---- scene fields ----
  engine::Ref<engine::Transform> _noAds;

  // ---- state ----
  bool _inSequence = false;

  void NoAdsAvailable();

  void OnDestroy() override;

 private:
  engine::Sequence sequence_;
};

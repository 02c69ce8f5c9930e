/*
 * Plays the badge animation as one tween sequence, with _inSequence barring a second start until
 * completion hides the badge again.
 */
#include "game/ads/mediation/overlays/AdLoading.h"

#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

// The start shows at once rather than at the sequence's first render a frame later.
void AdLoading::NoAdsAvailable() {
  if (_inSequence || !_noAds) return;
  _inSequence = true;
  _noAds->gameObject().SetActive(true);
  const engine::Ref<AdLoading> self(this);
  sequence_ = engine::Tweens::Of(world()).NewSequence();
  sequence_.Append(engine::DOScale(*_noAds, glm::vec3(1), 0.25f));
  sequence_.Append(engine::DOPunchRotation(*_noAds, {0, 0, 15}, 1.0f, 10, 1));
  sequence_.Append(engine::DOScale(*_noAds, glm::vec3(0), 0.25f));
  // Completion is the only place that lowers the flag. The weak reference covers a component
  // destroyed before that.
  sequence_.OnComplete([self] {
    if (!self) return;
    self->_inSequence = false;
    if (self->_noAds) self->_noAds->gameObject().SetActive(false);
  });
  sequence_.SetLink(*this);
}

void AdLoading::OnDestroy() {
  // Stops a badge still in motion from being animated after its owner is gone.
  sequence_.Kill();
}

ORCHARD_REFLECT(AdLoading) {
  r.Field("_noAds", &AdLoading::_noAds);
  r.Method("NoAdsAvailable", &AdLoading::NoAdsAvailable);
}

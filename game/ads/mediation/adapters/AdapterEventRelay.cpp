/*
 * Connects the adapters' events to two scene overlays while this component is enabled. Start and
 * later enables call Subscribe, which records each listener in listening_, and OnDisable uses
 * those records to remove them. Adapters are looked up only when Subscribe runs, so one that
 * appears later is picked up at the next enable.
 */
#include "game/ads/mediation/adapters/AdapterEventRelay.h"

#include "engine/core/Registry.h"
#include "game/ads/admob/AdManager.h"
#include "game/ads/applovin/ApplovinManager.h"
#include "game/ads/ironsource/IronSourceManager.h"

void AdapterEventRelay::Start() {
  started_ = true;
  Subscribe();
}

void AdapterEventRelay::OnEnable() {
  if (started_) Subscribe();
}

void AdapterEventRelay::Subscribe() {
  // A filled list means the listeners are already attached; adding them again would show each
  // notice twice.
  if (!listening_.empty()) return;
  const engine::Ref<AdapterEventRelay> self(this);
  auto noAd = [self] {
    if (self) self->NoAdAvailable();
  };
  if (auto* admob = TorvaskAssets::AdMob::AdManager::Main) {
    Listen(admob, admob->_onAdNotAvailable, noAd);
    Listen(admob, admob->_onInstantAdLoading, [self] {
      if (self && self->_adsLoading) self->_adsLoading->DisplayWait();
    });
    Listen(admob, admob->_onInstantAdFinished, [self] {
      if (self && self->_adsLoading) self->_adsLoading->HideWait();
    });
  }
  if (auto* applovin = TorvaskAssets::AppLovin::ApplovinManager::Main) {
    Listen(applovin, applovin->_onAdNotAvailable, noAd);
  }
  if (auto* ironsource = TorvaskAssets::IronSource::IronSourceManager::Main) {
    Listen(ironsource, ironsource->_onAdNotAvailable, noAd);
  }
}

void AdapterEventRelay::OnDisable() {
  for (const Listening& l : listening_) {
    // The event is a member of its owner, so the raw pointer may be followed only while the owner
    // still exists. Listeners of a destroyed adapter went with it.
    if (l.owner) l.event->RemoveListener(l.id);
  }
  listening_.clear();
}

void AdapterEventRelay::Listen(engine::Component* owner, engine::Event<>& event,
                               engine::Action action) {
  listening_.push_back(
      {engine::Ref<engine::Component>(owner), &event, event.AddListener(std::move(action))});
}

// Either overlay may be unset in the scene; each is told on its own.
void AdapterEventRelay::NoAdAvailable() {
  if (_adsLoading) _adsLoading->OnAdNotAvailable();
  if (_noAdsBadge) _noAdsBadge->NoAdsAvailable();
}

ORCHARD_REFLECT(AdapterEventRelay) {
  r.Field("_adsLoading", &AdapterEventRelay::_adsLoading);
  r.Field("_noAdsBadge", &AdapterEventRelay::_noAdsBadge);
}

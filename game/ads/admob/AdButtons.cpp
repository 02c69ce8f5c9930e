/*
 * Connects scene buttons to the AdManager singleton: a click runs DisplayAd, and LoadAd runs on
 * waking, on enabling or when something else calls it, depending on _loadingType. Each subclass
 * picks the AdManager calls for its ad format; the base supplies callbacks that raise the button's
 * own events. Those callbacks hold a Ref instead of a bare pointer, since an ad can finish after
 * its button is gone. An adapter has to exist by the time a load or display is asked for, or the
 * request ends in a warning.
 */
#include "game/ads/admob/AdButtons.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "game/ads/admob/AdManager.h"

namespace TorvaskAssets::AdMob {
namespace {

AdManager* Adapter() {
  if (!AdManager::Main) engine::Log::Warning("Ad button: there is no AdMob adapter (AdManager)");
  return AdManager::Main;
}

}  // namespace

void AdButtonBase::Awake() {
  _button = GetComponent<engine::Button>();
  if (engine::Button* button = _button.get()) {
    engine::Ref<AdButtonBase> self(this);
    button->onClick.AddListener([self] {
      if (AdButtonBase* b = self.get()) b->DisplayAd();
    });
  } else {
    engine::Log::Warning("Ad button " + name() + ": no Button on its object; it cannot be clicked");
  }
  // Custom and Instant load nothing here: the first waits for an outside call, the second fetches
  // its ad in DisplayAd.
  if (_loadingType == LoadingTypes::AtCreation) LoadAd();
}

// With Enable, switching the button off and on again asks for another load.
void AdButtonBase::OnEnable() {
  if (_loadingType == LoadingTypes::Enable) LoadAd();
}

void AdButtonBase::Update() {
  // Reads Main directly instead of through Adapter(), which would log its warning every frame.
  // True means connected and initialised, not that this button's ad has loaded. Other code that
  // sets interactable is overruled at the next Update.
  _canShowAd = AdManager::Main && AdManager::Main->CanShowAd();
  engine::Button* button = _button.get();
  if (button && button->interactable != _canShowAd) button->SetInteractable(_canShowAd);
}

// The member pointer is resolved against the live button when the action runs, so one helper
// serves all the events declared in the base; after the button is destroyed the action does
// nothing.
engine::Action AdButtonBase::Raise(engine::Event<> AdButtonBase::*event) {
  engine::Ref<AdButtonBase> self(this);
  return [self, event] {
    if (AdButtonBase* b = self.get()) (b->*event).Invoke();
  };
}

void InterstitialAdButton::LoadAd() {
  if (AdManager* m = Adapter()) {
    // Without a connection or before initialisation the adapter queues this, so the callbacks may
    // come much later.
    m->LoadInterstitialAd(_adIndex, Raise(&AdButtonBase::_onAdRequested),
                          Raise(&AdButtonBase::_onLoadSuccess), Raise(&AdButtonBase::_onLoadFail));
  }
}

void InterstitialAdButton::DisplayAd() {
  AdManager* m = Adapter();
  if (!m) return;
  // Instant loads and shows in one request and therefore passes the load callbacks too, but not
  // _reload; the other types show what an earlier LoadAd fetched.
  if (_loadingType == LoadingTypes::Instant) {
    m->InstantInterstitialAd(_adIndex, Raise(&AdButtonBase::_onAdRequested),
                             Raise(&AdButtonBase::_onLoadSuccess),
                             Raise(&AdButtonBase::_onLoadFail), Raise(&AdButtonBase::_onAdOpen),
                             Raise(&AdButtonBase::_onAdClose), Raise(&AdButtonBase::_onViewSuccess),
                             Raise(&AdButtonBase::_onViewFail));
    return;
  }
  m->DisplayInterstitialAd(_adIndex, _reload, Raise(&AdButtonBase::_onAdOpen),
                           Raise(&AdButtonBase::_onAdClose), Raise(&AdButtonBase::_onViewSuccess),
                           Raise(&AdButtonBase::_onViewFail));
}

void RewardedAdButton::LoadAd() {
  if (AdManager* m = Adapter()) {
    m->LoadRewardedAd(_adIndex, Raise(&AdButtonBase::_onAdRequested),
                      Raise(&AdButtonBase::_onLoadSuccess), Raise(&AdButtonBase::_onLoadFail));
  }
}

void RewardedAdButton::DisplayAd() {
  AdManager* m = Adapter();
  if (!m) return;
  engine::Ref<RewardedAdButton> self(this);
  // Raise accepts only events of AdButtonBase, and _onRewardGranted belongs to this class, so the
  // same guarded action is written out here.
  engine::Action reward = [self] {
    if (RewardedAdButton* b = self.get()) b->_onRewardGranted.Invoke();
  };
  if (_loadingType == LoadingTypes::Instant) {
    m->InstantRewardedAd(_adIndex, Raise(&AdButtonBase::_onAdRequested),
                         Raise(&AdButtonBase::_onLoadSuccess), Raise(&AdButtonBase::_onLoadFail),
                         Raise(&AdButtonBase::_onAdOpen), Raise(&AdButtonBase::_onAdClose),
                         Raise(&AdButtonBase::_onViewSuccess), Raise(&AdButtonBase::_onViewFail),
                         reward);
    return;
  }
  m->DisplayRewardedAd(_adIndex, _reload, Raise(&AdButtonBase::_onAdOpen),
                       Raise(&AdButtonBase::_onAdClose), Raise(&AdButtonBase::_onViewSuccess),
                       Raise(&AdButtonBase::_onViewFail), reward);
}

void RewardedInterstitialAdButton::LoadAd() {
  if (AdManager* m = Adapter()) {
    m->LoadRewardedInterstitialAd(_adIndex, Raise(&AdButtonBase::_onAdRequested),
                                  Raise(&AdButtonBase::_onLoadSuccess),
                                  Raise(&AdButtonBase::_onLoadFail));
  }
}

void RewardedInterstitialAdButton::DisplayAd() {
  AdManager* m = Adapter();
  if (!m) return;
  engine::Ref<RewardedInterstitialAdButton> self(this);
  engine::Action reward = [self] {
    if (RewardedInterstitialAdButton* b = self.get()) b->_onRewardGranted.Invoke();
  };
  if (_loadingType == LoadingTypes::Instant) {
    m->InstantRewardedInterstitialAd(
        _adIndex, Raise(&AdButtonBase::_onAdRequested), Raise(&AdButtonBase::_onLoadSuccess),
        Raise(&AdButtonBase::_onLoadFail), Raise(&AdButtonBase::_onAdOpen),
        Raise(&AdButtonBase::_onAdClose), Raise(&AdButtonBase::_onViewSuccess),
        Raise(&AdButtonBase::_onViewFail), reward);
    return;
  }
  m->DisplayRewardedInterstitialAd(
      _adIndex, _reload, Raise(&AdButtonBase::_onAdOpen), Raise(&AdButtonBase::_onAdClose),
      Raise(&AdButtonBase::_onViewSuccess), Raise(&AdButtonBase::_onViewFail), reward);
}

}  // namespace TorvaskAssets::AdMob

using TorvaskAssets::AdMob::AdButtonBase;
using TorvaskAssets::AdMob::InterstitialAdButton;
using TorvaskAssets::AdMob::RewardedAdButton;
using TorvaskAssets::AdMob::RewardedInterstitialAdButton;

namespace {
// Registers the members shared by the three buttons on each concrete type, so a field added to
// AdButtonBase needs its line only here. LoadAd and DisplayAd are virtual, so the base pointers
// still reach each subclass's version.
template <class T>
void ButtonFields(engine::TypeBuilder<T>& r) {
  r.Field("_adIndex", &AdButtonBase::_adIndex);
  r.Field("_loadingType", &AdButtonBase::_loadingType);
  r.Field("_reload", &AdButtonBase::_reload);
  r.Field("_onAdRequested", &AdButtonBase::_onAdRequested);
  r.Field("_onLoadSuccess", &AdButtonBase::_onLoadSuccess);
  r.Field("_onLoadFail", &AdButtonBase::_onLoadFail);
  r.Field("_onAdOpen", &AdButtonBase::_onAdOpen);
  r.Field("_onAdClose", &AdButtonBase::_onAdClose);
  r.Field("_onViewSuccess", &AdButtonBase::_onViewSuccess);
  r.Field("_onViewFail", &AdButtonBase::_onViewFail);
  r.Method("LoadAd", &AdButtonBase::LoadAd);
  r.Method("DisplayAd", &AdButtonBase::DisplayAd);
  r.Method("SetIndex", &AdButtonBase::SetIndex);
  r.Method("SetReload", &AdButtonBase::SetReload);
}
}  // namespace

ORCHARD_REFLECT(InterstitialAdButton) {
  ButtonFields(r);
}
ORCHARD_REFLECT(RewardedAdButton) {
  ButtonFields(r);
  r.Field("_onRewardGranted", &RewardedAdButton::_onRewardGranted);
}
ORCHARD_REFLECT(RewardedInterstitialAdButton) {
  ButtonFields(r);
  r.Field("_onRewardGranted", &RewardedInterstitialAdButton::_onRewardGranted);
}

/*
 * Turns a click on a scene button into an ad show, and the ad's outcomes into analytics events and
 * a configured action. Awake hooks the click, and OnClick hands the static Show of Interstitial or
 * Rewarded a set of callbacks. Each callback holds a Ref to its button and does nothing if the
 * button is gone when the ad reports back. InterstitialButton continues with _action however the
 * ad turns out, while RewardedButton invokes _reward from the reward callback alone.
 */
#include "game/ads/ironsource/AdButtons.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "game/ads/ironsource/Interstitial.h"
#include "game/ads/ironsource/IronSourceManager.h"
#include "game/ads/ironsource/Rewarded.h"
#include "game/services/FirebaseManager.h"

namespace TorvaskAssets::IronSource {

using TorvaskAssets::Firebase::FirebaseManager;

void LogButtonEvent(const std::string& eventName, engine::SceneObject* sender) {
  // all_of is true for an empty range, so an empty name counts as blank. The unsigned char
  // parameter matters because isspace is undefined for negative char values.
  const bool blank = std::all_of(eventName.begin(), eventName.end(),
                                 [](unsigned char c) { return std::isspace(c) != 0; });
  // A missing FirebaseManager is silently ignored, so callers log without checking for it.
  if (blank || !FirebaseManager::Main) return;
  FirebaseManager::Main->LogEvent(eventName, sender);
}

// ---- InterstitialButton ----

void InterstitialButton::Awake() {
  engine::Ref<InterstitialButton> self(this);
  // Without a Button on the same object nothing is hooked, and OnClick has to be called some other
  // way.
  if (auto* button = GetComponent<engine::Button>()) {
    button->onClick.AddListener([self] {
      if (InterstitialButton* b = self.get()) b->OnClick();
    });
  }
}

// Builds one ad callback. The event is a pointer to member, so the name is read when the callback
// runs, not when it is made. The event is logged before the action starts.
engine::Action InterstitialButton::Step(const std::string InterstitialButton::*event,
                                        bool thenAction) {
  engine::Ref<InterstitialButton> self(this);
  return [self, event, thenAction] {
    InterstitialButton* b = self.get();
    if (!b) return;
    LogButtonEvent(b->*event, &b->gameObject());
    if (thenAction) b->_action.Invoke();
  };
}

void InterstitialButton::OnClick() {
  LogButtonEvent(_buttonClickEvent, &gameObject());
  // The first argument asks for a new load once the ad ends. The action is tied to the three ways
  // a click can finish: no ad, closed, failed. A normal show logs open, show and close, and the
  // close invokes _action; a click with no ad ready invokes it before Show returns.
  Interstitial::Show(true, Step(&InterstitialButton::_adUnavailableEvent, true),
                     Step(&InterstitialButton::_adOpenEvent, false),
                     Step(&InterstitialButton::_adCloseEvent, true),
                     Step(&InterstitialButton::_adClickEvent, false),
                     Step(&InterstitialButton::_adShowEvent, false),
                     Step(&InterstitialButton::_adFailEvent, true));
}

// ---- RewardedButton ----

void RewardedButton::Awake() {
  engine::Ref<RewardedButton> self(this);
  _button = GetComponent<engine::Button>();
  // Interactivity changes inside these two listeners, not in Awake itself, so the button keeps its
  // scene state until the first event.
  if (_handleInteractivity) {
    if (engine::Event<>* available = Rewarded::OnAvailable()) {
      // The returned id is kept for OnDestroy, where 0 means that no listener was added.
      _availableListener = available->AddListener([self] {
        if (RewardedButton* b = self.get(); b && b->_button) b->_button->SetInteractable(true);
      });
    }
    if (engine::Event<>* unavailable = Rewarded::OnUnavailable()) {
      _unavailableListener = unavailable->AddListener([self] {
        if (RewardedButton* b = self.get(); b && b->_button) b->_button->SetInteractable(false);
      });
    }
  }
  if (engine::Button* button = _button.get()) {
    button->onClick.AddListener([self] {
      if (RewardedButton* b = self.get()) b->OnClick();
    });
  }
}

// Removes the availability listeners. The lists are fetched again instead of being kept as
// pointers, because either can be null by now.
void RewardedButton::OnDestroy() {
  if (_availableListener != 0) {
    if (engine::Event<>* e = Rewarded::OnAvailable()) e->RemoveListener(_availableListener);
  }
  if (_unavailableListener != 0) {
    if (engine::Event<>* e = Rewarded::OnUnavailable()) e->RemoveListener(_unavailableListener);
  }
}

void RewardedButton::OnClick() {
  engine::SceneObject* sender = &gameObject();
  LogButtonEvent(_buttonClickEvent, sender);
  // Decides just which event is logged; Rewarded::Show is called either way. A missing manager
  // counts as offline.
  const bool online = IronSourceManager::Main && IronSourceManager::Main->CanShowAd();
  LogButtonEvent(online ? _buttonClickOnlineEvent : _buttonClickOfflineEvent, sender);
  engine::Ref<RewardedButton> self(this);
  // Makes a callback that only logs. The Ref is copied into the inner lambda, so it stays usable
  // after OnClick returns.
  auto log = [self](const std::string RewardedButton::*event) {
    return [self, event] {
      if (RewardedButton* b = self.get()) LogButtonEvent(b->*event, &b->gameObject());
    };
  };
  Rewarded::Show(
      [self] {
        // The reward depends on the button: if it is gone when the ad grants the reward, neither
        // the event nor _reward runs.
        RewardedButton* b = self.get();
        if (!b) return;
        LogButtonEvent(b->_adRewardEvent, &b->gameObject());
        b->_reward.Invoke();
      },
      log(&RewardedButton::_adUnavailableEvent), log(&RewardedButton::_adOpenEvent),
      log(&RewardedButton::_adCloseEvent), log(&RewardedButton::_adClickEvent),
      log(&RewardedButton::_adFailEvent));
}

// The strings are the registered names and do not follow the C++ identifiers, so renaming a member
// leaves its old registered name until the string is changed too.
ORCHARD_REFLECT(InterstitialButton) {
  r.Field("_buttonClickEvent", &InterstitialButton::_buttonClickEvent);
  r.Field("_adUnavailableEvent", &InterstitialButton::_adUnavailableEvent);
  r.Field("_adOpenEvent", &InterstitialButton::_adOpenEvent);
  r.Field("_adCloseEvent", &InterstitialButton::_adCloseEvent);
  r.Field("_adClickEvent", &InterstitialButton::_adClickEvent);
  r.Field("_adShowEvent", &InterstitialButton::_adShowEvent);
  r.Field("_adFailEvent", &InterstitialButton::_adFailEvent);
  r.Field("_action", &InterstitialButton::_action);
  r.Method("OnClick", &InterstitialButton::OnClick);
}

// _button and the two listener ids are run-time state filled by Awake and are not registered.
ORCHARD_REFLECT(RewardedButton) {
  r.Field("_handleInteractivity", &RewardedButton::_handleInteractivity);
  r.Field("_buttonClickEvent", &RewardedButton::_buttonClickEvent);
  r.Field("_buttonClickOnlineEvent", &RewardedButton::_buttonClickOnlineEvent);
  r.Field("_buttonClickOfflineEvent", &RewardedButton::_buttonClickOfflineEvent);
  r.Field("_adUnavailableEvent", &RewardedButton::_adUnavailableEvent);
  r.Field("_adOpenEvent", &RewardedButton::_adOpenEvent);
  r.Field("_adCloseEvent", &RewardedButton::_adCloseEvent);
  r.Field("_adRewardEvent", &RewardedButton::_adRewardEvent);
  r.Field("_adClickEvent", &RewardedButton::_adClickEvent);
  r.Field("_adFailEvent", &RewardedButton::_adFailEvent);
  r.Field("_reward", &RewardedButton::_reward);
  r.Method("OnClick", &RewardedButton::OnClick);
}

}  // namespace TorvaskAssets::IronSource

#pragma once
// Self-contained ironSource ad buttons for scenes: InterstitialButton shows an interstitial
// before its action (which runs once per click: at once without an ad, else when the ad ends);
// RewardedButton grants its reward for a watched rewarded video and may follow the video's
// availability with its interactivity. Each step logs its configured analytics event; an empty
// or blank name logs nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
}

namespace TorvaskAssets::IronSource {

class InterstitialButton : public engine::Component {
 public:
  std::string _buttonClickEvent, _adUnavailableEvent, _adOpenEvent, _adCloseEvent, _adClickEvent,
      _adShowEvent, _adFailEvent;
  engine::Event<> _action;

  void Awake() override;
  void OnClick();

 private:
  engine::Action Step(const std::string InterstitialButton::*event, bool thenAction);
};

class RewardedButton : public engine::Component {
 public:
  bool _handleInteractivity = false;
  std::string _buttonClickEvent, _buttonClickOnlineEvent, _buttonClickOfflineEvent,
      _adUnavailableEvent, _adOpenEvent, _adCloseEvent, _adRewardEvent, _adClickEvent, _adFailEvent;
  engine::Event<> _reward;

  void Awake() override;
  void OnDestroy() override;
  void OnClick();

 private:
  engine::Ref<engine::Button> _button;
  int _availableListener = 0, _unavailableListener = 0;
};

// Logs `eventName` through the analytics sink with `sender`, unless the name is blank.
void LogButtonEvent(const std::string& eventName, engine::SceneObject* sender);

}  // namespace TorvaskAssets::IronSource

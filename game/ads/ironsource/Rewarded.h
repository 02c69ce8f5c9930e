#pragma once
// LevelPlay rewarded videos for the ads manager and the scene's buttons: availability as the
// network reports it (there is no explicit load), a show whose callbacks run once each (a
// reward reported twice grants once), and broadcast event lists for every notification. Its
// state lives in IronSourceManager::Main; without one every call refuses with a warning.
#include <string>

#include "engine/core/Event.h"

namespace TorvaskAssets::IronSource {

class Rewarded {
 public:
  static bool Ready();
  static void Init();
  static void Show(engine::Action onRewardGranted, const engine::Action& onUnavailable,
                   engine::Action onOpen, engine::Action onAdClose, engine::Action onClick,
                   engine::Action onViewFail);

  static engine::Event<>* OnOpen();
  static engine::Event<>* OnClose();
  static engine::Event<>* OnAvailable();
  static engine::Event<>* OnUnavailable();
  static engine::Event<>* OnFail();
  static engine::Event<>* OnReward();
  static engine::Event<>* OnClick();

  // The network's notifications (public for tests that play the network's part).
  static void Available(const std::string& info);
  static void Unavailable();
  static void Opened(const std::string& info);
  static void Closed(const std::string& info);
  static void RewardReceived(const std::string& info);
  static void ShowFailed(const std::string& error);
  static void Clicked(const std::string& info);
};

}  // namespace TorvaskAssets::IronSource

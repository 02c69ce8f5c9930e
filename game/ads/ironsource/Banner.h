#pragma once
// A LevelPlay banner as wide as the screen at IronSourceManager's BannerPosition: loads retried
// with back-off until a banner has loaded once (a later failure schedules nothing), and
// broadcast event lists for its notifications. Nothing in this game starts it; scenes may.
// Its state lives in IronSourceManager::Main.
#include <string>

#include "engine/core/Event.h"

namespace TorvaskAssets::IronSource {

class Banner {
 public:
  static void Init();
  static void Load();
  static void Hide();
  static void Show();
  static void Destroy();

  static engine::Event<>* OnLoad();
  static engine::Event<>* OnLoadFail();
  static engine::Event<>* OnClick();
  static engine::Event<>* OnScreenOpen();
  static engine::Event<>* OnScreenClose();
  static engine::Event<>* OnLeaveApp();

  // The network's notifications (public for tests that play the network's part).
  static void Loaded(const std::string& info);
  static void LoadFailed(const std::string& error);
};

}  // namespace TorvaskAssets::IronSource

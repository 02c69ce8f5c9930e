#pragma once
// LevelPlay interstitials for the ads manager and the scene's buttons: the ready test, loads
// retried with back-off (2, 4, ... 64 s), a show whose callbacks run once each, and broadcast
// event lists for every notification. Its state lives in IronSourceManager::Main; without one
// every call refuses with a warning.
#include <string>

#include "engine/core/Event.h"

namespace TorvaskAssets::IronSource {

class Interstitial {
 public:
  static bool Ready();
  static void Init(bool load);
  static void Load();
  static void Show(bool reload, const engine::Action& onUnavailable, engine::Action onOpen,
                   engine::Action onAdClose, engine::Action onClick, engine::Action onShow,
                   engine::Action onViewFail);

  // The broadcast lists (null without an adapter).
  static engine::Event<>* OnReady();
  static engine::Event<>* OnLoadFail();
  static engine::Event<>* OnOpen();
  static engine::Event<>* OnClose();
  static engine::Event<>* OnClick();
  static engine::Event<>* OnShow();
  static engine::Event<>* OnFail();

  // The network's notifications (public for tests that play the network's part).
  static void Ready(const std::string& info);
  static void LoadFailed(const std::string& error);
  static void Opened(const std::string& info);
  static void Clicked(const std::string& info);
  static void ShowSucceeded(const std::string& info);
  static void ShowFailed(const std::string& error);
  static void Closed(const std::string& info);
};

}  // namespace TorvaskAssets::IronSource

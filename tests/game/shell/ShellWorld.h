#pragma once
// The game shell on the mediation world: a store in memory, the cash balance, an ads manager
// over the fake networks (AdMob main, AppLovin fallback, an AdMob interstitial loaded), a menu
// registry with one closed menu, and a game manager with its countdown panel (scale 0,
// inactive) and text, whose break periods the test sets before `MakeGameManager`. Frames are
// 1/16 s, so timer values are exact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/economy/balance/FinanceMinister.h"
#include "game/shell/GameManager.h"
#include "game/shell/UIHandler.h"
#include "tests/game/ads/mediation/MediationWorld.h"

namespace shelltest {

constexpr double kFrame = 0.0625;  // exact in binary: timer values stay exact

class ShellWorld : public adfakes::MediationWorld {
 protected:
  void SetUp() override {
    MediationWorld::SetUp();
    prefs = &world_.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
    Make<FinanceMinister>("Finance");
    MakeManager({Drevanto::AD_TYPE::ADMOB, Drevanto::AD_TYPE::APPLOVIN},
                {Drevanto::AD_TYPE::ADMOB, Drevanto::AD_TYPE::APPLOVIN});
    nets.admob->interstitial = true;
    menu = &world_.CreateObject("Settings");
    menu->SetActive(false);
    ui = &Make<UIHandler>("UI");
    ui->_uIObjects = {menu};
  }

  GameManager& MakeGameManager(float initialAdTime = 10, float finalAdTime = 20) {
    panel = &world_.CreateObject("AdsPanel");
    panel->transform().SetLocalScale({0, 0, 0});
    panel->SetActive(false);
    text = &world_.CreateObject("AdsText", &panel->transform()).AddComponent<engine::Text>();
    engine::SceneObject& object = world_.CreateObject("GameManager");
    object.SetActive(false);
    game = &object.AddComponent<GameManager>();
    game->_adsPanel = &panel->transform();
    game->_adsText = text;
    game->_initialAdTime = initialAdTime;
    game->_finalAdTime = finalAdTime;
    object.SetActive(true);
    return *game;
  }

  void Step(int frames = 1) { world_.StepFrames(frames, kFrame); }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

  int Interstitials() const {
    int count = 0;
    for (const auto& r : nets.admob->requests)
      count += r.call == "DisplayInterstitialAd";
    for (const auto& r : nets.applovin->requests)
      count += r.call == "DisplayInterstitialAd";
    return count;
  }
  const adfakes::Request& LastInterstitial() const {
    for (auto it = nets.admob->requests.rbegin(); it != nets.admob->requests.rend(); ++it) {
      if (it->call == "DisplayInterstitialAd") return *it;
    }
    static const adfakes::Request none;
    ADD_FAILURE() << "no interstitial was asked for";
    return none;
  }

  engine::Prefs* prefs = nullptr;
  engine::SceneObject* menu = nullptr;
  UIHandler* ui = nullptr;
  engine::SceneObject* panel = nullptr;
  engine::Text* text = nullptr;
  GameManager* game = nullptr;
};

}  // namespace shelltest

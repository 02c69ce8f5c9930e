#pragma once
// A world for the ads manager: the analytics sink (whose SDK never becomes ready, so every
// event stays in its queue, in order), the three fake networks, and a manager whose networks
// per format the test chooses before it is created. `Online` adds a connection detector and
// steps until its first probe succeeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ads/mediation/manager/AdsManager.h"
#include "game/services/ConnectionDetector.h"
#include "game/services/FirebaseManager.h"
#include "tests/game/ads/mediation/FakeAdapters.h"
#include "tests/game/services/ServicesWorld.h"

namespace adfakes {

using Drevanto::AD_Type;
using Drevanto::AD_TYPE;
using Drevanto::AdsManager;

class MediationWorld : public services::testing::ServicesWorld {
 protected:
  void SetUp() override {
    Install(
        R"({"firebase": {"dependencyCheckSeconds": 3600}, "connectivity": {"internet": "yes"}})");
    sink = &Make<TorvaskAssets::Firebase::FirebaseManager>("Analytics");
    nets = Networks::Install(world_);
  }

  AdsManager& MakeManager(AD_Type interstitial = {}, AD_Type rewarded = {}, AD_Type appOpen = {}) {
    engine::SceneObject& object = world_.CreateObject("Ads");
    object.SetActive(false);
    AdsManager& made = object.AddComponent<AdsManager>();
    made.Interstitial_Type = interstitial;
    made.RVD_Type = rewarded;
    made.Appopen_Type = appOpen;
    object.SetActive(true);
    manager = &made;
    return made;
  }

  void Online() {
    Make<TorvaskAssets::Networking::ConnectionDetector>("Connection");
    for (int frame = 0; frame < 120; ++frame) {
      if (TorvaskAssets::Networking::ConnectionDetector::Main->Available()) return;
      world_.Step();
    }
    FAIL() << "the connection detector never reported a connection";
  }

  Fake& Of(AD_TYPE type) {
    switch (type) {
      case AD_TYPE::ADMOB:
        return *nets.admob;
      case AD_TYPE::APPLOVIN:
        return *nets.applovin;
      default:
        return *nets.ironsource;
    }
  }

  // Every event logged so far, oldest first.
  std::vector<std::string> Events() const { return sink->OfflineEvents(); }
  // The events logged since `mark` events had been logged.
  std::vector<std::string> EventsSince(std::size_t mark) const {
    std::vector<std::string> all = Events();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end()};
  }
  int CountOf(const std::string& event) const {
    std::vector<std::string> all = Events();
    return static_cast<int>(std::count(all.begin(), all.end(), event));
  }

  TorvaskAssets::Firebase::FirebaseManager* sink = nullptr;
  Networks nets{};
  AdsManager* manager = nullptr;
};

}  // namespace adfakes

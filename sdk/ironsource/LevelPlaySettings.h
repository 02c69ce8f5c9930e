#pragma once
// The "ironSource" section of services.json: the LevelPlay app key (a secret), how its
// initialisation answers, how soon an unfilled rewarded video is looked for again, how many
// reward notifications a completed view raises, and how it serves ads (the shared "ads" object,
// docs/ads.md).
#include <string>

#include "sdk/ads/AdBehaviour.h"
#include "sdk/core/ConfigReader.h"

namespace sdk::ironsource {

struct LevelPlaySettings {
  std::string appKey = "stand-in-levelplay-app-key";
  bool initCompletes = true;  // false: initialisation never completes
  double initSeconds = 0.4;
  double rewardedRetrySeconds = 10;  // after a rewarded load found no fill
  int rewardEvents = 1;              // reward notifications per completed rewarded view
  sdk::ads::AdBehaviourTable ads;
};

LevelPlaySettings ReadLevelPlaySettings(ConfigReader& reader);

}  // namespace sdk::ironsource

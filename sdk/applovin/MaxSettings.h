#pragma once
// The "appLovin" section of services.json: the MAX SDK's key (a secret), how its initialisation
// answers, how many reward events a completed rewarded view raises, and how it serves ads (the
// shared "ads" object, docs/ads.md).
#include <string>

#include "sdk/ads/AdBehaviour.h"
#include "sdk/core/ConfigReader.h"

namespace sdk::applovin {

struct MaxSettings {
  std::string sdkKey = "stand-in-applovin-sdk-key-0123456789abcdef";
  bool initCompletes = true;  // false: the SDK never reports its initialisation
  double initSeconds = 0.4;
  int rewardEvents = 1;  // reward notifications per completed rewarded view (the SDK may repeat)
  sdk::ads::AdBehaviourTable ads;
};

MaxSettings ReadMaxSettings(ConfigReader& reader);

}  // namespace sdk::applovin

#pragma once
// The "solarEngine" section of services.json: the account's app key and how the attribution
// stand-in answers (docs/services.md).
#include <string>

#include "sdk/core/ConfigReader.h"

namespace sdk::solarengine {

struct SolarEngineSettings {
  std::string appKey = "stand-in-solarengine-app-key";  // a secret of the real account
  int initCode = 0;                                     // 0: initialised
  double initSeconds = 0.3;                             // frame-clock seconds until it completes
  int attributionErrorCode = 0;
  std::string attributionChannel = "organic";
  double attributionSeconds = 1.0;  // after initialisation completes
};

SolarEngineSettings ReadSolarEngineSettings(ConfigReader& reader);

}  // namespace sdk::solarengine

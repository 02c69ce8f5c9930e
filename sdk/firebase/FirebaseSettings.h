#pragma once
// The "firebase" section of services.json: how the analytics / crash / messaging stand-in
// behaves (docs/services.md).
#include <string>

#include "sdk/core/ConfigReader.h"
#include "sdk/firebase/DependencyStatus.h"

namespace sdk::firebase {

struct FirebaseSettings {
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  double dependencyCheckSeconds = 0.5;     // frame-clock seconds until the check completes
  bool analyticsCollectionEnabled = true;  // before the game switches it
  std::string messagingToken = "stand-in-registration-token-0123456789abcdef";
  double tokenAfterSeconds = 1.0;  // after the first token listener subscribes
};

FirebaseSettings ReadFirebaseSettings(ConfigReader& reader);

}  // namespace sdk::firebase

#pragma once
// The "admob" section of services.json: how the mobile-ads SDK's stand-in initialises (its
// delay and the state of each mediation adapter), how its consent SDK answers (status, form,
// errors, the headless answer) and how it serves ads (the shared "ads" object, docs/ads.md).
#include <string>
#include <vector>

#include "sdk/ads/AdBehaviour.h"
#include "sdk/core/ConfigReader.h"

namespace sdk::admob {

struct AdapterSetting {
  std::string name;
  bool ready = true;
};

struct ConsentSettings {
  int status = 2;  // Unknown 0, NotRequired 1, Required 2, Obtained 3
  bool formAvailable = true;
  double updateSeconds = 0.3;
  std::string updateError;  // non-empty: the update fails with it
  double loadFormSeconds = 0.3;
  std::string loadFormError;
  std::string dismissError;  // non-empty: the dismissal reports it
  // Headless: "accept", "decline", or "none" (the form waits for automation).
  int answer = 0;
  double answerAfterSeconds = 0;  // headless: at once, so a script barely waits on the form
  std::string text =
      "Orchard Market and its ad partners use data from your device to show you ads and to "
      "measure them. Do you agree?";
};

struct AdmobSettings {
  bool initCompletes = true;  // false: the SDK never reports its initialisation
  double initSeconds = 0.4;
  std::vector<AdapterSetting> adapters = {{"GADMobileAds", true}};
  ConsentSettings consent;
  sdk::ads::AdBehaviourTable ads;
};

inline constexpr const char* kConsentStatusNames[] = {"Unknown", "NotRequired", "Required",
                                                      "Obtained"};
inline constexpr const char* kConsentAnswerNames[] = {"accept", "decline", "none"};

AdmobSettings ReadAdmobSettings(ConfigReader& reader);

}  // namespace sdk::admob

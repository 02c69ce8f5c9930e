#pragma once
// What the attribution SDK is told: its initialisation settings, its remote configuration and
// the record of one app ad impression (fields in the SDK's order).
#include <functional>
#include <string>

#include "sdk/core/Record.h"

namespace sdk::solarengine {

struct InitConfig {
  bool debugMode = false;
  bool logEnabled = false;
  bool gdprArea = false;
  bool adPersonalizationEnabled = false;
  bool adUserDataEnabled = false;
  bool report2G = false;
  bool coppaEnabled = false;
  bool kidsApp = false;
  int trackingAuthorizationWaitSeconds = 0;
  // Called on the main thread: the attribution's error code (0: none) and its data.
  std::function<void(int errorCode, const Record& data)> onAttribution;
  // Called on the main thread with the initialisation's code (0: success).
  std::function<void(int code)> onInitCompleted;
};

struct RemoteConfig {
  bool enabled = false;
  int mergeType = 0;
  Record customIdProperties = Record::object();
};

struct ImpressionRecord {
  std::string ad_platform;
  std::string mediation_platform;
  std::string ad_appid;
  std::string ad_id;
  int ad_type = 0;
  double ad_ecpm = 0;
  std::string currency_type;
  bool is_rendered = false;
  Record customProperties = Record::object();
  std::string checkId;
};

}  // namespace sdk::solarengine

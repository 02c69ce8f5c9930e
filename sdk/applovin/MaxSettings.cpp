/*
 * Fills the settings from one section, fields left out keeping the struct's defaults, and
 * registers that reader under the section's name during static initialisation.
 */
#include "sdk/applovin/MaxSettings.h"

#include "sdk/core/ConfigSections.h"

namespace sdk::applovin {

MaxSettings ReadMaxSettings(ConfigReader& reader) {
  constexpr double kMaxDelay = 3600;
  MaxSettings s;
  reader.Text("sdkKey", 256, s.sdkKey);
  ConfigReader init = reader.Object("initialize");
  init.Bool("completes", s.initCompletes);
  init.Number("seconds", 0, kMaxDelay, s.initSeconds);
  // Needed here because a reader's Finish checks only its own object's keys.
  init.Finish();
  reader.Whole("rewardEvents", 0, 3, s.rewardEvents);
  s.ads = sdk::ads::ReadAdBehaviourTable(reader);
  return s;
}

ORCHARD_SERVICE_SECTION("appLovin", ReadMaxSettings);

}  // namespace sdk::applovin

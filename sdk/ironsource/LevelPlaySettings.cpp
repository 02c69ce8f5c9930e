/*
 * Fills the LevelPlay settings from their configuration section, starting from the struct's
 * defaults.
 */
#include "sdk/ironsource/LevelPlaySettings.h"

#include "sdk/core/ConfigSections.h"

namespace sdk::ironsource {

LevelPlaySettings ReadLevelPlaySettings(ConfigReader& reader) {
  constexpr double kMaxDelay = 3600;
  LevelPlaySettings s;
  reader.Text("appKey", 256, s.appKey);
  ConfigReader init = reader.Object("initialize");
  init.Bool("completes", s.initCompletes);
  init.Number("seconds", 0, kMaxDelay, s.initSeconds);
  init.Finish();
  // The minimum is above zero because each unfilled load schedules the next: with no fill at all,
  // the search still pauses between tries.
  reader.Number("rewardedRetrySeconds", 0.1, kMaxDelay, s.rewardedRetrySeconds);
  reader.Whole("rewardEvents", 0, 3, s.rewardEvents);
  s.ads = sdk::ads::ReadAdBehaviourTable(reader);
  return s;
}

ORCHARD_SERVICE_SECTION("ironSource", ReadLevelPlaySettings);

}  // namespace sdk::ironsource

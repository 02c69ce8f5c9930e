/*
 * Reads the app key, the codes and the delays over the struct's defaults and registers the
 * function for its section.
 */
#include "sdk/solarengine/SolarEngineSettings.h"

#include <limits>

#include "sdk/core/ConfigSections.h"

namespace sdk::solarengine {

SolarEngineSettings ReadSolarEngineSettings(ConfigReader& reader) {
  constexpr double kMaxDelay = 3600;
  constexpr int kMaxCode = std::numeric_limits<int>::max();
  SolarEngineSettings s;
  reader.Text("appKey", 256, s.appKey);
  // Codes run from 0 up, so a negative one is out of range.
  reader.Whole("initCode", 0, kMaxCode, s.initCode);
  reader.Number("initSeconds", 0, kMaxDelay, s.initSeconds);
  // These keys sit one level deeper in the section but land in the same flat struct:
  // "afterSeconds" becomes attributionSeconds.
  ConfigReader attribution = reader.Object("attribution");
  attribution.Whole("errorCode", 0, kMaxCode, s.attributionErrorCode);
  attribution.Text("channel", 256, s.attributionChannel);
  attribution.Number("afterSeconds", 0, kMaxDelay, s.attributionSeconds);
  attribution.Finish();
  return s;
}

ORCHARD_SERVICE_SECTION("solarEngine", ReadSolarEngineSettings);

}  // namespace sdk::solarengine

/*
 * Fills an InternetSettings from the reader, handing over each default as the variable to
 * overwrite, and registers that function as the section's reader.
 */
#include "sdk/network/InternetSettings.h"

#include "sdk/core/ConfigSections.h"
#include "sdk/network/WebAddress.h"

namespace sdk::network {

InternetSettings ReadInternetSettings(ConfigReader& reader) {
  InternetSettings s;
  reader.Text("probeUrl", 2048, s.probeUrl);
  if (std::string why; reader.ok() && !IsWebAddress(s.probeUrl, why)) reader.Fail("probeUrl", why);
  reader.Number("timeoutSeconds", 0.1, 120, s.timeoutSeconds);
  // The choices follow InternetMode's order, so the number converts straight back: "no" is 3, No.
  int mode = static_cast<int>(s.mode);
  reader.Choice("internet", {"auto", "host", "yes", "no"}, mode);
  s.mode = static_cast<InternetMode>(mode);
  reader.Number("simulatedLatencySeconds", 0, 60, s.simulatedLatencySeconds);
  return s;
}

ORCHARD_SERVICE_SECTION("connectivity", ReadInternetSettings);

}  // namespace sdk::network

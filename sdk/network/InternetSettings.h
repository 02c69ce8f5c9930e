#pragma once
// The "connectivity" section of services.json: the address the game probes to confirm internet
// access, and whether a request reaches the host's real network or a simulated one
// (docs/services.md).
#include <string>

#include "sdk/core/ConfigReader.h"

namespace sdk::network {

// auto: the host's network in a window, a simulated connected network headless.
enum class InternetMode { Auto, Host, Yes, No };

struct InternetSettings {
  std::string probeUrl = "https://www.google.com/generate_204";
  double timeoutSeconds = 10;
  InternetMode mode = InternetMode::Auto;
  double simulatedLatencySeconds = 0.1;  // frame-clock seconds of a simulated answer
};

InternetSettings ReadInternetSettings(ConfigReader& reader);

}  // namespace sdk::network

#pragma once
// What AppLovin MAX tells about a loaded or shown ad: its ad unit and format, the network that
// served it with that network's placement, and the revenue of its impression.
#include <string>

namespace sdk::applovin {

struct AdInfo {
  std::string AdUnitIdentifier;
  std::string AdFormat;  // "INTER", "REWARDED", "APPOPEN", "BANNER"
  std::string NetworkName;
  std::string NetworkPlacement;
  std::string Placement;
  double Revenue = 0;  // US dollars; negative when unknown
  std::string RevenuePrecision;
};

}  // namespace sdk::applovin

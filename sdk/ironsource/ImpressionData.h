#pragma once
// One paid ironSource LevelPlay impression as its impression notification reports it.
#include <optional>
#include <string>

namespace sdk::ironsource {

struct ImpressionData {
  std::string auctionId;
  std::string adUnit;        // the ad format ("interstitial", "rewarded_video", "banner")
  std::string adNetwork;     // the network that served the ad
  std::string instanceName;  // the mediation instance
  std::string instanceId;
  std::string placement;
  std::string country;
  std::optional<double> revenue;  // US dollars; none when the network did not say
  std::string precision;
};

}  // namespace sdk::ironsource

#pragma once
// How a network's stand-in serves one ad format: fill rate, load latency, show failures, eCPM
// (and so the revenue of each impression), the countdown of a full-screen ad and the reward.
// Every network's section of services.json holds the same "ads" object: "defaults" for every
// format, then one object per format overriding some of them (docs/ads.md).
#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "sdk/ads/AdFormat.h"
#include "sdk/core/ConfigReader.h"

namespace sdk::ads {

struct AdBehaviour {
  double fillRate = 1.0;     // share of loads that find an ad
  double loadSeconds = 0.5;  // frame-clock seconds until a load answers
  std::string noFillError = "No fill.";
  double showFailRate = 0.0;  // share of shows that fail
  std::string showFailError = "The ad could not be shown.";
  double ecpmUsd = 2.5;           // revenue per thousand impressions, in US dollars
  double countdownSeconds = 5.0;  // full-screen: before the ad may be closed (or earns its reward)
  bool autoClose = true;          // headless: the ad closes itself when its countdown ends
  std::string rewardType = "coins";
  int rewardAmount = 10;
  std::string adSource;  // the network named as having served the ad; empty: the network's own

  // The revenue of one impression, in US dollars.
  double RevenueUsd() const { return ecpmUsd / 1000.0; }
};

struct AdBehaviourTable {
  std::uint64_t seed = 1;  // of the dice that decide fill and show failures
  std::array<AdBehaviour, kAdFormatNames.size()> formats;
  const AdBehaviour& Of(AdFormat format) const { return formats[static_cast<std::size_t>(format)]; }
};

// Reads the "ads" object of a network's section (absent: the defaults).
AdBehaviourTable ReadAdBehaviourTable(ConfigReader& section);

// The chances of a network's stand-in, reproducible from the configured seed.
class AdDice {
 public:
  explicit AdDice(std::uint64_t seed) : engine_(seed) {}
  // True with `probability` (0 never, 1 always; those two draw nothing).
  bool Roll(double probability);

 private:
  std::mt19937_64 engine_;
};

}  // namespace sdk::ads

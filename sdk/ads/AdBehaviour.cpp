/*
 * Builds the table of per-format ad behaviour from configuration and decides chances from a seeded
 * generator. Values are layered: built-in defaults, then the "defaults" object, then each format's
 * own object.
 */
#include "sdk/ads/AdBehaviour.h"

#include <limits>

namespace sdk::ads {
namespace {

constexpr double kMaxLoadSeconds = 86400;  // a load that should never answer in a run
constexpr double kMaxCountdown = 600;
constexpr double kMaxEcpm = 10000;

void ReadBehaviour(ConfigReader& r, AdBehaviour& b) {
  r.Number("fillRate", 0, 1, b.fillRate);
  r.Number("loadSeconds", 0, kMaxLoadSeconds, b.loadSeconds);
  r.Text("noFillError", 200, b.noFillError);
  r.Number("showFailRate", 0, 1, b.showFailRate);
  r.Text("showFailError", 200, b.showFailError);
  r.Number("ecpmUsd", 0, kMaxEcpm, b.ecpmUsd);
  r.Number("countdownSeconds", 0, kMaxCountdown, b.countdownSeconds);
  r.Bool("autoClose", b.autoClose);
  r.Text("rewardType", 64, b.rewardType);
  r.Whole("rewardAmount", 0, 1'000'000, b.rewardAmount);
  r.Text("adSource", 128, b.adSource);
}

}  // namespace

AdBehaviourTable ReadAdBehaviourTable(ConfigReader& section) {
  AdBehaviourTable table;
  ConfigReader ads = section.Object("ads");
  // Read as a signed number with a lower bound of 0, so the cast to unsigned keeps its value.
  std::int64_t seed = 1;
  ads.Whole("seed", 0, std::numeric_limits<std::int64_t>::max(), seed);
  table.seed = static_cast<std::uint64_t>(seed);
  AdBehaviour defaults;
  ConfigReader common = ads.Object("defaults");
  ReadBehaviour(common, defaults);
  common.Finish();
  for (std::size_t i = 0; i < kAdFormatNames.size(); ++i) {
    // Copying the defaults first makes them the fallback. With a default fillRate of 0.5 and only
    // loadSeconds 2 under "rewarded", that format gets 0.5 and 2. The index must match the
    // AdFormat value, because Of looks formats up by it.
    table.formats[i] = defaults;
    ConfigReader format = ads.Object(kAdFormatNames[i]);
    ReadBehaviour(format, table.formats[i]);
    format.Finish();
  }
  ads.Finish();
  return table;
}

bool AdDice::Roll(double probability) {
  if (probability >= 1) return true;
  if (probability <= 0) return false;
  // Draws lie in [0, 1), so 0.25 succeeds for those below 0.25. Moving a rate off 0 or 1 adds
  // draws and shifts later results for the same seed.
  return std::uniform_real_distribution<double>(0.0, 1.0)(engine_) < probability;
}

}  // namespace sdk::ads

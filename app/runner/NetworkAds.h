#pragma once
// `ad show NETWORK FORMAT`: asks the AppLovin or ironSource adapter for an interstitial or a
// rewarded ad the way the ads manager does, so a script (or a windowed run driven by one) can
// show each network's ads on its own. The outcome is logged ("ad show: AppLovin rewarded:
// reward granted") and the ad itself is driven with `ads`, `ad close` and `ad fail`.
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"

namespace app {

// `network`: applovin or ironsource; `format`: interstitial or rewarded. Returns the answer,
// or sets `error`.
engine::Json ShowNetworkAd(engine::World& world, const std::string& network,
                           const std::string& format, std::string& error);

}  // namespace app

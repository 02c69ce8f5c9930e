#pragma once
// What the automation protocol reads and drives of the ads on screen, for every network alike:
// `ads` (loaded per network and format, the full-screen ad, the banners, the consent form),
// `ad close`, `ad fail`, `consent accept|decline`. The app registers the commands.
#include <string>

#include "engine/core/World.h"
#include "sdk/core/Record.h"

namespace sdk::ads {

Record AdsReport(engine::World& world);
// The close button of the full-screen ad; false with `why` when it cannot be closed now.
bool CloseAd(engine::World& world, std::string& why);
// Fails the ad on screen, or the next one shown. Returns what happened ("onScreen" or "next").
std::string FailAd(engine::World& world, std::string error);
bool AnswerConsent(engine::World& world, bool accept, std::string& why);

}  // namespace sdk::ads

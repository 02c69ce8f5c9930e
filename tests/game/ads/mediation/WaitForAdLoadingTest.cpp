// The loading scene's wait: until analytics is ready, one more second when the internet is not
// reachable, and never longer than the manager's own bound when analytics never gets ready.
#include <gtest/gtest.h>

#include <string>

#include "game/ads/mediation/manager/AdsManager.h"
#include "game/services/ConnectionDetector.h"
#include "game/services/FirebaseManager.h"
#include "tests/game/services/ServicesWorld.h"

namespace {

using Drevanto::AdsManager;

// Stands for the scene loader: waits for the ads manager, then notes the time.
class Loader : public engine::Component {
 public:
  double doneAt = -1;
  engine::Routine Run(AdsManager& manager) {
    co_await manager.WaitForAdLoading();
    doneAt = world().time().time();
  }
};

struct WaitCase {
  const char* name;
  bool analyticsReady;  // after 0.5 s, or never
  bool reachable;
  double endsAt;  // seconds
  friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

class WaitForAdLoading : public services::testing::ServicesWorld,
                         public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitForAdLoading, EndsOnceAnalyticsIsReadyOrAtTheBound) {
  const WaitCase& k = GetParam();
  const std::string config = std::string(R"({"firebase": {"dependencyCheckSeconds": )") +
                             (k.analyticsReady ? "0.5" : "3600") +
                             R"(}, "connectivity": {"internet": "yes"}})";
  Install(config, false, k.reachable);
  Make<TorvaskAssets::Firebase::FirebaseManager>("Analytics");
  Make<TorvaskAssets::Networking::ConnectionDetector>("Connection");
  auto& manager = Make<AdsManager>("Ads");
  auto& loader = Make<Loader>("Loader");
  loader.StartRoutine(loader.Run(manager), "Loader.Run");
  constexpr double kFrame = 0.0625;
  while (loader.doneAt < 0 && world_.time().time() < 30)
    world_.Step(kFrame);
  EXPECT_NEAR(loader.doneAt, k.endsAt, 2 * kFrame);
  EXPECT_EQ(log_.Contains(engine::LogLevel::Warning, "analytics is not ready after 10 s"),
            !k.analyticsReady);
}

INSTANTIATE_TEST_SUITE_P(Mediation, WaitForAdLoading,
                         ::testing::Values(WaitCase{"ReadyAndReachable", true, true, 0.5},
                                           WaitCase{"ReadyUnreachable", true, false, 1.5},
                                           WaitCase{"NeverReadyReachable", false, true, 10.0},
                                           WaitCase{"NeverReadyUnreachable", false, false, 11.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

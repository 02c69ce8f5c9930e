// Banner units: a strip of the unit's size at its position; a failed collapsible banner is not
// retried while a failed banner loaded by index is; toggling and destroying act on the strip.
#include "game/ads/admob/BannerAd.h"

#include <gtest/gtest.h>

#include "sdk/ads/BannerStrips.h"
#include "tests/game/ads/admob/AdMobWorld.h"

namespace TorvaskAssets::AdMob::testing {
namespace {

// Loads banners through the manager and checks the strips they leave on the screen, the callbacks
// and the number of loads asked for. BannerUnit makes the units, and Strips reads what is
// displayed. One test follows a banner from load to destruction; the rest make loads fail, by a
// silent network or a fill rate of 0, and count failures and retries. The fixture is shared by the
// parameterised retry test, which compares the two ways of asking for a banner.
BannerAdUnit BannerUnit(std::string id, BannerType type, sdk::admob::AdPosition position) {
  BannerAdUnit u;
  u.AdUnitID = std::move(id);
  u._bannerType = type;
  u._adPosition = position;
  return u;
}

class BannerAdTest : public AdMobWorld {
 protected:
  // A reference to the live list, so each call sees the current strips.
  const std::vector<sdk::ads::BannerStrip>& Strips() {
    return sdk::ads::BannerStrips::Of(world_).strips();
  }
};

TEST_F(BannerAdTest, ALoadedBannerIsAStripOfItsSizeAtItsPosition) {
  Install();
  Units u;
  u.banner = {BannerUnit("unit-b", BannerType::Rectangle, sdk::admob::AdPosition::TopLeft)};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m.DisplayBannerAd(0, {}, Note("loaded"), {}, Note("view"));
  world_.StepSeconds(1);
  ASSERT_EQ(Strips().size(), 1u);
  EXPECT_EQ(Strips()[0].sizeDp, glm::vec2(300, 250));
  EXPECT_EQ(Strips()[0].position, sdk::ads::BannerPosition::TopLeft);
  EXPECT_EQ(notes_, (std::vector<std::string>{"loaded", "view"}));
  // Index -1 reaches the displayed banner without naming it, and the strip is hidden at once, with
  // no step.
  m.ToggleBannerAd(-1, false);
  EXPECT_FALSE(Strips()[0].visible);
  m.DestroyBannerAd(0, true);
  world_.Step();
  EXPECT_TRUE(Strips().empty());
  EXPECT_EQ(Journal("attribution").Count("impression"), 1u);
}

TEST_F(BannerAdTest, ALoadThatNeverAnswersFailsOnceAfterOurTimeOutAndIsRetried) {
  Install(R"("consent": {"status": "NotRequired"}, "initialize": {"seconds": 0},
             "ads": {"banner": {"loadSeconds": 86400}})");
  Units u;
  u.banner = {BannerUnit("unit-b", BannerType::Normal, sdk::admob::AdPosition::Bottom)};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  m.DisplayBannerAd(0, {}, {}, Note("failed"), {});
  // The silent load is failed at 30 s and asked for again 2 s later, at 32; the two steps end at
  // 30.5 and 32.6.
  world_.StepSeconds(30.5);
  EXPECT_EQ(notes_, (std::vector<std::string>{"failed"}));
  EXPECT_TRUE(
      log_.Contains(engine::LogLevel::Warning, "Banner ad Failed to Load. no answer after 30 s"));
  world_.StepSeconds(2.1);
  EXPECT_EQ(Journal("admob").Count("load"), 2u) << "retried 2 s after the time-out";
  EXPECT_TRUE(Strips().empty());
}

TEST_F(BannerAdTest, ABannerThatFailedIsNotFailedAgainByTheTimeOut) {
  Install(R"("consent": {"status": "NotRequired"}, "initialize": {"seconds": 0},
             "ads": {"banner": {"fillRate": 0, "loadSeconds": 0}})");
  Units u;
  u.banner = {BannerUnit("unit-b", BannerType::Normal, sdk::admob::AdPosition::Bottom)};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  // A collapsible banner is not retried, so a second "failed" within the 40 s could only come from
  // the 30 s time-out still acting after the load had failed.
  m.CollapsibleBannerAd(0, {}, {}, Note("failed"), {});
  world_.StepSeconds(40);
  EXPECT_EQ(notes_, (std::vector<std::string>{"failed"}));
}

struct RetryCase {
  const char* name;
  bool collapsible;
  // Counts the first load too.
  std::size_t loadsAfterSixSeconds;
};

class BannerRetryTest : public BannerAdTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(BannerRetryTest, OnlyBannersThatAreNotCollapsibleAreRetried) {
  Install(R"("consent": {"status": "NotRequired"}, "initialize": {"seconds": 0},
             "ads": {"banner": {"fillRate": 0, "loadSeconds": 0}})");
  Units u;
  u.banner = {BannerUnit("unit-b", BannerType::Normal, sdk::admob::AdPosition::Bottom)};
  AdManager& m = MakeAdapter(u);
  ASSERT_TRUE(StepUntilReady());
  if (GetParam().collapsible) {
    m.CollapsibleBannerAd(0, {}, {}, {}, {});
  } else {
    m.DisplayBannerAd(0, {}, {}, {}, {});
  }
  world_.StepSeconds(6.5);  // retries at 2 and 2 + 4 seconds
  EXPECT_EQ(Journal("admob").Count("load"), GetParam().loadsAfterSixSeconds);
  if (GetParam().collapsible) {
    // The collapsible request is marked by this extra, whose value agrees with the unit's Bottom
    // position.
    EXPECT_EQ(Journal("admob").Entries("load")[0]["extras"]["collapsible"], "bottom");
  }
}

// One load means no retry; three are the first load plus the retries at 2 and 6 s.
INSTANTIATE_TEST_SUITE_P(Kinds, BannerRetryTest,
                         ::testing::Values(RetryCase{"Collapsible", true, 1},
                                           RetryCase{"NormalByIndex", false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace TorvaskAssets::AdMob::testing

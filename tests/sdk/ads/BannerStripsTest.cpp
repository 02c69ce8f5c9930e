// Banner strips: ids, showing and hiding, moves and removal; unknown ids change nothing.
#include "sdk/ads/BannerStrips.h"

#include <gtest/gtest.h>

#include "tests/sdk/StandInWorld.h"

namespace sdk::ads {
namespace {

// Checks the list of banner strips that networks add to and that is drawn elsewhere. Add returns
// an id, and later calls use it to change, find or remove that one strip. Calls return whether the
// id was known.
class BannerStripsTest : public sdk::testing::StandInWorld {};

TEST_F(BannerStripsTest, StripsKeepTheirOwnStateById) {
  Install();
  auto& banners = BannerStrips::Of(world_);
  const int a = banners.Add("A", "a", {320, 50}, BannerPosition::Bottom, {1, 1, 1, 1});
  const int b = banners.Add("B", "b", {300, 250}, BannerPosition::Center, {1, 1, 1, 1});
  EXPECT_NE(a, b);
  // Each change goes to one strip only, so the checks below also confirm that the other kept its
  // state.
  EXPECT_TRUE(banners.SetVisible(a, false));
  EXPECT_TRUE(banners.Move(b, BannerPosition::Top));
  EXPECT_FALSE(banners.Find(a)->visible);
  EXPECT_TRUE(banners.Find(b)->visible);
  EXPECT_EQ(banners.Find(b)->position, BannerPosition::Top);
  EXPECT_TRUE(banners.Remove(a));
  EXPECT_EQ(banners.Find(a), nullptr);
  EXPECT_EQ(banners.strips().size(), 1u);
}

TEST_F(BannerStripsTest, UnknownIdsChangeNothing) {
  Install();
  auto& banners = BannerStrips::Of(world_);
  banners.Add("A", "a", {320, 50}, BannerPosition::Bottom, {1, 1, 1, 1});
  EXPECT_FALSE(banners.SetVisible(99, false));
  EXPECT_FALSE(banners.Move(99, BannerPosition::Top));
  EXPECT_FALSE(banners.Remove(99));
  EXPECT_TRUE(banners.strips()[0].visible);
  // A refused removal must leave no trace in the journal either, or it would record a strip that
  // never existed.
  EXPECT_EQ(Journal("ads").Count("bannerRemove"), 0u);
}

}  // namespace
}  // namespace sdk::ads

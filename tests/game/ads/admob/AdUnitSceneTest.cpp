// Unit lists as scenes give them: a list the adapter can use, and lists it cannot (an unknown
// banner type or position, a misspelt field, a unit that is no object), each an error naming
// the scene's path, with nothing half-built.
#include <gtest/gtest.h>

#include "engine/scene/SceneLoader.h"
#include "tests/game/ads/admob/AdMobWorld.h"

namespace TorvaskAssets::AdMob::testing {
namespace {

// Loads scene text through SceneLoader and checks the components' unit lists, or the error when a
// value is wrong. Scene wraps its argument in the "components" array of a single object, so the
// argument may hold several components separated by commas. The good case reads the fields back
// from the loaded components; the BadUnits rows share one test that expects a refusal, the
// offending path in the message and an empty world.
std::string Scene(const std::string& component) {
  return R"({"objects": [{"id": "admob", "name": "AdMob", "components": [)" + component + "]}]}";
}

TEST(AdUnitSceneTest, AUnitListLoadsWithItsFields) {
  engine::World world;
  engine::SceneError error;
  ASSERT_TRUE(engine::SceneLoader::LoadText(
      world,
      Scene(R"({"type": "BannerAd", "_bannerAdUnits": [{"AdUnitID": "b", "_bannerType": "Adaptive",
                 "_adPosition": "TopRight"}]},
               {"type": "InterstitiallAd", "_interstitialAdUnits": [{"AdUnitID": "a"},
                 {"AdUnitID": "c", "ExcludeFromAutoplay": true}]})"),
      "units.json", error))
      << error.ToString();
  auto* banner = world.FindObjectOfType<BannerAd>();
  auto* interstitial = world.FindObjectOfType<InterstitiallAd>();
  // Fatal, as both pointers are dereferenced below.
  ASSERT_TRUE(banner && interstitial);
  EXPECT_EQ(banner->_bannerAdUnits[0]._bannerType, BannerType::Adaptive);
  EXPECT_EQ(banner->_bannerAdUnits[0]._adPosition, sdk::admob::AdPosition::TopRight);
  ASSERT_EQ(interstitial->_adUnits.size(), 2u);
  EXPECT_TRUE(interstitial->_adUnits[1].ExcludeFromAutoplay);
}

struct BadUnits {
  const char* name;
  const char* component;
  const char* path;  // a part of the error's JSON path
};

class AdUnitSceneErrorTest : public ::testing::TestWithParam<BadUnits> {};

TEST_P(AdUnitSceneErrorTest, IsAnErrorNamingThePath) {
  engine::World world;
  engine::SceneError error;
  EXPECT_FALSE(
      engine::SceneLoader::LoadText(world, Scene(GetParam().component), "units.json", error));
  EXPECT_NE(error.ToString().find(GetParam().path), std::string::npos) << error.ToString();
  // Matters for the UnknownLoadingType row, whose first component is a well-formed AdManager: it
  // must not survive the failure of the component after it.
  EXPECT_EQ(world.FindObjectOfType<AdManager>(true), nullptr);
  EXPECT_EQ(world.ObjectCount(), 0u) << "nothing is left half-built";
}

// `path` is matched as a substring, so it need only name the field concerned. AdUnitId differs
// from the real AdUnitID by the case of one letter: field names are matched exactly, and an
// unknown one is refused rather than ignored.
INSTANTIATE_TEST_SUITE_P(
    Lists, AdUnitSceneErrorTest,
    ::testing::Values(
        BadUnits{
            "UnknownBannerType",
            R"({"type": "BannerAd", "_bannerAdUnits": [{"AdUnitID": "b", "_bannerType": "Huge"}]})",
            "_bannerType"},
        BadUnits{"UnknownPosition",
                 R"({"type": "BannerAd", "_bannerAdUnits": [{"_adPosition": "Middle"}]})",
                 "_adPosition"},
        BadUnits{"MisspeltField",
                 R"({"type": "RewardeddAd", "_rewardedAdUnits": [{"AdUnitId": "r"}]})", "AdUnitId"},
        BadUnits{"UnitIsNoObject",
                 R"({"type": "InterstitiallAd", "_interstitialAdUnits": ["ca-app-pub-1"]})",
                 "_interstitialAdUnits"},
        BadUnits{
            "UnknownLoadingType",
            R"({"type": "AdManager"}, {"type": "RewardedAdButton", "_loadingType": "Sometimes"})",
            "_loadingType"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace TorvaskAssets::AdMob::testing

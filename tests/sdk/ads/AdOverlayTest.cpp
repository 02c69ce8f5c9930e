// The overlays a window draws: the full-screen ad with its countdown and close button, the
// consent form's buttons, and the banner strips at their edges.
#include "sdk/ads/AdOverlay.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/ads/BannerStrips.h"
#include "sdk/ads/ConsentPrompt.h"
#include "tests/sdk/StandInWorld.h"

namespace sdk::ads {
namespace {

// Checks the interface objects built for ads, consent forms and banners. The tests never build
// these themselves: they change the ad screen, consent prompt or banner strips, step the world,
// and look up the resulting objects by path under the overlay's root. Clicking a button sends the
// answer back the other way, to the handlers given with the ad or form. The services must be
// installed before the overlay is added, which SetUp does.
class AdOverlayTest : public sdk::testing::StandInWorld {
 protected:
  void SetUp() override {
    Install();
    overlay_ = &world_.Emplace<AdOverlay>(world_);
  }
  // Gives null both when the root has not been built yet and when the path is missing, so callers
  // assert on the result before using it.
  engine::SceneObject* Part(const char* path) {
    if (!overlay_->root()) return nullptr;
    engine::Transform* t = overlay_->root()->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  // The world owns the overlay; this pointer is valid for as long as the world is.
  AdOverlay* overlay_ = nullptr;
};

TEST_F(AdOverlayTest, NothingIsBuiltUntilSomethingIsOnScreen) {
  world_.StepFrames(3);
  EXPECT_EQ(overlay_->root(), nullptr);
}

TEST_F(AdOverlayTest, FullScreenAdShowsItsCountdownAndClosesFromItsButton) {
  FullScreenAd ad;
  ad.network = "AdMob";
  ad.format = AdFormat::Interstitial;
  ad.countdownSeconds = 2;
  bool closed = false;
  FullScreenEvents events;
  events.closed = [&] { closed = true; };
  AdScreen::Of(world_).Show(ad, events);
  world_.StepFrames(2);
  ASSERT_NE(overlay_->root(), nullptr);
  ASSERT_NE(overlay_->root()->GetComponent<engine::Canvas>(), nullptr);
  EXPECT_EQ(overlay_->root()->GetComponent<engine::Canvas>()->sortingOrder,
            AdOverlay::kSortingOrder);
  engine::SceneObject* full = Part("FullScreenAd");
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(full->activeInHierarchy());
  engine::SceneObject* close = Part("FullScreenAd/Close");
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->activeInHierarchy()) << "an interstitial cannot be closed in its countdown";
  bool sawCountdown = false;
  for (auto* text : full->GetComponentsInChildren<engine::Text>()) {
    // Two frames in, about 1.97 s remain, yet the label still reads 2 s: the remaining time is not
    // cut down to whole seconds.
    sawCountdown |= text->text.find("Close in 2 s") != std::string::npos;
  }
  EXPECT_TRUE(sawCountdown);
  // Passes the two-second countdown, after which the same close button object becomes active.
  world_.StepSeconds(2.1);
  ASSERT_TRUE(close->activeInHierarchy());
  EXPECT_TRUE(close->GetComponent<engine::Button>()->Click());
  // The click only starts the closing: the closed handler and the hiding of the panel are checked
  // after further frames.
  world_.StepFrames(2);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(full->activeInHierarchy());
}

TEST_F(AdOverlayTest, ConsentButtonsAnswerTheForm) {
  std::optional<bool> answer;
  ConsentPrompt::Of(world_).Show({"AdMob", "We and our partners use data.", {}, 0},
                                 [&](bool a) { answer = a; });
  world_.Step();
  engine::SceneObject* decline = Part("ConsentForm/Panel/Decline");
  ASSERT_NE(decline, nullptr);
  EXPECT_TRUE(decline->activeInHierarchy());
  EXPECT_TRUE(decline->GetComponent<engine::Button>()->Click());
  world_.StepFrames(2);
  // An empty optional is not equal to false, so this also proves that the handler ran.
  EXPECT_EQ(answer, false);
  EXPECT_FALSE(Part("ConsentForm")->activeInHierarchy());
}

TEST_F(AdOverlayTest, BannerStripSitsAtItsEdgeWithItsSize) {
  auto& banners = BannerStrips::Of(world_);
  const int id = banners.Add("AdMob", "unit", {320, 50}, BannerPosition::TopRight, {1, 0, 0, 1});
  world_.Step();
  engine::SceneObject* strip = Part("Banner");
  ASSERT_NE(strip, nullptr);
  auto* rect = strip->GetComponent<engine::RectTransform>();
  // The top right corner is (1, 1) in anchor space, where y grows upwards.
  EXPECT_EQ(rect->anchorMin, glm::vec2(1, 1));
  EXPECT_NEAR(rect->sizeDelta.x, 320 * AdOverlay::kUnitsPerDp, 1e-3);
  banners.SetVisible(id, false);
  world_.Step();
  // A hidden strip is deactivated rather than destroyed, so the pointer found earlier can still be
  // used.
  EXPECT_FALSE(strip->activeInHierarchy());
}

}  // namespace
}  // namespace sdk::ads

// The ads' overlays as a window draws them: the full-screen ad covers the game and shows its
// close button only after the countdown, a banner strip sits at its edge in its colour, and the
// consent form's panel and answers are where the player presses.
#include <gtest/gtest.h>

#include "GlTestWindow.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "frontend/render/Renderer.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/ads/BannerStrips.h"
#include "sdk/ads/ConsentPrompt.h"
#include "sdk/core/Services.h"

namespace frontend::tests {
namespace {

constexpr glm::ivec2 kSize{540, 960};  // half the reference resolution: 1 unit = 0.5 px

class AdOverlayRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GlTestWindow::Get()) GTEST_SKIP() << GlTestWindow::Reason();
    world_.Emplace<sdk::Services>(world_, sdk::ServicesSetup{});
    world_.GetOrEmplace<engine::Screen>().SetSize(glm::vec2(kSize));
    auto& cam = world_.CreateObject("Camera").AddComponent<engine::Camera>();
    cam.backgroundColor = {0.2f, 0.8f, 0.3f, 1.0f};  // a green game behind the overlays
    world_.Emplace<sdk::ads::AdOverlay>(world_);
    renderer_ = std::make_unique<Renderer>(
        RendererSettings{0, SourcePath("assets/fonts/DejaVuSans-Bold.ttf"), {}});
    ASSERT_TRUE(renderer_->Init());
  }
  void Render() {
    world_.Step();
    renderer_->Render(world_, kSize);
    frame_ = renderer_->ReadFrame();
  }
  // The colour at a point given in canvas units (bottom-left origin).
  glm::u8vec3 At(glm::vec2 units) const {
    glm::ivec2 px(units * 0.5f);
    return frame_.At(px.x, kSize.y - 1 - px.y);
  }
  static bool Green(glm::u8vec3 c) { return c.g > 150 && c.r < 100; }
  static bool Dark(glm::u8vec3 c) { return c.r < 60 && c.g < 60 && c.b < 70; }
  static bool Red(glm::u8vec3 c) { return c.r > 170 && c.g < 100 && c.b < 100; }

  engine::World world_;
  std::unique_ptr<Renderer> renderer_;
  engine::RgbImage frame_;
};

TEST_F(AdOverlayRenderTest, AFullScreenAdCoversTheGameAndShowsCloseOnlyAfterItsCountdown) {
  sdk::ads::FullScreenAd ad;
  ad.network = "AdMob";
  ad.format = sdk::ads::AdFormat::Interstitial;
  ad.countdownSeconds = 1;
  Render();
  EXPECT_TRUE(Green(At({540, 300}))) << "nothing covers the game before an ad";
  sdk::ads::AdScreen::Of(world_).Show(ad, {});
  Render();
  Render();
  EXPECT_TRUE(Dark(At({540, 300})));
  // Inside the button, clear of its white label.
  const glm::vec2 closeButton{1080 - 40 - 15, 1920 - 80 - 12};
  EXPECT_FALSE(Red(At(closeButton))) << "no close button during the countdown";
  world_.StepSeconds(1.1);
  Render();
  EXPECT_TRUE(Red(At(closeButton)));
}

TEST_F(AdOverlayRenderTest, ABannerStripSitsAtTheBottomInItsColour) {
  sdk::ads::BannerStrips::Of(world_).Add("AdMob", "unit", {320, 50},
                                         sdk::ads::BannerPosition::Bottom, {0.1f, 0.2f, 0.9f, 1});
  Render();
  const glm::u8vec3 strip = At({540, 40});
  EXPECT_GT(strip.b, 180);
  EXPECT_LT(strip.r, 80);
  EXPECT_TRUE(Green(At({540, 400}))) << "the strip is only as tall as the banner";
  EXPECT_TRUE(Green(At({60, 40}))) << "and only as wide";
}

TEST_F(AdOverlayRenderTest, TheConsentFormDimsTheGameUnderItsPanelAndAnswers) {
  sdk::ads::ConsentPrompt::Of(world_).Show({"AdMob", "We use data.", {}, 0}, [](bool) {});
  Render();
  const glm::u8vec3 panel = At({540, 1500 - 200});
  EXPECT_GT(panel.r, 200);
  EXPECT_GT(panel.b, 190);
  const glm::u8vec3 accept = At({540 - 210, 960 - 450 + 70});
  EXPECT_GT(accept.g, 130);
  EXPECT_LT(accept.r, 100);
  const glm::u8vec3 dimmed = At({540, 100});
  EXPECT_LT(dimmed.g, 150) << "the game under the form is dimmed";
  EXPECT_GT(dimmed.g, 40);
}

}  // namespace
}  // namespace frontend::tests

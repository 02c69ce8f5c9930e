// The background loader: it starts after 0.1 s (and the ads manager's wait), feeds the progress
// bar, and never lets the game scene in while the privacy panel is up, however far the load got.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/shell/loading/SceneLoader.h"
#include "tests/game/shell/loading/LoadingWorld.h"

namespace {

class BackgroundLoad : public loadingtest::LoadingWorld {
 protected:
  SceneLoader& StartLoader() {
    engine::SceneObject& object = world.CreateObject("SceneLoader");
    object.SetActive(false);
    auto& loader = object.AddComponent<SceneLoader>();
    loader._privacyPolicy = privacyPanel;
    bar = &world.CreateObject("Bar").AddComponent<engine::Image>();
    bar->imageType = engine::ImageType::Filled;
    bar->SetFillAmount(0.5f);
    loader._progressBar = bar;
    object.SetActive(true);
    Step();
    return loader;
  }
  engine::Image* bar = nullptr;
};

TEST_F(BackgroundLoad, HeldWhileThePrivacyPanelIsUpThenLetIn) {
  SceneLoader& loader = StartLoader();
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f) << "the bar starts empty";
  StepSeconds(20);
  ASSERT_TRUE(loader.operation());
  EXPECT_FLOAT_EQ(loader.operation()->progress(), SceneLoader::LOADED_PROGRESS);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
  EXPECT_FALSE(GameLoaded());
  privacyPanel->SetActive(false);
  Step(2);
  EXPECT_TRUE(GameLoaded());
}

TEST_F(BackgroundLoad, WithoutThePanelTheGameComesInOnceLoaded) {
  privacyPanel->SetActive(false);
  engine::LogCapture log;
  StartLoader();
  EXPECT_FALSE(GameLoaded());
  StepSeconds(0.5);
  EXPECT_TRUE(GameLoaded());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no ads manager to wait for"));
}

TEST_F(BackgroundLoad, NothingStartsBeforeTheFirstTenthOfASecond) {
  SceneLoader& loader = StartLoader();
  EXPECT_FALSE(loader.operation());
}

}  // namespace

#pragma once
// A loading scene in the making: a store in memory, a build list of two tiny scenes (index 1 is
// the game, with one object named "GameMarker"), the loading and privacy panels, and frames of
// 1/16 s. After a load the panels are gone with the scene: check the scene list, not them.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/World.h"
#include "engine/scene/Scenes.h"
#include "engine/store/Prefs.h"
#include "tests/support/TempFolder.h"

namespace loadingtest {

constexpr double kFrame = 0.0625;

class LoadingWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs = &world.Emplace<engine::Prefs>(engine::PrefsSettings{.inMemory = true});
    std::ofstream(temp / "loading.json") << R"({"name": "Loading", "objects": []})";
    std::ofstream(temp / "game.json") << R"({"name": "Game", "objects": [{"name": "GameMarker"}]})";
    scenes = &world.Emplace<engine::Scenes>(world);
    scenes->SetBuildList({(temp / "loading.json").string(), (temp / "game.json").string()});
    loadingPanel = &world.CreateObject("Loading_Panel");
    privacyPanel = &world.CreateObject("PrivacyPolicy_Panel");
  }

  bool GameLoaded() const { return scenes->activeSceneIndex() == 1 && world.Find("GameMarker"); }
  void Step(int frames = 1) { world.StepFrames(frames, kFrame); }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

  engine::testing::TempFolder temp;
  engine::World world;
  engine::Prefs* prefs = nullptr;
  engine::Scenes* scenes = nullptr;
  engine::SceneObject* loadingPanel = nullptr;
  engine::SceneObject* privacyPanel = nullptr;
};

}  // namespace loadingtest

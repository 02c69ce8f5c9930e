#pragma once
// A transition manager with every panel closed, a click blocker that switches itself off after
// 0.25 s, and frames of 1/16 s so that delays land on frame boundaries.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/shell/TransitionManager.h"
#include "game/shell/menus/ClickStopper.h"
#include "tests/support/TempFolder.h"

namespace menustest {

constexpr double kFrame = 0.0625;

class TransitionWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    stopper = &world.CreateObject("ClickStopper");
    stopper->AddComponent<ClickStopper>().DisbaleDelay = 0.25f;
    stopper->SetActive(false);
    manager = &world.CreateObject("Transitions").AddComponent<TransitionManager>();
    manager->ClickStopper = stopper;
  }

  engine::SceneObject& ClosedPanel(const char* name) {
    engine::SceneObject& panel = world.CreateObject(name);
    panel.SetActive(false);
    return panel;
  }

  void Step(int frames = 1) { world.StepFrames(frames, kFrame); }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }

  engine::testing::TempFolder temp;  // made before the world and removed after it
  engine::World world;
  engine::SceneObject* stopper = nullptr;
  TransitionManager* manager = nullptr;
};

}  // namespace menustest

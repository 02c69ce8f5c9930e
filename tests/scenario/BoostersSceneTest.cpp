// The game scene's boosters: both tracks place an offer soon after the start, and the spots the
// scene's bounds and radii allow never touch a facility, a purchase point or any other fixed
// volume of the town, wherever the player stands.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/boosters/BoosterManager.h"
#include "tests/scenario/GameRun.h"

namespace {

// Things that walk about (and the boosters themselves) may cross a spot after it was chosen.
bool Moves(const engine::Collider& c) {
  const engine::SceneObject& o = c.gameObject();
  return o.CompareTag("Player") || o.CompareTag("Customer") || o.CompareTag("Worker") ||
         o.GetComponentInParent<Booster>() != nullptr;
}

class BoostersScene : public scenario::GameRun {
 protected:
  void SetUp() override {
    Boot(scenario::GameScene());
    world().StepSeconds(1);
    const auto managers = world().FindObjectsOfType<BoosterManager>();
    ASSERT_EQ(managers.size(), 1u);
    manager_ = managers.front();
  }
  BoosterManager* manager_ = nullptr;
};

TEST_F(BoostersScene, BothTracksPlaceAnOfferSoonAfterTheStart) {
  EXPECT_TRUE(manager_->begun());
  for (const BoosterManager::Track& track : manager_->tracks()) {
    EXPECT_NE(track.placed.get(), nullptr) << track.name;
  }
}

TEST_F(BoostersScene, SpotsNeverTouchAFixedVolumeWhereverThePlayerStands) {
  auto* physics = world().Get<engine::PhysicsWorld>();
  ASSERT_NE(physics, nullptr);
  ASSERT_TRUE(manager_->player);
  int found = 0;
  for (const glm::vec3 at : {glm::vec3{0, 0, -3}, glm::vec3{-4, 0, -8}, glm::vec3{4, 0, 4},
                             glm::vec3{0, 0, 12}, glm::vec3{-5, 0, 18}}) {
    manager_->player->SetPosition(at);
    world().Step();
    for (int i = 0; i < 100; ++i) {
      const std::optional<glm::vec3> spot = manager_->FindSpot();
      if (!spot) continue;
      ++found;
      for (engine::Collider* c : physics->OverlapSphere(*spot, manager_->detectorRadius)) {
        EXPECT_TRUE(Moves(*c)) << "a spot at " << spot->x << ", " << spot->z << " touches "
                               << c->gameObject().Path();
      }
    }
  }
  EXPECT_GT(found, 100);
}

}  // namespace

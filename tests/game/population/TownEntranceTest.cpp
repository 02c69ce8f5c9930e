// The gate's doors follow the customers and workers inside its trigger, and nobody else.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/population/TownEntrance.h"
#include "tests/support/CaseName.h"

namespace {

constexpr float kDistance = 1.5f;
constexpr float kSpeed = 2.0f;  // fully open after half a second

// A gate at the origin with doors at x = -1 and x = +1, and a walker far outside it.
class GateFixture : public ::testing::Test {
 protected:
  GateFixture() {
    engine::SceneObject& gate = world_.CreateObject("Gate");
    auto& trigger = gate.AddComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {4, 2, 2};
    gate_ = &gate.AddComponent<TownEntrance>();
    gate_->doorLeft = &Door("DoorLeft", -1);
    gate_->doorRight = &Door("DoorRight", 1);
    gate_->distance = kDistance;
    gate_->speed = kSpeed;
    gate_->curve = engine::Curve::Linear();
    world_.Step();
  }
  engine::Transform& Door(const char* name, float x) {
    engine::Transform& door = world_.CreateObject(name, &gate_->transform()).transform();
    door.SetLocalPosition({x, 0, 0});
    return door;
  }
  engine::SceneObject& Walker(const char* tag) {
    engine::SceneObject& walker = world_.CreateObject(tag);
    walker.SetTag(tag);
    walker.transform().SetPosition(kOutside);
    walker.AddComponent<engine::SphereCollider>().radius = 0.3f;
    return walker;
  }
  float LeftZ() const { return gate_->doorLeft->localPosition().z; }
  float RightZ() const { return gate_->doorRight->localPosition().z; }

  static constexpr glm::vec3 kOutside{0, 0, 20};
  engine::World world_;
  TownEntrance* gate_ = nullptr;
};

class GateOpensFor : public GateFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(GateOpensFor, CustomersAndWorkersButNotThePlayer) {
  engine::SceneObject& walker = Walker(GetParam());
  walker.transform().SetPosition({0, 0, 0});
  world_.StepSeconds(1.0);
  const bool opens = std::string(GetParam()) != "Player";
  EXPECT_EQ(gate_->crowd, opens ? 1 : 0);
  EXPECT_FLOAT_EQ(LeftZ(), opens ? kDistance : 0);
  EXPECT_FLOAT_EQ(RightZ(), opens ? -kDistance : 0);
  EXPECT_FLOAT_EQ(gate_->doorLeft->localPosition().x, -1);
}

INSTANTIATE_TEST_SUITE_P(Tags, GateOpensFor, ::testing::Values("Customer", "Worker", "Player"),
                         engine::testing::ParamText());

TEST_F(GateFixture, DoorsSlideAlongTheCurveAndCloseWhenTheLastOneLeaves) {
  engine::SceneObject& customer = Walker("Customer");
  engine::SceneObject& worker = Walker("Worker");
  customer.transform().SetPosition({0, 0, 0});
  worker.transform().SetPosition({0.5f, 0, 0});
  world_.Step();  // physics runs before Update: the doors move in the frame the overlap starts
  EXPECT_EQ(gate_->crowd, 2);
  world_.StepFrames(14);  // a quarter second in all at 2 per second: half open
  EXPECT_NEAR(gate_->interpolator, 0.5f, 1e-4f);
  EXPECT_NEAR(LeftZ(), kDistance / 2, 1e-4f);
  EXPECT_NEAR(RightZ(), -kDistance / 2, 1e-4f);

  customer.transform().SetPosition(kOutside);
  world_.StepSeconds(1.0);
  EXPECT_EQ(gate_->crowd, 1);  // the worker still holds it open
  EXPECT_FLOAT_EQ(gate_->interpolator, 1);

  worker.SetActive(false);  // pooled inside the gate: its exit is reported all the same
  EXPECT_EQ(gate_->crowd, 0);
  world_.StepSeconds(1.0);
  EXPECT_FLOAT_EQ(gate_->interpolator, 0);
  EXPECT_FLOAT_EQ(LeftZ(), 0);
  EXPECT_FLOAT_EQ(RightZ(), 0);
}

TEST_F(GateFixture, AnOvershootingCurveStopsAtTheOpenedPositions) {
  gate_->curve = engine::Curve({{0, 0, 0, 0}, {0.5f, 3, 0, 0}, {1, 1, 0, 0}});
  Walker("Worker").transform().SetPosition({0, 0, 0});
  world_.StepFrames(15);
  EXPECT_NEAR(gate_->interpolator, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(LeftZ(), kDistance);
  EXPECT_FLOAT_EQ(RightZ(), -kDistance);
}

}  // namespace

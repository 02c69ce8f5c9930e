/*
 * Checks which colliders a sphere query returns, using a fixed layout of boxes around the origin.
 * The fixture steps the world once after building the layout; the tests then probe it, and the
 * second one changes objects without another step to show that queries do not wait for one.
 * Results are compared as lists of names, so their order counts too.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// A placement check: a stall's trigger, a wall, a parked (static) crate, a disabled volume and
// an inactive one, the last two of which must never count.
class OverlapSphereTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Box("stall", {0, 0, 0}, {4, 1, 4}, true);
    Box("wall", {10, 0, 0}, {1, 3, 10}, false);
    Box("crate", {0, 0, 10}, {1, 1, 1}, false).SetStatic(true);
    Box("disabled", {-10, 0, 0}, {2, 2, 2}, true).GetComponent<Collider>()->SetEnabled(false);
    Box("inactive", {0, 0, -10}, {2, 2, 2}, true).SetActive(false);
    world.Step();
  }

  SceneObject& Box(const char* name, glm::vec3 at, glm::vec3 size, bool trigger) {
    SceneObject& o = world.CreateObject(name);
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return o;
  }

  std::vector<std::string> Probe(glm::vec3 at, float radius) {
    std::vector<std::string> names;
    for (Collider* c : world.GetOrEmplace<PhysicsWorld>().OverlapSphere(at, radius)) {
      names.push_back(c->name());
    }
    return names;
  }

  World world;
};

TEST_F(OverlapSphereTest, CountsTriggersAndSolidsButNotDisabledOrInactive) {
  EXPECT_EQ(Probe({3, 0, 0}, 1.5f), std::vector<std::string>{"stall"});     // 1 beyond the edge
  // The stall's edge is at x = 2 and the sphere reaches 3.5 - 1.5 = 2, so contact at a single
  // point counts; from 3.6 it stops at 2.1 and misses.
  EXPECT_EQ(Probe({3.5f, 0, 0}, 1.5f), std::vector<std::string>{"stall"});  // just touching
  EXPECT_TRUE(Probe({3.6f, 0, 0}, 1.5f).empty());
  // The wall's near face is at 9.5 and the sphere reaches 9.6.
  EXPECT_EQ(Probe({8, 0, 0}, 1.6f), std::vector<std::string>{"wall"});
  EXPECT_EQ(Probe({0, 0, 8}, 1.6f), std::vector<std::string>{"crate"});
  EXPECT_EQ(Probe({5, 0, 0}, 5), (std::vector<std::string>{"stall", "wall"}));
  // The probe sits at the centre of the disabled box, so distance cannot be what leaves it out.
  EXPECT_TRUE(Probe({-10, 0, 0}, 2).empty());
  EXPECT_TRUE(Probe({0, 0, -10}, 2).empty());
}

TEST_F(OverlapSphereTest, SeesChangesMadeSinceTheLastStep) {
  SceneObject& added = Box("added", {20, 0, 20}, {1, 1, 1}, false);
  EXPECT_EQ(Probe({20, 0, 20}, 0.1f), std::vector<std::string>{"added"});
  added.SetActive(false);
  EXPECT_TRUE(Probe({20, 0, 20}, 0.1f).empty());
  world.Find("stall")->GetComponent<Collider>()->SetEnabled(false);
  EXPECT_TRUE(Probe({0, 0, 0}, 0.1f).empty());
}

}  // namespace

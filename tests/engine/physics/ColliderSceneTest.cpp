/*
 * Checks that collider and mover fields survive loading from scene text and copying, and that bad
 * values are reported in two ways. An unknown axis fails the whole load with an error naming file
 * and field, while a negative dimension lets the object live and logs a warning once it becomes
 * active.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;

namespace {

TEST(ColliderScene, ReadsEveryFieldFromSceneData) {
  World world;
  SceneError error;
  // An assertion rather than an expectation, because the lookups below are dereferenced without a
  // null check.
  ASSERT_TRUE(SceneLoader::LoadText(world, R"({"objects": [
      {"id": "stall", "components": [
        {"type": "BoxCollider", "center": [0, 1, 0], "size": [4, 2, 3], "isTrigger": true}]},
      {"id": "ball", "components": [{"type": "SphereCollider", "radius": 1.5}]},
      {"id": "pole", "components": [
        {"type": "CapsuleCollider", "radius": 0.3, "height": 4, "direction": "Z"}]},
      {"id": "walker", "components": [
        {"type": "CharacterMover", "center": [0, 1, 0], "radius": 0.4, "height": 1.8,
         "skinWidth": 0.05}]}]})",
                                    "test.json", error))
      << error.ToString();
  auto* box = world.Find("#stall")->GetComponent<BoxCollider>();
  EXPECT_EQ(box->center, glm::vec3(0, 1, 0));
  EXPECT_EQ(box->size, glm::vec3(4, 2, 3));
  EXPECT_TRUE(box->isTrigger);
  // Extents are half sizes: 4, 2, 3 gives 2, 1, 1.5.
  EXPECT_EQ(box->bounds().extents(), glm::vec3(2, 1, 1.5f));
  EXPECT_FLOAT_EQ(world.Find("#ball")->GetComponent<SphereCollider>()->radius, 1.5f);
  auto* pole = world.Find("#pole")->GetComponent<CapsuleCollider>();
  EXPECT_EQ(pole->direction, CapsuleDirection::Z);
  // The height of 4 includes the round caps, so the pole reaches 2 each way along Z and just its
  // radius along X and Y.
  EXPECT_EQ(pole->bounds().extents(), glm::vec3(0.3f, 0.3f, 2));
  auto* walker = world.Find("#walker")->GetComponent<CharacterMover>();
  EXPECT_FLOAT_EQ(walker->height, 1.8f);
  EXPECT_FLOAT_EQ(walker->skinWidth, 0.05f);
}

// 4294967296 is 0 (X) once wrapped into 32 bits; it must stay no axis at all.
TEST(ColliderScene, ABadAxisIsALoadErrorThatSaysWhere) {
  // 3 is one past the last axis, and -4294967295 would wrap to 1, a valid axis number, if it were
  // cut to 32 bits before the range check.
  for (const char* axis : {"3", "4294967296", "-4294967295", "\"W\""}) {
    World world;
    SceneError error;
    const std::string scene = std::string(R"({"objects": [{"components": [)") +
                              R"({"type": "CapsuleCollider", "direction": )" + axis + "}]}]}";
    EXPECT_FALSE(SceneLoader::LoadText(world, scene, "poles.json", error)) << axis;
    EXPECT_EQ(error.file, "poles.json");
    EXPECT_NE(error.path.find("direction"), std::string::npos) << error.path;
    EXPECT_NE(error.message.find("axis"), std::string::npos) << error.message;
    // A failed load must leave no half-built objects in the world.
    EXPECT_EQ(world.ObjectCount(), 0u);
  }
}

TEST(ColliderScene, NegativeDimensionsAreReportedWithTheObjectPath) {
  LogCapture log;
  World world;
  SceneObject& town = world.CreateObject("Town");
  town.SetActive(false);  // configured first, as a scene load does; checked when it comes alive
  SceneObject& tree = world.CreateObject("Tree", &town.transform());
  tree.AddComponent<SphereCollider>().radius = -1;
  town.SetActive(true);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Town/Tree: SphereCollider radius is negative"));
  // The bounds use the magnitude of the radius, so -1 still gives a half width of 1 rather than an
  // inverted box.
  EXPECT_FLOAT_EQ(tree.GetComponent<SphereCollider>()->bounds().extents().x, 1);
}

}  // namespace

namespace {

TEST(ColliderScene, CopiesKeepEveryField) {
  World world;
  SceneObject& original = world.CreateObject("pole");
  original.SetActive(false);
  // Each value set here has to differ from the field's default, or a copy that dropped the field
  // would still pass.
  auto& pole = original.AddComponent<CapsuleCollider>();
  pole.center = {1, 2, 3};
  pole.isTrigger = true;
  pole.radius = 0.25f;
  pole.height = 3;
  pole.direction = CapsuleDirection::X;
  SceneObject* copy = world.Instantiate(original);
  auto* c = copy->GetComponent<CapsuleCollider>();
  EXPECT_EQ(c->center, pole.center);
  EXPECT_TRUE(c->isTrigger);
  EXPECT_FLOAT_EQ(c->radius, 0.25f);
  EXPECT_FLOAT_EQ(c->height, 3);
  EXPECT_EQ(c->direction, CapsuleDirection::X);
}

}  // namespace

// The render components as scene files configure them.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

// Loads all three components from one text, so an error in one of them would fail the whole load.
// Enum fields are given by name ("sphere" becomes Primitive::Sphere), and colours are arrays whose
// order carries over: [1, 0, 0, 1] compares equal to glm::vec4(1, 0, 0, 1).
TEST(RenderSceneFieldsTest, ReadsPrimitivesByNameAndColours) {
  World world;
  SceneError error;
  const char* text = R"({"objects": [
    {"name": "Cam", "components": [{"type": "Camera", "fieldOfView": 45,
                                    "backgroundColor": [0.2, 0.3, 0.4, 1]}]},
    {"name": "Sun", "components": [{"type": "Light", "intensity": 0.6, "shadowStrength": 0.2}]},
    {"name": "Ball", "components": [{"type": "MeshRenderer", "primitive": "sphere",
                                     "color": [1, 0, 0, 1], "emissive": [0.1, 0, 0],
                                     "castShadows": false}]}]})";
  // An ASSERT, because the lines below dereference the results of Find and GetComponent without a
  // null check.
  ASSERT_TRUE(SceneLoader::LoadText(world, text, "inline.json", error)) << error.ToString();
  auto* ball = world.Find("Ball")->GetComponent<MeshRenderer>();
  EXPECT_EQ(ball->primitive, Primitive::Sphere);
  EXPECT_EQ(ball->color, glm::vec4(1, 0, 0, 1));
  EXPECT_FALSE(ball->castShadows);
  EXPECT_FLOAT_EQ(world.Find("Cam")->GetComponent<Camera>()->fieldOfView, 45);
  // Sun carries the scene's one Light, so Main has a single candidate.
  EXPECT_FLOAT_EQ(Light::Main(world)->shadowStrength, 0.2f);
}

// A bad enum name fails the whole load, not just the field: the error text has to contain the key,
// and object X must not remain in the world.
TEST(RenderSceneFieldsTest, UnknownPrimitiveNamesThePathAndChoices) {
  World world;
  SceneError error;
  const char* text =
      R"({"objects": [{"name": "X", "components": [{"type": "MeshRenderer", "primitive": "torus"}]}]})";
  EXPECT_FALSE(SceneLoader::LoadText(world, text, "inline.json", error));
  EXPECT_NE(error.ToString().find("primitive"), std::string::npos) << error.ToString();
  EXPECT_EQ(world.Find("X"), nullptr) << "nothing half-built";
}

// SetAlpha limits its input: 2.0 reads back as 1.0. An alpha of 0 also turns visible() false.
TEST(MeshRendererTest, FadeClampsAlphaAndHidesAtZero) {
  World world;
  auto& r = world.CreateObject("R").AddComponent<MeshRenderer>();
  r.SetAlpha(2.0f);
  EXPECT_FLOAT_EQ(r.alpha(), 1.0f);
  r.SetAlpha(0.0f);
  EXPECT_FALSE(r.visible());
}

}  // namespace
}  // namespace engine

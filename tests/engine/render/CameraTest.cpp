/*
 * Checks which camera a world picks as its main one, and how a camera maps world points to screen
 * points and back to rays. Each test places its cameras in a fresh world through the fixture.
 * Projection is checked first by side and depth, then by sending a projected point back as a ray.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// Taller than wide, so mixing up width and height would change the results.
constexpr glm::vec2 kScreen{540.0f, 960.0f};

class CameraTest : public ::testing::Test {
 protected:
  Camera& AddCamera(const char* name, glm::vec3 position, glm::vec3 lookAt) {
    auto& o = world_.CreateObject(name);
    o.transform().SetPosition(position);
    // The position must be set first, since the direction to the target depends on it.
    o.transform().LookAt(lookAt);
    return o.AddComponent<Camera>();
  }
  World world_;
};

// The two unusable cameras are created first, so taking simply the first one would fail. With none
// left the result is null.
TEST_F(CameraTest, MainIsTheFirstActiveEnabledCamera) {
  Camera& off = AddCamera("Off", {0, 0, 0}, {0, 0, 1});
  Camera& disabled = AddCamera("Disabled", {0, 0, 0}, {0, 0, 1});
  Camera& live = AddCamera("Live", {0, 0, 0}, {0, 0, 1});
  off.gameObject().SetActive(false);
  disabled.SetEnabled(false);
  EXPECT_EQ(Camera::Main(world_), &live);
  live.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(world_), nullptr);
}

// The world is left-handed (+X right, +Y up, +Z forward): what is right of the camera must show
// on the right of the screen, not mirrored.
TEST_F(CameraTest, ProjectsWithoutMirroring) {
  Camera& cam = AddCamera("Cam", {0, 0, -10}, {0, 0, 0});
  struct Case {
    glm::vec3 world;
    bool right, above;
  };
  for (const Case& c : {Case{{2, 1, 0}, true, true}, Case{{-2, 1, 0}, false, true},
                        Case{{2, -1, 0}, true, false}, Case{{-2, -1, 0}, false, false}}) {
    glm::vec3 p = cam.WorldToScreenPoint(c.world, kScreen);
    EXPECT_EQ(p.x > kScreen.x / 2, c.right) << c.world.x;
    // Screen y grows upwards: a point above the camera's axis lands in the upper half.
    EXPECT_EQ(p.y > kScreen.y / 2, c.above) << c.world.y;
    // The z part is the depth along the view direction, not a 0 to 1 value: from -10 to 0 is 10. A
    // point behind the camera gives a negative depth.
    EXPECT_NEAR(p.z, 10.0f, 1e-4f);
  }
  EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, -20}, kScreen).z, -10.0f, 1e-4f) << "behind";
}

TEST_F(CameraTest, ScreenRaysGoThroughWhatTheScreenPointShows) {
  Camera& cam = AddCamera("Cam", {3, 8, -9}, {0, 0, 2});
  cam.fieldOfView = 50;
  for (glm::vec3 world : {glm::vec3(0, 0, 2), glm::vec3(-4, 0, 6), glm::vec3(5, 2, 1)}) {
    glm::vec3 screen = cam.WorldToScreenPoint(world, kScreen);
    Ray ray = cam.ScreenPointToRay(glm::vec2(screen), kScreen);
    glm::vec3 toPoint = world - ray.origin;
    // The dot product is a distance along the ray only because the direction has unit length,
    // which is checked below.
    glm::vec3 closest = ray.origin + ray.direction * glm::dot(toPoint, ray.direction);
    EXPECT_LT(glm::distance(closest, world), 1e-3f);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
  }
}

TEST_F(CameraTest, CentreOfTheScreenLooksAlongForward) {
  Camera& cam = AddCamera("Cam", {1, 5, -5}, {1, 0, 0});
  Ray ray = cam.ScreenPointToRay(kScreen * 0.5f, kScreen);
  EXPECT_LT(glm::distance(ray.direction, cam.transform().forward()), 1e-4f);
}

}  // namespace
}  // namespace engine

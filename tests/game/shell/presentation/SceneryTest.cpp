// Scenery and camera: sway durations and phases, the camera's follow and glide (a glide of no
// duration included), labels facing the camera, the quality level by memory with its renderer
// settings, and the special-build error switch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "game/shell/presentation/GraphicsQuality.h"
#include "game/shell/presentation/LookAtCamera.h"
#include "game/shell/presentation/SimpleCameraFollow.h"
#include "game/shell/presentation/TreeSway.h"
#include "game/shell/presentation/YelterErrors.h"
#include "tests/support/TempFolder.h"

namespace {

// One frame at 60 frames a second, so a duration of 2 s is 120 steps.
constexpr double kStep = 1.0 / 60.0;

// A device with `memoryMb` of memory whose folders live in `folder`.
engine::Device& AddDevice(engine::World& world, int memoryMb,
                          const engine::testing::TempFolder& folder) {
  engine::DeviceSettings settings;
  settings.memoryMb = memoryMb;
  // The device's files live below the temporary folder. Callers declare the folder before the
  // world, so that it is destroyed after the device that uses it.
  settings.dataDir = folder.path() / "data";
  return world.Emplace<engine::Device>(settings);
}

// Frames spent in each phase of the first sway.
struct SwayFrames {
  int out = 0;
  int back = 0;
};

// Counts frames by phase until the tree starts to go out for the second time. Any phase other than
// Out is counted as back.
SwayFrames FirstSway(TreeSway& tree, engine::World& world) {
  SwayFrames frames;
  world.Step();  // Start: the first step goes out already
  bool wentBack = false;
  // The limit of 2000 frames, about 33 s, makes a tree that never turns round fail on its counts
  // instead of looping for ever.
  for (int i = 0; i < 2000; ++i) {
    const TreeSway::Phase phase = tree.phase();
    // The first sway begins in Out too, so Out marks the end only after Back has been seen.
    if (phase == TreeSway::Phase::Out && wentBack) break;
    if (phase == TreeSway::Phase::Back) wentBack = true;
    ++(phase == TreeSway::Phase::Out ? frames.out : frames.back);
    world.Step(kStep);
  }
  return frames;
}

// With both intensities at 4 the range has no width, and placing a value within it would divide
// zero by zero. The shortest duration is the defined answer. The 9 would show up if the other end
// were taken, and the loop repeats because the intensity is drawn at random.
TEST(TreeSwayTest, EqualIntensitiesAlwaysTakeTheShortestDuration) {
  engine::World world{1};
  auto& tree = world.CreateObject("Tree").AddComponent<TreeSway>();
  tree.minIntensity = tree.maxIntensity = 4;
  tree.minDuration = 1.25f;
  tree.maxDuration = 9;
  for (int i = 0; i < 5; ++i)
    EXPECT_FLOAT_EQ(tree.GetDuration(tree.RandomIntensity()), 1.25f);
}

TEST(TreeSwayTest, DurationGrowsWithIntensityAndIsHeldOutsideTheRange) {
  engine::World world{1};
  auto& tree = world.CreateObject("Tree").AddComponent<TreeSway>();
  tree.minIntensity = 2;
  tree.maxIntensity = 6;
  tree.minDuration = 1;
  tree.maxDuration = 3;
  // 4 lies halfway between 2 and 6, so the duration is halfway between 1 and 3. Below, 10 is held
  // at the longest duration and 0 at the shortest, rather than running on to 4 and 0.
  EXPECT_FLOAT_EQ(tree.GetDuration(4), 2);
  EXPECT_FLOAT_EQ(tree.GetDuration(10), 3);
  EXPECT_FLOAT_EQ(tree.GetDuration(0), 1);
}

TEST(TreeSwayTest, ASwayOfTwoSecondsGoesOutForTwoAndComesBackForAboutTwo) {
  engine::World world{1};
  auto& tree = world.CreateObject("Tree").AddComponent<TreeSway>();
  tree.minDuration = tree.maxDuration = 2;
  const SwayFrames frames = FirstSway(tree, world);
  // Two seconds at 60 frames are 120. The way back is allowed one frame more of error than the way
  // out.
  EXPECT_NEAR(frames.out, 120, 1);
  EXPECT_NEAR(frames.back, 120, 2);
}

TEST(TreeSwayTest, TiltsByTheIntensityAndKeepsOnlyTheYaw) {
  engine::World world{1};
  auto& tree = world.CreateObject("Tree").AddComponent<TreeSway>();
  const glm::quat tilt = tree.RandomRotaion(5, 90);
  const glm::vec3 up = tilt * glm::vec3(0, 1, 0);
  // For a unit vector the y part is the cosine of its angle from upright. Rounding can push it
  // just past 1, where acos gives NaN, hence the clamp.
  EXPECT_NEAR(glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f))), 5, 0.05);
  const glm::vec3 euler = engine::EulerFromQuat(tilt);
  // The same yaw can come back as 90 or as -270. Adding 360 and taking the remainder brings both
  // to 90.
  EXPECT_NEAR(std::fmod(euler.y + 360, 360), 90, 0.5);
}

// A sway of zero length is over as soon as it begins, so going straight on to the next would never
// let the frame finish. The tree rests instead.
TEST(TreeSwayTest, ATreeWithNoDurationStaysStillWithoutHangingTheFrame) {
  engine::World world{1};
  auto& tree = world.CreateObject("Tree").AddComponent<TreeSway>();
  tree.minDuration = tree.maxDuration = 0;
  world.StepFrames(3);
  EXPECT_EQ(tree.phase(), TreeSway::Phase::Resting);
}

// The camera starts at (0, 10, -8) with the player at the origin, so that position is also the
// offset it must keep. The stall at x = 10 is the second target.
struct CameraWorld {
  CameraWorld() {
    player = &world.CreateObject("Player").transform();
    other = &world.CreateObject("Stall").transform();
    other->SetPosition({10, 0, 0});
    camera = &world.CreateObject("Camera").transform();
    camera->SetPosition({0, 10, -8});
    follow = &camera->gameObject().AddComponent<SimpleCameraFollow>();
    follow->target = player;
    // The offset is taken in this first frame, so the camera and the player must be placed before
    // it.
    world.Step();
  }
  engine::World world{1};
  engine::Transform* player = nullptr;
  engine::Transform* other = nullptr;
  engine::Transform* camera = nullptr;
  SimpleCameraFollow* follow = nullptr;
};

// Compares each axis to within 0.0001, because positions reached by a glide are not exact.
void ExpectAt(const engine::Transform& t, glm::vec3 expected) {
  EXPECT_NEAR(t.position().x, expected.x, 1e-4);
  EXPECT_NEAR(t.position().y, expected.y, 1e-4);
  EXPECT_NEAR(t.position().z, expected.z, 1e-4);
}

TEST(SimpleCameraFollowTest, KeepsTheOffsetItFoundAtStart) {
  CameraWorld game;
  game.player->SetPosition({3, 0, 4});
  game.world.Step();
  // The player's (3, 0, 4) plus the offset (0, 10, -8).
  ExpectAt(*game.camera, {3, 10, -4});
}

TEST(SimpleCameraFollowTest, AGlideOfNoDurationLandsAtOnceAndFollowsTheNewTarget) {
  CameraWorld game;
  game.follow->StartRoutine(game.follow->ShiftTarget(game.other, 0));
  // Checked before any step: with no duration there is no fraction of the way to work out, and the
  // camera has to be at the stall's (10, 0, 0) plus the offset already.
  ExpectAt(*game.camera, {10, 10, -8});
  EXPECT_TRUE(game.follow->follow);
  game.other->SetPosition({12, 0, 0});
  game.world.Step();
  ExpectAt(*game.camera, {12, 10, -8});
}

TEST(SimpleCameraFollowTest, GlidesHalfwayInHalfTheTimeThenFollows) {
  CameraWorld game;
  game.follow->shiftDuration = 1;
  game.follow->ShiftTargetTo(&game.other->gameObject());
  // Following is off during the glide, otherwise it would pull the camera back to a target each
  // frame.
  EXPECT_FALSE(game.follow->follow);
  game.world.StepFrames(30);
  // 30 frames are half of the 1 s glide, so x is halfway from 0 to 10.
  ExpectAt(*game.camera, {5, 10, -8});
  game.player->SetPosition({-4, 0, 0});  // the old target no longer pulls the camera
  // 70 frames in all, ten more than the glide needs, so following has taken over again by the end.
  game.world.StepFrames(40);
  ExpectAt(*game.camera, {10, 10, -8});
  EXPECT_TRUE(game.follow->follow);
  EXPECT_EQ(game.follow->target.get(), game.other);
}

TEST(LookAtCameraTest, PointsItsForwardAxisAtTheMainCamera) {
  engine::World world{1};
  engine::SceneObject& cameraObject = world.CreateObject("Camera");
  cameraObject.AddComponent<engine::Camera>();
  cameraObject.transform().SetPosition({0, 10, -10});
  auto& label = world.CreateObject("Label").AddComponent<LookAtCamera>();
  world.Step();
  const glm::vec3 forward = label.transform().forward();
  const glm::vec3 expected = glm::normalize(glm::vec3(0, 10, -10));
  // The label is at the origin, so the camera's position is also the direction to it. Two unit
  // vectors have a dot product of 1 only when they point the same way, and a label facing away
  // would give -1.
  EXPECT_NEAR(glm::dot(forward, expected), 1, 1e-4);
}

struct QualityCase {
  const char* name;
  int memoryMb;
  int level;
};

// GoogleTest uses this to print the case by name in a failure message.
void PrintTo(const QualityCase& c, std::ostream* os) {
  *os << c.name;
}

class QualityByMemory : public ::testing::TestWithParam<QualityCase> {};

TEST_P(QualityByMemory, PicksTheLevelAndTellsTheDevice) {
  const QualityCase& c = GetParam();
  engine::testing::TempFolder folder;
  engine::World world{1};
  AddDevice(world, c.memoryMb, folder);
  engine::SceneObject& object = world.CreateObject("Quality");
  // The level is chosen on activation, without a frame in between, so the thresholds must be set
  // while the object is inactive.
  object.SetActive(false);
  auto& quality = object.AddComponent<GraphicsQuality>();
  quality._lowMemory = 2048;
  quality._midMemory = 4096;
  object.SetActive(true);
  EXPECT_EQ(quality.level(), c.level);
  EXPECT_EQ(world.Get<engine::Device>()->QualityLevel(), c.level);
}

// A threshold belongs to the level above it: 2047 MB gives level 0 and 2048 MB gives level 1, just
// as 4096 MB already gives level 2.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, QualityByMemory,
    ::testing::Values(QualityCase{"OneGigabyte", 1024, 0}, QualityCase{"JustBelowLow", 2047, 0},
                      QualityCase{"AtLow", 2048, 1}, QualityCase{"ThreeGigabytes", 3072, 1},
                      QualityCase{"AtMid", 4096, 2}, QualityCase{"EightGigabytes", 8192, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GraphicsQualityTest, TheLowestLevelTurnsOffShadowsScalesTheFrameAndThinsParticles) {
  engine::testing::TempFolder folder;
  engine::World world{1};
  AddDevice(world, 1000, folder);
  auto& sun = world.CreateObject("Sun").AddComponent<engine::Light>();
  auto& camera = world.CreateObject("Camera").AddComponent<engine::Camera>();
  engine::SceneObject& templates = world.CreateObject("Templates");
  // The dust sits under an inactive object, so the test also shows that particles not yet in use
  // are thinned.
  templates.SetActive(false);
  auto& dust =
      world.CreateObject("Dust", &templates.transform()).AddComponent<engine::ParticleEffect>();
  dust.rate = 20;
  dust.maxParticles = 40;
  engine::SceneObject& object = world.CreateObject("Quality");
  object.SetActive(false);
  auto& quality = object.AddComponent<GraphicsQuality>();
  // The list is indexed by level, and 1000 MB selects the first entry: no shadows, half the frame
  // scale and a quarter of the particles. That turns a rate of 20 into 5 and a maximum of 40 into
  // 10.
  quality.levels = {{false, 0.5f, 0.25f}, {}, {}};
  object.SetActive(true);
  EXPECT_EQ(sun.shadowStrength, 0);
  EXPECT_FLOAT_EQ(camera.renderScale, 0.5f);
  EXPECT_FLOAT_EQ(dust.rate, 5);
  EXPECT_EQ(dust.maxParticles, 10);
}

TEST(GraphicsQualityTest, TheTopLevelLeavesTheRendererAsItIs) {
  engine::testing::TempFolder folder;
  engine::World world{1};
  AddDevice(world, 16000, folder);
  auto& sun = world.CreateObject("Sun").AddComponent<engine::Light>();
  auto& dust = world.CreateObject("Dust").AddComponent<engine::ParticleEffect>();
  world.CreateObject("Quality").AddComponent<GraphicsQuality>();
  // The expected values come from newly constructed components, so the test keeps working if their
  // defaults change.
  EXPECT_FLOAT_EQ(sun.shadowStrength, engine::Light().shadowStrength);
  EXPECT_FLOAT_EQ(dust.rate, engine::ParticleEffect().rate);
}

// Builds the component on an inactive object and activates it last, so that the switch, the
// buttons, the delays and the texts are all set before it first acts.
struct YelterWorld {
  explicit YelterWorld(bool on, std::vector<std::string> errors) {
    engine::SceneObject& object = world.CreateObject("Yelter");
    object.SetActive(false);
    yelter = &object.AddComponent<YelterErrors>();
    button = &world.CreateObject("CashButton").AddComponent<engine::Button>();
    yelter->buildForYelter = on;
    yelter->cashBtns = {button};
    yelter->minDelay = 1;
    yelter->maxDelay = 2;
    yelter->errors = std::move(errors);
    object.SetActive(true);
  }
  engine::World world{7};
  YelterErrors* yelter = nullptr;
  engine::Button* button = nullptr;
};

// Ten seconds are several times the longest delay of 2 s, so a switch that was ignored would have
// written something by then.
TEST(YelterErrorsTest, SwitchedOffItChangesAndWritesNothing) {
  engine::LogCapture log;
  YelterWorld game(false, {"boom"});
  game.world.StepSeconds(10);
  EXPECT_TRUE(game.button->interactable);
  EXPECT_EQ(log.Count("boom"), 0u);
}

TEST(YelterErrorsTest, SwitchedOnItDisablesTheCashButtonsAndWritesAnErrorEveryFewSeconds) {
  engine::LogCapture log;
  YelterWorld game(true, {"boom", "bang"});
  game.world.StepSeconds(10);
  EXPECT_FALSE(game.button->interactable);
  const std::size_t written = log.Count("boom") + log.Count("bang");
  // Waits of 1 to 2 s allow between 5 and 10 messages in ten seconds. The lower limit is 4 to
  // leave room for one that falls just after the end.
  EXPECT_GE(written, 4u);  // one every 1..2 s
  EXPECT_LE(written, 10u);
}

TEST(YelterErrorsTest, WithoutTextsItWritesNothing) {
  engine::LogCapture log;
  YelterWorld game(true, {});
  game.world.StepSeconds(5);
  // The buttons depend on the switch alone, so they are disabled even when there is nothing to
  // write.
  EXPECT_FALSE(game.button->interactable);
  // With no text to search for, the test goes through every captured line and accepts none at
  // error level.
  for (const engine::LogLine& line : log.Lines())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace

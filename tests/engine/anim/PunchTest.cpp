/*
 * Checks punch tweens, which swing a transform away from its start and bring it back to exactly
 * that start. The first test samples the twist on each frame for three elasticities, the second
 * restarts a scale punch in mid-swing, and the third places a rotation punch between two scale
 * tweens in a sequence. The world drives all of them: a punch is created, the world is stepped,
 * and the transform is read.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/TransformTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/World.h"
#include "tests/support/CaseName.h"

using namespace engine;

namespace {

// Signed angle of `q` relative to `start` about the local z axis, in degrees.
float TwistZ(const glm::quat& start, const glm::quat& q) {
  // The inverse removes the start, leaving the rotation in the start's own frame. For a pure z
  // rotation z is the sine and w the cosine of half the angle, so a 15° twist has atan2 give 7.5°
  // before doubling.
  glm::quat d = glm::inverse(start) * q;
  return glm::degrees(2.0f * std::atan2(d.z, d.w));
}

class PunchRotation : public ::testing::TestWithParam<float> {};

TEST_P(PunchRotation, SwingsAndReturnsExactlyToTheStart) {
  const float elasticity = GetParam();
  World world;
  Transform& badge = world.CreateObject("badge").transform();
  // A tilted start, so that a punch applied about the wrong axes or reset to identity would show
  // up.
  badge.SetLocalEulerAngles({10, 30, 0});
  const glm::quat start = badge.localRotation();
  DOPunchRotation(badge, {0, 0, 15}, 1.0f, 10, elasticity);
  float most = 0, least = 0;
  int sideChanges = 0;
  float previous = 0;
  for (int frame = 0; frame < 60; ++frame) {
    world.Step(1.0 / 60);
    const float twist = TwistZ(start, badge.localRotation());
    most = std::max(most, twist);
    least = std::min(least, twist);
    // Counts swings across the start with a dead zone of 0.01°. Since previous keeps the last
    // twist outside that zone, the frames 2, 0.005, -3 count as one change, and jitter around zero
    // counts as none.
    if ((twist > 0.01f && previous < -0.01f) || (twist < -0.01f && previous > 0.01f)) {
      ++sideChanges;
    }
    if (std::abs(twist) > 0.01f) previous = twist;
  }
  EXPECT_GT(most, 7.0f) << "the first swing goes a good way towards the punch";
  EXPECT_LE(most, 15.0f) << "never further than the punch";
  if (elasticity > 0) {
    EXPECT_LT(least, -3.0f) << "swings back past the start";
    EXPECT_GE(sideChanges, 5) << "vibrates about ten times";
  } else {
    EXPECT_GE(least, -1e-4f) << "without elasticity it never passes the start";
  }
  const glm::quat end = badge.localRotation();
  EXPECT_FLOAT_EQ(end.w, start.w);
  EXPECT_FLOAT_EQ(end.x, start.x);
  EXPECT_FLOAT_EQ(end.y, start.y);
  EXPECT_FLOAT_EQ(end.z, start.z);
  // The punch was not kept with SetAutoKill(false), so completing has removed it.
  EXPECT_EQ(Tweens::Of(world).ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Elasticity, PunchRotation, ::testing::Values(1.0f, 0.5f, 0.0f),
                         engine::testing::NumberParam{"elasticity"});

TEST(Punch, ScalePunchRestartedMidwayNeverDrifts) {
  World world;
  Transform& stall = world.CreateObject("stall").transform();
  stall.SetLocalScale({2, 2, 2});
  // Without auto-kill the handle stays usable after the end, which IsComplete below depends on.
  Tween jiggle = DOPunchScale(stall, {0.3f, 0.3f, 0.3f}, 0.5f).SetAutoKill(false);
  for (int i = 0; i < 5; ++i) {
    // Seven frames stop the punch in mid-swing. If Restart took the current scale as its new
    // start, the offset would build up over the five rounds.
    world.StepFrames(7);
    jiggle.Restart();
    EXPECT_EQ(stall.localScale(), glm::vec3(2.0f)) << "restart puts it back at the start";
  }
  world.StepSeconds(0.6);
  EXPECT_EQ(stall.localScale(), glm::vec3(2.0f));
  EXPECT_TRUE(jiggle.IsComplete());
}

TEST(Punch, BadgeSequenceGrowsPunchesAndShrinksInOneAndAHalfSeconds) {
  World world;
  SceneObject& badgeObject = world.CreateObject("badge");
  Transform& badge = badgeObject.transform();
  badge.SetLocalScale(glm::vec3(0.0f));
  // The badge starts inactive and is switched on by OnStart, so the sequence has to begin without
  // its target being active.
  badgeObject.SetActive(false);
  bool inSequence = false;
  double completedAt = -1;
  Sequence seq = Tweens::Of(world).NewSequence();
  seq.Append(DOScale(badge, 1.0f, 0.25f))
      .Append(DOPunchRotation(badge, {0, 0, 15}, 1.0f, 10, 1))
      .Append(DOScale(badge, 0.0f, 0.25f))
      .OnStart([&] {
        inSequence = true;
        badgeObject.SetActive(true);
      })
      .OnComplete([&] {
        inSequence = false;
        completedAt = world.time().time();
        badgeObject.SetActive(false);
      });
  world.Step();
  EXPECT_TRUE(inSequence);
  EXPECT_TRUE(badgeObject.activeSelf());
  // Lands inside the punch, which runs from 0.25 to 1.25 s: the scale has settled at 1 and the
  // twist is under way.
  world.StepSeconds(0.75);
  EXPECT_EQ(badge.localScale(), glm::vec3(1.0f));
  EXPECT_GT(std::abs(TwistZ(glm::quat(1, 0, 0, 0), badge.localRotation())), 0.0f);
  world.StepSeconds(1.0);
  // 0.25 + 1 + 0.25 = 1.5 s, the three steps end to end.
  EXPECT_NEAR(completedAt, 1.5, 1e-6);
  EXPECT_FALSE(inSequence);
  EXPECT_FALSE(badgeObject.activeSelf());
  EXPECT_EQ(badge.localScale(), glm::vec3(0.0f));
  EXPECT_NEAR(TwistZ(glm::quat(1, 0, 0, 0), badge.localRotation()), 0.0f, 1e-5f);
}

}  // namespace

/*
 * Checks the easing functions by their end points, by hand-worked values and by whether they leave
 * the 0 to 1 range. EaseValue maps a progress t to an eased amount and clamps t outside 0 to 1.
 * The last test fixes the default ease and shows that scene JSON picks an ease by its name.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Ease.h"
#include "tests/engine/anim/FieldReader.h"

using engine::Ease;
using engine::EaseValue;

namespace {

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
  // Casting 0 to kEaseCount - 1 relies on the enumerators being contiguous from 0 and on
  // kEaseNames keeping the same order. The ends are compared exactly, so a tween finishes on its
  // target without a rounding error.
  for (int i = 0; i < engine::kEaseCount; ++i) {
    auto e = static_cast<Ease>(i);
    EXPECT_EQ(EaseValue(e, 0), 0.0f) << engine::kEaseNames[i];
    EXPECT_EQ(EaseValue(e, 1), 1.0f) << engine::kEaseNames[i];
    EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << engine::kEaseNames[i] << " clamps below";
    EXPECT_EQ(EaseValue(e, 1.5f), 1.0f) << engine::kEaseNames[i] << " clamps above";
  }
}

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

// The points were picked for simple results: OutSine at 1/3 is sin 30° = 0.5, OutExpo at 0.1 is 1
// - 2^-1 = 0.5, and OutBounce at 1/2.75 is the first touch of 1.
TEST(Ease, HandComputedValues) {
  const EaseCase cases[] = {
      {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},     {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutSine, 0.5f, 0.5f},    {Ease::OutSine, 1.0f / 3, 0.5f},
      {Ease::InSine, 2.0f / 3, 0.5f},   {Ease::OutBounce, 1 / 2.75f, 1.0f},
      {Ease::InOutBack, 0.5f, 0.5f},    {Ease::OutExpo, 0.1f, 0.5f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f)
        << engine::kEaseNames[static_cast<int>(c.ease)] << " at " << c.t;
  }
}

TEST(Ease, BackAndElasticOvershootBouncesDoNot) {
  // Samples 101 points and keeps the highest. The maximum starts at 0, so a dip below zero cannot
  // show here; InBack is therefore probed directly at 0.2.
  auto peak = [](Ease e) {
    float m = 0;
    for (int i = 0; i <= 100; ++i)
      m = std::max(m, EaseValue(e, i / 100.0f));
    return m;
  };
  EXPECT_GT(peak(Ease::OutBack), 1.05f);
  EXPECT_GT(peak(Ease::OutElastic), 1.1f);
  EXPECT_LE(peak(Ease::OutBounce), 1.0f);
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
}

TEST(Ease, DefaultIsOutQuadAndNamesReadFromScenes) {
  EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
  anim_test::FieldReader reader;
  Ease e = Ease::Linear;
  ASSERT_TRUE(reader.Read(R"("OutBack")", e));
  EXPECT_EQ(e, Ease::OutBack);
  EXPECT_FALSE(reader.Read(R"("Wobbly")", e));
  EXPECT_EQ(e, Ease::OutBack);
}

}  // namespace

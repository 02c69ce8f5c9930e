/*
 * Checks that ArrowFacing gives a level unit direction from the arrow to the target, or no value
 * when the two have no usable horizontal offset.
 */
#include "game/tutorial/ArrowAim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tutorial {
namespace {

struct AimCase {
  const char* name;
  glm::vec3 arrow;
  glm::vec3 target;
  std::optional<glm::vec3> facing;
};

class ArrowFacingTest : public ::testing::TestWithParam<AimCase> {};

TEST_P(ArrowFacingTest, LooksAtTheTargetHorizontally) {
  const auto& c = GetParam();
  const auto facing = ArrowFacing(c.arrow, c.target);
  // Both must agree on having a direction first, so that past the early return both optionals can
  // be dereferenced.
  ASSERT_EQ(facing.has_value(), c.facing.has_value());
  if (!facing) return;
  EXPECT_NEAR(facing->x, c.facing->x, 1e-5f);
  EXPECT_FLOAT_EQ(facing->y, 0.0f);
  EXPECT_NEAR(facing->z, c.facing->z, 1e-5f);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// An offset of (3, 0, 4) has length 5 and so gives (0.6, 0, 0.8). A target straight above leaves a
// horizontal offset of zero, which has no direction.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrowFacingTest,
    ::testing::Values(
        AimCase{"SameHeight", {0, 0, 0}, {3, 0, 4}, glm::vec3{0.6f, 0, 0.8f}},
        AimCase{"TargetHigherKeepsTheArrowLevel", {1, 2, 1}, {1, 9, 5}, glm::vec3{0, 0, 1}},
        AimCase{"TargetStraightAbove", {1, 0, 1}, {1, 5, 1}, std::nullopt},
        AimCase{"NaNTarget", {0, 0, 0}, {kNaN, 0, 1}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tutorial

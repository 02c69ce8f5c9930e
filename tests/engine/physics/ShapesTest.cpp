/*
 * Checks the overlap, closest-point and push-out routines on hand-placed spheres, capsules and
 * boxes. Small builders make the shapes, tables pair them with the expected answer, and one
 * parameterised test per table runs each row as its own named case. Many rows come in twos that
 * sit just inside and just outside the limit, so a small error in a distance flips one of them.
 * The segment search has no table: random boxes and segments are compared with brute-force
 * sampling.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <random>

#include "engine/physics/Contact.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Overlap.h"

using namespace engine;

namespace {

// The axis may have any length but zero, because it is normalised before use.
glm::mat3 Turn(float degrees, const glm::vec3& axis) {
  return glm::mat3_cast(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

// The size is a half extent: a cube of 1 at the origin spans -1 to 1 on its own axes.
WorldShape Cube(const glm::vec3& c, float half, const glm::mat3& axes = glm::mat3(1.0f)) {
  return WorldShape::Box(c, axes, glm::vec3(half));
}

// The inner segment runs from y = -1 to 1, so the caps reach 1 + radius. With radius 0.5 the top
// is at 1.5, and a sphere of radius 0.5 above it touches at a centre height of 2.0; the cases use
// 1.9 and 2.1.
WorldShape UpCapsule(float x, float radius) {
  return WorldShape::Capsule({x, -1, 0}, {x, 1, 0}, radius);
}

// Two thin rods along x and z, each turned 45 degrees about its own length so only the axis
// across both edges (y) can separate them.
WorldShape RodX(float y) {
  // Turned by 45 degrees, the 0.1 half thickness reaches 0.1 * sqrt(2) = 0.141 along y. Two such
  // rods meet at a height difference of 0.283, which lies between the 0.27 and 0.3 of the cases.
  return WorldShape::Box({0, y, 0}, Turn(45, {1, 0, 0}), {1, 0.1f, 0.1f});
}
WorldShape RodZ(float y) {
  return WorldShape::Box({0, y, 0}, Turn(45, {0, 0, 1}), {0.1f, 0.1f, 1});
}

struct OverlapCase {
  const char* name;
  WorldShape p, q;
  bool overlap;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) {
  *os << c.name;
}

class ShapeOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

// Swapping the arguments must not change the answer, whichever shape kind comes first.
TEST_P(ShapeOverlapTest, AgreesBothWays) {
  const OverlapCase& c = GetParam();
  EXPECT_EQ(ShapesOverlap(c.p, c.q), c.overlap);
  EXPECT_EQ(ShapesOverlap(c.q, c.p), c.overlap);
}

// Distance from the centre to a vertical edge of a cube with half extent 1, seen from above.
// Turned 45 degrees about y, that edge points along x, so a capsule of radius 0.5 touches it at
// kDiag + 0.5.
const float kDiag = std::sqrt(2.0f);
// Exact contact counts as overlap. For the box corner rows, the sphere centre is sqrt(3 * 0.5 *
// 0.5) = 0.866 from the corner, so radius 0.8 misses and 0.9 hits.
const OverlapCase kOverlapCases[] = {
    {"spheres_touching", WorldShape::Sphere({0, 0, 0}, 0.5f), WorldShape::Sphere({1, 0, 0}, 0.5f),
     true},
    {"spheres_apart", WorldShape::Sphere({0, 0, 0}, 0.5f), WorldShape::Sphere({1.01f, 0, 0}, 0.5f),
     false},
    {"sphere_off_a_box_corner", Cube({0, 0, 0}, 1), WorldShape::Sphere({1.5f, 1.5f, 1.5f}, 0.8f),
     false},
    {"sphere_over_a_box_corner", Cube({0, 0, 0}, 1), WorldShape::Sphere({1.5f, 1.5f, 1.5f}, 0.9f),
     true},
    {"sphere_inside_a_box", Cube({0, 0, 0}, 3), WorldShape::Sphere({0.5f, 0, 0}, 0.1f), true},
    {"sphere_near_a_capsule_cap", UpCapsule(0, 0.5f), WorldShape::Sphere({0, 1.9f, 0}, 0.5f), true},
    {"sphere_past_a_capsule_cap", UpCapsule(0, 0.5f), WorldShape::Sphere({0, 2.1f, 0}, 0.5f),
     false},
    {"capsules_side_by_side", UpCapsule(0, 0.5f), UpCapsule(0.99f, 0.5f), true},
    {"capsules_crossed_apart", UpCapsule(0, 0.3f),
     WorldShape::Capsule({-2, 0, 0.7f}, {2, 0, 0.7f}, 0.3f), false},
    {"capsule_lying_on_a_box", Cube({0, 0, 0}, 1),
     WorldShape::Capsule({-3, 1.29f, 0}, {3, 1.29f, 0}, 0.3f), true},
    {"capsule_lying_above_a_box", Cube({0, 0, 0}, 1),
     WorldShape::Capsule({-3, 1.31f, 0}, {3, 1.31f, 0}, 0.3f), false},
    {"capsule_at_a_turned_box_corner", Cube({0, 0, 0}, 1, Turn(45, {0, 1, 0})),
     UpCapsule(kDiag + 0.49f, 0.5f), true},
    {"capsule_past_a_turned_box_corner", Cube({0, 0, 0}, 1, Turn(45, {0, 1, 0})),
     UpCapsule(kDiag + 0.51f, 0.5f), false},
    {"capsule_piercing_a_box", Cube({0, 0, 0}, 0.2f),
     WorldShape::Capsule({0, -5, 0}, {0, 5, 0}, 0.01f), true},
    {"boxes_face_to_turned_corner", Cube({0, 0, 0}, 0.5f),
     Cube({0.5f + 0.5f * kDiag - 0.01f, 0, 0}, 0.5f, Turn(45, {0, 1, 0})), true},
    {"boxes_face_off_turned_corner", Cube({0, 0, 0}, 0.5f),
     Cube({0.5f + 0.5f * kDiag + 0.01f, 0, 0}, 0.5f, Turn(45, {0, 1, 0})), false},
    {"rods_crossing_edge_to_edge", RodX(0), RodZ(0.27f), true},
    {"rods_separated_only_across_their_edges", RodX(0), RodZ(0.3f), false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShapeOverlapTest, ::testing::ValuesIn(kOverlapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The exact segment-to-box search against dense sampling of the segment.
TEST(SegmentToBox, MatchesSampledMinimum) {
  // The fixed seed repeats the same trials on each run, so a reported trial number can be found
  // again.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-3, 3), size(0.1f, 2), angle(0, 180);
  for (int trial = 0; trial < 300; ++trial) {
    WorldShape box = WorldShape::Box({u(rng), u(rng), u(rng)},
                                     Turn(angle(rng), {u(rng), u(rng), u(rng) + 0.01f}),
                                     {size(rng), size(rng), size(rng)});
    glm::vec3 a(u(rng), u(rng), u(rng)), b(u(rng), u(rng), u(rng));
    // Maps t from 0 at a to 1 at b and measures from that point to the box. The search result goes
    // through this same function, so both sides are measured alike.
    auto distance = [&](float t) {
      glm::vec3 p = a + t * (b - a);
      return glm::length(p - geom::ClosestOnBox(p, box));
    };
    float sampled = distance(0);
    for (int i = 1; i <= 2000; ++i)
      sampled = std::min(sampled, distance(i / 2000.0f));
    float exact = distance(geom::SegmentClosestToBox(a, b, box));
    // The exact minimum may not lie above a sampled one, apart from rounding.
    EXPECT_LE(exact, sampled + 1e-4f) << "trial " << trial;
    // A segment is at most 6 * sqrt(3) = 10.4 long, so samples are at most 0.0052 apart and the
    // true minimum is within 0.0026 of one. A larger gap means the search left the segment.
    EXPECT_GE(exact, sampled - 5e-3f) << "trial " << trial;
  }
}

struct PushCase {
  const char* name;
  WorldShape other;
  glm::vec3 capsuleAt;
  glm::vec3 normal;
  // Zero means that no push is expected, and the normal is then ignored.
  float depth;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const PushCase& c, std::ostream* os) {
  *os << c.name;
}

class PushOutTest : public ::testing::TestWithParam<PushCase> {};

TEST_P(PushOutTest, LeavesTheWayItCame) {
  const PushCase& c = GetParam();
  // The axis is 1 long and the radius 0.5, so the capsule reaches 1 above and below its centre. At
  // height 0.9 over a floor whose top is at 0, it is sunk in by 0.1.
  WorldShape capsule = WorldShape::Capsule(c.capsuleAt - glm::vec3(0, 0.5f, 0),
                                           c.capsuleAt + glm::vec3(0, 0.5f, 0), 0.5f);
  std::optional<Push> push = PushOutOf(capsule, c.other);
  // Unlike the overlap test, mere contact gives no result here: there is nothing to push out.
  if (c.depth == 0) {
    EXPECT_FALSE(push);
    return;
  }
  ASSERT_TRUE(push);
  EXPECT_NEAR(glm::distance(push->normal, c.normal), 0, 1e-4f);
  EXPECT_NEAR(push->depth, c.depth, 1e-4f);
}

// The normal points the way the capsule has to move. With its axis inside the box at x = 0.9, it
// must cover 0.1 to the face at 1 and then its radius 0.5, which gives 0.6.
const PushCase kPushCases[] = {
    {"into_a_wall_face", Cube({2, 0, 0}, 1), {0.8f, 0, 0}, {-1, 0, 0}, 0.3f},
    {"touching_a_wall_is_no_push", Cube({2, 0, 0}, 1), {0.5f, 0, 0}, {}, 0},
    {"sunk_into_a_floor", Cube({0, -1, 0}, 1), {0, 0.9f, 0}, {0, 1, 0}, 0.1f},
    {"axis_inside_a_box_leaves_by_the_nearest_face",
     Cube({0, 0, 0}, 1),
     {0.9f, 0, 0},
     {1, 0, 0},
     0.6f},
    {"against_a_sphere", WorldShape::Sphere({1, 0, 0}, 0.5f), {0, 0, 0}, {}, 0},
    {"into_a_sphere", WorldShape::Sphere({0.8f, 0, 0}, 0.5f), {0, 0, 0}, {-1, 0, 0}, 0.2f},
    {"into_a_capsule", UpCapsule(0.9f, 0.5f), {0, 0, 0}, {-1, 0, 0}, 0.1f},
};

INSTANTIATE_TEST_SUITE_P(Cases, PushOutTest, ::testing::ValuesIn(kPushCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

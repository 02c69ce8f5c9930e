// The renderer's composed world matrix against the transform's own, through chains of
// parents with rotations and uneven scales (the models the game builds from parts).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/WorldMatrix.h"

namespace engine {
namespace {

struct Level {
  glm::vec3 position, euler, scale;
};

struct ChainCase {
  const char* name;
  std::vector<Level> levels;  // root first; the last one is measured
};

void PrintTo(const ChainCase& c, std::ostream* out) {
  *out << c.name;
}

class WorldMatrixTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(WorldMatrixTest, MatchesTheTransformsOwnMatrix) {
  World world;
  Transform* parent = nullptr;
  for (const Level& l : GetParam().levels) {
    auto& o = world.CreateObject("Level", parent);
    o.transform().SetLocalPosition(l.position);
    o.transform().SetLocalEulerAngles(l.euler);
    o.transform().SetLocalScale(l.scale);
    parent = &o.transform();
  }
  glm::mat4 expected = parent->localToWorldMatrix();
  glm::mat4 got = ComposeWorldMatrix(*parent);
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      EXPECT_NEAR(got[c][r], expected[c][r], 1e-4f * (1.0f + std::abs(expected[c][r])))
          << "column " << c << " row " << r;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Chains, WorldMatrixTest,
    ::testing::Values(
        ChainCase{"Root", {{{1, 2, 3}, {10, 20, 30}, {1, 2, 0.5f}}}},
        ChainCase{"Identity", {{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}}},
        ChainCase{
            "ChildOfTurnedParent",
            {{{5, 0, -2}, {0, 90, 0}, {1, 1, 1}}, {{1, 0.5f, 0}, {0, 0, 0}, {0.3f, 0.3f, 0.3f}}}},
        // Uneven scale above a rotated child shears it; both must shear alike.
        ChainCase{"UnevenScaleAboveARotation",
                  {{{0, 0, 0}, {0, 0, 0}, {2, 1, 0.5f}}, {{0, 1, 0}, {0, 45, 30}, {1, 1, 1}}}},
        ChainCase{"FourLevels",
                  {{{3, 0, 4}, {0, -30, 0}, {1.2f, 1.2f, 1.2f}},
                   {{0, 0.4f, 0}, {5, 0, 0}, {1, 1.1f, 1}},
                   {{0.2f, 0.6f, -0.1f}, {0, 0, 12}, {0.5f, 0.5f, 0.5f}},
                   {{0, 0.25f, 0}, {-20, 70, 0}, {0.8f, 1.4f, 0.8f}}}},
        ChainCase{"MirroredScale",
                  {{{1, 0, 0}, {0, 15, 0}, {-1, 1, 1}}, {{0, 1, 0}, {30, 0, 0}, {1, 2, 1}}}}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine

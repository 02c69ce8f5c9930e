/*
 * Builds the primitive meshes on the CPU and checks their geometry, with no window or OpenGL
 * needed. One parameterised test walks the triangles of several shapes and detail levels; two
 * plain tests compare the levels with each other and pin down which way the flat shapes face.
 */
#include <gtest/gtest.h>

#include "frontend/render/PrimitiveMesh.h"
#include "frontend/render/RenderList.h"
#include "tests/support/CaseName.h"

namespace frontend {
namespace {

using engine::Primitive;

struct MeshCase {
  const char* name;
  Primitive primitive;
  int lod;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<MeshCase> {};

// Every triangle faces outward (the renderer culls by winding), normals are unit length and
// point the same way, and the shape stays inside its stated bounds.
TEST_P(PrimitiveMeshTest, TrianglesFaceOutwardWithinBounds) {
  const MeshCase c = GetParam();
  MeshData mesh = BuildPrimitive(c.primitive, c.lod);
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  glm::vec3 half = engine::PrimitiveHalfExtents(c.primitive);
  for (const MeshVertex& v : mesh.vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    // The small slack absorbs rounding for vertices that lie exactly on the bounds.
    EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(v.position), half + 1e-4f)));
  }
  int degenerate = 0;
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    // at() throws on an index past the vertex list, so a bad index fails the test instead of
    // reading stray memory.
    const MeshVertex& a = mesh.vertices.at(mesh.indices[i]);
    const MeshVertex& b = mesh.vertices.at(mesh.indices[i + 1]);
    const MeshVertex& d = mesh.vertices.at(mesh.indices[i + 2]);
    // The cross product of two edges follows the winding: it points at the viewer who sees the
    // corners run counter-clockwise. Swapping two indices would flip its sign.
    glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
    // A triangle without area has no direction to compare; it is counted here and fails the check
    // after the loop.
    if (glm::length(face) < 1e-7f) {
      ++degenerate;
      continue;
    }
    // Only the sign of the dot product matters, so the sum of the three normals serves without
    // dividing or normalising.
    glm::vec3 normals = a.normal + b.normal + d.normal;
    EXPECT_GT(glm::dot(face, normals), 0.0f) << "triangle " << i / 3 << " faces inward";
  }
  EXPECT_EQ(degenerate, 0);
}

INSTANTIATE_TEST_SUITE_P(AllShapes, PrimitiveMeshTest,
                         ::testing::Values(MeshCase{"box", Primitive::Box, 0},
                                           MeshCase{"sphere", Primitive::Sphere, 0},
                                           MeshCase{"sphereLod2", Primitive::Sphere, 2},
                                           MeshCase{"cylinder", Primitive::Cylinder, 0},
                                           MeshCase{"cylinderLod2", Primitive::Cylinder, 2},
                                           MeshCase{"coneLod1", Primitive::Cone, 1},
                                           MeshCase{"capsule", Primitive::Capsule, 0},
                                           MeshCase{"capsuleLod2", Primitive::Capsule, 2},
                                           MeshCase{"plane", Primitive::Plane, 0},
                                           MeshCase{"quad", Primitive::Quad, 0}),
                         engine::testing::NameField());

TEST(PrimitiveMeshLodTest, FartherLevelsHaveFewerTriangles) {
  for (Primitive p :
       {Primitive::Sphere, Primitive::Cylinder, Primitive::Cone, Primitive::Capsule}) {
    // The largest value lets level 0 pass; after that each level must be strictly smaller than the
    // one before, so equal counts fail too.
    std::size_t previous = SIZE_MAX;
    for (int lod = 0; lod < kLodCount; ++lod) {
      std::size_t n = BuildPrimitive(p, lod).indices.size();
      EXPECT_LT(n, previous) << static_cast<int>(p) << " lod " << lod;
      previous = n;
    }
  }
}

TEST(PrimitiveMeshFacingTest, QuadFacesMinusZAndPlaneFacesUp) {
  EXPECT_EQ(BuildPrimitive(Primitive::Quad).vertices.front().normal, glm::vec3(0, 0, -1));
  EXPECT_EQ(BuildPrimitive(Primitive::Plane).vertices.front().normal, glm::vec3(0, 1, 0));
}

}  // namespace
}  // namespace frontend

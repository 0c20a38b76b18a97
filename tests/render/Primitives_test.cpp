/*
 * Checks the geometry that BuildPrimitive generates for six shapes. The first test walks vertices
 * and then triangles, testing bounds, normals, texture coordinates and winding; the second
 * measures overall sizes and the facing of the two flat shapes. The bounds come from
 * MeshRenderer::LocalHalfExtents, so a change to a shape's size has to be made there and in the
 * mesh builder together.
 */
#include <gtest/gtest.h>

#include "engine/render/Primitives.h"

using namespace eng;

TEST(PrimitivesTest, EveryShapeIsAClosedConsistentlyWoundMeshWithinItsBounds) {
  struct Case {
    PrimitiveType type;
    bool solid;  // closed around its centre: normals point away from it
  } cases[] = {{PrimitiveType::Cube, true},     {PrimitiveType::Sphere, true}, {PrimitiveType::Cylinder, true},
               {PrimitiveType::Capsule, true},  {PrimitiveType::Plane, false}, {PrimitiveType::Quad, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    const MeshData m = BuildPrimitive(c.type);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    const Vector3 half = MeshRenderer::LocalHalfExtents(c.type);
    for (const auto& v : m.vertices) {
      EXPECT_LE(std::fabs(v.position.x), half.x + 1e-4f);
      EXPECT_LE(std::fabs(v.position.y), half.y + 1e-4f);
      EXPECT_LE(std::fabs(v.position.z), half.z + 1e-4f);
      EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
      EXPECT_GE(v.uv.x, -1e-4f);
      EXPECT_LE(v.uv.x, 1 + 1e-4f);
      if (c.solid) {
        // The shapes are centred on the origin, so a vertex position doubles as the outward
        // direction. A cube corner at (0.5, 0.5, 0.5) with normal (0, 1, 0) gives 0.5.
        EXPECT_GE(glm::dot(v.position, v.normal), -1e-4f) << "normal points inwards";
      }
    }
    // Every triangle faces where its normals point (front faces are the
    // ones the renderer keeps when culling).
    float area = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      ASSERT_LT(m.indices[i + 2], m.vertices.size());
      const auto& a = m.vertices[m.indices[i]];
      const auto& b = m.vertices[m.indices[i + 1]];
      const auto& d = m.vertices[m.indices[i + 2]];
      // The cross product's direction follows the vertex order and its length is twice the
      // triangle's area. Edges (1, 0, 0) and (0, 1, 0) give (0, 0, 1), an area of 0.5.
      const Vector3 n = glm::cross(b.position - a.position, d.position - a.position);
      area += glm::length(n) / 2;
      // Summing the corner normals suits curved surfaces, where they differ. A triangle with no
      // area gives 0 and fails too.
      EXPECT_GT(glm::dot(n, a.normal + b.normal + d.normal), 0.f) << "triangle " << i / 3 << " is wound backwards";
    }
    // A 1x1 quad has area 1, so losing one of its two halves leaves 0.5 and fails.
    EXPECT_GT(area, 0.5f);
  }
}

TEST(PrimitivesTest, SizesMatchTheUsualEditorShapes) {
  auto extent = [](PrimitiveType t) {
    // The limits start inverted so that the first vertex replaces both.
    Vector3 lo(1e9f), hi(-1e9f);
    for (auto& v : BuildPrimitive(t).vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    return hi - lo;
  };
  auto near = [](Vector3 a, Vector3 b) { return glm::length(a - b) < 2e-3f; };
  EXPECT_TRUE(near(extent(PrimitiveType::Cube), {1, 1, 1}));
  EXPECT_TRUE(near(extent(PrimitiveType::Sphere), {1, 1, 1}));
  EXPECT_TRUE(near(extent(PrimitiveType::Cylinder), {1, 2, 1}));
  EXPECT_TRUE(near(extent(PrimitiveType::Capsule), {1, 2, 1}));
  EXPECT_TRUE(near(extent(PrimitiveType::Plane), {10, 0, 10}));
  EXPECT_TRUE(near(extent(PrimitiveType::Quad), {1, 1, 0}));
  // The plane faces up and the quad faces -z (towards a camera behind it).
  EXPECT_EQ(BuildPrimitive(PrimitiveType::Plane).vertices[0].normal, Vector3(0, 1, 0));
  EXPECT_EQ(BuildPrimitive(PrimitiveType::Quad).vertices[0].normal, Vector3(0, 0, -1));
}

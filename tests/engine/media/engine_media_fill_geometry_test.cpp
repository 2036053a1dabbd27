// Filled UI images: the vertex tables for bars and clock wipes, and the hit test of the same shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/FillGeometry.h"

namespace {

const FillRect kRect{0, 0, 100, 50};
const FillUv kUv{0, 1, 1, 0};

// Area of the triangles of a mesh (signed: counter-clockwise positive).
float Area(const FillMesh& m) {
  float a = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const FillVertex& p = m.vertices[static_cast<size_t>(m.indices[i])];
    const FillVertex& q = m.vertices[static_cast<size_t>(m.indices[i + 1])];
    const FillVertex& r = m.vertices[static_cast<size_t>(m.indices[i + 2])];
    a += 0.5f * ((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y));
  }
  return a;
}

TEST(MediaFillGeometry, SimpleQuadCoversTheRectangleWithTheWholeTexture) {
  FillMesh m;
  BuildSimpleMesh(kRect, kUv, m);
  ASSERT_EQ(m.vertices.size(), 4u);
  EXPECT_EQ(m.vertices[0], (FillVertex{0, 0, 0, 1}));
  EXPECT_EQ(m.vertices[2], (FillVertex{100, 50, 1, 0}));
  EXPECT_EQ(m.indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
}

TEST(MediaFillGeometry, HorizontalAndVerticalBarsCutTheQuadAndItsTexture) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    FillVertex bottomLeft, topRight;
  } cases[] = {
      {FillMethod::Horizontal, 0, 0.25f, {0, 0, 0, 1}, {25, 50, 0.25f, 0}},
      {FillMethod::Horizontal, 1, 0.25f, {75, 0, 0.75f, 1}, {100, 50, 1, 0}},
      {FillMethod::Vertical, 0, 0.5f, {0, 0, 0, 1}, {100, 25, 1, 0.5f}},
      {FillMethod::Vertical, 1, 0.5f, {0, 25, 0, 0.5f}, {100, 50, 1, 0}},
      {FillMethod::Horizontal, 0, 3.0f, {0, 0, 0, 1}, {100, 50, 1, 0}},  // clamped to full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
    FillMesh m;
    BuildFilledMesh(kRect, kUv, c.method, c.origin, true, c.amount, m);
    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.vertices[0], c.bottomLeft);
    EXPECT_EQ(m.vertices[2], c.topRight);
  }
}

TEST(MediaFillGeometry, EmptyAndBadAmountsDrawNothing) {
  FillMesh m;
  for (float amount : {0.0f, -1.0f, NAN}) {
    BuildFilledMesh(kRect, kUv, FillMethod::Radial360, 0, true, amount, m);
    EXPECT_TRUE(m.vertices.empty());
    EXPECT_TRUE(m.indices.empty());
  }
}

TEST(MediaFillGeometry, Radial360QuarterFromTheTopClockwiseIsTheTopRightQuarter) {
  FillMesh m;
  BuildFilledMesh(kRect, kUv, FillMethod::Radial360, 2, true, 0.25f, m);
  // centre, start on the top edge above the centre, the top-right corner, end on the right edge
  ASSERT_EQ(m.vertices.size(), 4u);
  auto near = [](FillVertex v, float x, float y) { return std::fabs(v.x - x) < 1e-3f && std::fabs(v.y - y) < 1e-3f; };
  EXPECT_TRUE(near(m.vertices[0], 50, 25));
  EXPECT_TRUE(near(m.vertices[1], 50, 50));
  EXPECT_TRUE(near(m.vertices[2], 100, 50));
  EXPECT_TRUE(near(m.vertices[3], 100, 25));
  EXPECT_NEAR(m.vertices[2].u, 1, 1e-5);
  EXPECT_NEAR(m.vertices[2].v, 0, 1e-5);
  EXPECT_NEAR(Area(m), 100 * 50 / 4.0f, 1e-2);
}

TEST(MediaFillGeometry, RadialFillsGrowTheirAreaWithTheAmountInEitherDirection) {
  // For a square, a radial wipe's area is not linear in the amount, but at these amounts it is known.
  const FillRect square{0, 0, 80, 80};
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    float area;
  } cases[] = {
      {FillMethod::Radial360, 0, 0.5f, 3200},   // half the square
      {FillMethod::Radial360, 1, 0.125f, 800},  // one eighth: a triangle to a corner
      {FillMethod::Radial360, 3, 0.75f, 4800},
      {FillMethod::Radial180, 0, 0.5f, 3200},   // half turn around the bottom middle: the left or right half
      {FillMethod::Radial180, 2, 0.25f, 800},   // 45 degrees around the top middle: a 40x40 corner triangle
      {FillMethod::Radial90, 0, 0.5f, 3200},    // diagonal of the square
      {FillMethod::Radial360, 2, 1.0f, 6400},
  };
  for (const Case& c : cases) {
    for (bool clockwise : {true, false}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << "/" << c.origin << "/" << c.amount << "/" << clockwise);
      FillMesh m;
      BuildFilledMesh(square, kUv, c.method, c.origin, clockwise, c.amount, m);
      EXPECT_NEAR(Area(m), c.area, 0.5f);
    }
  }
}

TEST(MediaFillGeometry, Radial180FromTheBottomTurnsFromTheLeftWhenClockwise) {
  // A quarter of the half turn clockwise covers the left part only; counter-clockwise the right part.
  for (bool clockwise : {true, false}) {
    float insideX = clockwise ? 10 : 90;
    float outsideX = clockwise ? 90 : 10;
    EXPECT_TRUE(FilledShapeContains(kRect, FillMethod::Radial180, 0, clockwise, 0.25f, insideX, 10));
    EXPECT_FALSE(FilledShapeContains(kRect, FillMethod::Radial180, 0, clockwise, 0.25f, outsideX, 10));
  }
}

TEST(MediaFillGeometry, HitTestMatchesTheDrawnBar) {
  EXPECT_TRUE(FilledShapeContains(kRect, FillMethod::Horizontal, 0, true, 0.3f, 29, 25));
  EXPECT_FALSE(FilledShapeContains(kRect, FillMethod::Horizontal, 0, true, 0.3f, 31, 25));
  EXPECT_FALSE(FilledShapeContains(kRect, FillMethod::Horizontal, 0, true, 1.0f, 101, 25));
  EXPECT_TRUE(FilledShapeContains(kRect, FillMethod::Vertical, 1, true, 0.5f, 50, 40));
  EXPECT_FALSE(FilledShapeContains(kRect, FillMethod::Vertical, 1, true, 0.5f, 50, 10));
}

TEST(MediaFillGeometry, ReusedMeshKeepsNoStaleVertices) {
  FillMesh m;
  BuildFilledMesh(kRect, kUv, FillMethod::Radial360, 0, true, 0.9f, m);
  size_t many = m.vertices.size();
  BuildFilledMesh(kRect, kUv, FillMethod::Horizontal, 0, true, 0.5f, m);
  EXPECT_LT(m.vertices.size(), many);
  EXPECT_EQ(m.vertices.size(), 4u);
}

}  // namespace

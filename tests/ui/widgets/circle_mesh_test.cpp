// The ring image's mesh and its even-odd hit test.
#include <gtest/gtest.h>

#include "ui/widgets/CircleMesh.h"

using namespace circle;

TEST(CircleMesh, VertexAndTriangleCounts) {
  struct Case {
    bool fill;
    float percent;
    int segments;
    size_t vertices, inner, outer;
    int triangles;
  } cases[] = {
      {false, 0.5f, 50, 50, 25, 25, 48},  // half ring: 24 quads, not closed
      {false, 1.0f, 50, 100, 50, 50, 100},  // full ring: 49 quads + the closing quad
      {true, 1.0f, 50, 51, 0, 50, 50},    // full disc: centre + 50, closed
      {true, 0.5f, 50, 26, 0, 25, 24},    // half disc, open
      {true, 0.0f, 50, 1, 0, 0, 0},       // nothing but the centre
      {false, 1.0f, 0, 0, 0, 0, 0},       // no segments builds nothing
      {true, 1.0f, -4, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Shape s;
    s.fill = c.fill;
    s.fillPercent = c.percent;
    s.segements = c.segments;
    s.thickness = 10;
    const Mesh m = Build(s);
    EXPECT_EQ(m.positions.size(), c.vertices) << c.fill << " " << c.percent;
    EXPECT_EQ(m.innerVertices.size(), c.inner);
    EXPECT_EQ(m.outterVertices.size(), c.outer);
    EXPECT_EQ(m.triangleCount(), c.triangles);
    for (int i : m.indices) {
      EXPECT_GE(i, 0);
      EXPECT_LT(i, static_cast<int>(m.positions.size()));
    }
  }
}

TEST(CircleMesh, RingVerticesAlternateInnerAndOuter) {
  Shape s;
  s.fill = false;
  s.segements = 4;
  s.width = 100;
  s.thickness = 20;
  const Mesh m = Build(s);
  EXPECT_FLOAT_EQ(m.outerRadius, 50);
  ASSERT_EQ(m.positions.size(), 8u);
  EXPECT_NEAR(m.positions[0].x, 30, 1e-4);  // inner at angle 0
  EXPECT_NEAR(m.positions[1].x, 50, 1e-4);  // outer at angle 0
  EXPECT_NEAR(m.positions[3].y, 50, 1e-4);  // outer at 90°, counter-clockwise
  // The first quad and the closing quad, in the documented winding.
  EXPECT_EQ((std::vector<int>{m.indices.begin(), m.indices.begin() + 6}), (std::vector<int>{1, 0, 3, 0, 2, 3}));
  EXPECT_EQ((std::vector<int>{m.indices.end() - 6, m.indices.end()}), (std::vector<int>{7, 6, 1, 6, 0, 1}));
}

TEST(CircleMesh, TextureCoordinatesFollowTheSpriteRectangle) {
  Shape s;
  s.segements = 4;
  s.width = 100;
  s.height = 100;
  s.uvMin[0] = 0.5f;
  s.uvMin[1] = 0;
  s.uvMax[0] = 1;
  s.uvMax[1] = 0.5f;
  const Mesh m = Build(s);
  EXPECT_FLOAT_EQ(m.uvs[0].x, 0.75f);  // the centre maps to the rectangle's centre
  EXPECT_FLOAT_EQ(m.uvs[0].y, 0.25f);
  EXPECT_NEAR(m.uvs[1].x, 1.0f, 1e-5);  // (50, 0) → right edge
  EXPECT_NEAR(m.uvs[1].y, 0.25f, 1e-5);
  Shape bare;
  bare.segements = 4;
  EXPECT_FLOAT_EQ(Build(bare).uvs[1].x, 0);  // no sprite: all zero
}

TEST(CircleMesh, HitTestForRingAndDisc) {
  Shape ring;
  ring.fill = false;
  ring.width = 200;
  ring.thickness = 30;  // between radius 70 and 100
  const Mesh r = Build(ring);
  Shape disc;
  disc.width = 200;
  const Mesh d = Build(disc);
  struct Case {
    P2 p;
    bool inRing, inDisc;
  } cases[] = {
      {{0, 0}, false, true},      // centre: inside the hole, inside the disc
      {{85, 0.5f}, true, true},   // on the band
      {{0, -85}, true, true},
      {{-60, 10}, false, true},   // in the hole
      {{120, 0}, false, false},   // outside
      {{71, 71}, false, false},   // beyond the rim on the diagonal
      {{55, 55}, true, true},     // radius 77.8, on the band
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Contains(c.p, r.outterVertices, r.innerVertices), c.inRing) << c.p.x << "," << c.p.y;
    EXPECT_EQ(Contains(c.p, d.outterVertices, d.innerVertices), c.inDisc) << c.p.x << "," << c.p.y;
  }
}

TEST(CircleMesh, RayCrossingIsHalfOpenInY) {
  // An edge from (1, 0) to (1, 2): a ray at y = 0 counts, at y = 2 does not, from the right never.
  EXPECT_TRUE(RayCrossing({0, 0}, {1, 0}, {1, 2}));
  EXPECT_FALSE(RayCrossing({0, 2}, {1, 0}, {1, 2}));
  EXPECT_FALSE(RayCrossing({2, 1}, {1, 0}, {1, 2}));
  EXPECT_FALSE(RayCrossing({0, 1}, {0, 1}, {5, 1}));  // horizontal edges never count
  EXPECT_EQ(RayCrossings({0, 0}, {}), 0);
}

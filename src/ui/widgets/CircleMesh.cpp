/*
 * Turns a Shape into vertices, texture coordinates and triangle indices, and tests points against
 * the outlines it produced. Build adds vertices in a fixed order that its index formulas rely on,
 * so the two must change together. The hit test counts edge crossings for each outline and looks
 * at the parity of the sum.
 */
#include "ui/widgets/CircleMesh.h"

#include <cmath>

namespace circle {

namespace {
// More segments than any screen can show; guards against a scene value that would build a huge mesh.
constexpr int kMostSegments = 4096;
}  // namespace

Mesh Build(const Shape& s) {
  Mesh m;
  int segments = s.segements;
  if (segments <= 0) return m;
  if (segments > kMostSegments) segments = kMostSegments;
  float percent = s.fillPercent;
  // Negated so that NaN also becomes 0.
  if (!(percent >= 0)) percent = 0;
  if (percent > 1) percent = 1;
  // Cut to whole segments: 0.55 of 50 is 27.5, so 27 rim points.
  const int n = static_cast<int>(percent * static_cast<float>(segments));
  const bool closed = s.fillPercent == 1.0f;

  m.outerRadius = s.width * s.pivotX;
  const float inner = m.outerRadius - s.thickness;
  const float step = 2.0f * 3.14159265358979f / static_cast<float>(segments);

  // Local (0, 0) maps to the middle of the texture rectangle: with u from 0 to 1 and width 100, x
  // = 50 gives 0.5 + 0.01 × 50 = 1.
  const float cx = (s.uvMin[0] + s.uvMax[0]) * 0.5f, cy = (s.uvMin[1] + s.uvMax[1]) * 0.5f;
  const float kx = s.width != 0 ? (s.uvMax[0] - s.uvMin[0]) / s.width : 0;
  const float ky = s.height != 0 ? (s.uvMax[1] - s.uvMin[1]) / s.height : 0;
  auto add = [&](float x, float y) {
    m.positions.push_back({x, y});
    m.uvs.push_back({cx + kx * x, cy + ky * y});
  };
  auto tri = [&](int a, int b, int c) {
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
  };

  if (!s.fill) {
    for (int i = 0; i < n; ++i) {
      const float a = static_cast<float>(i) * step;
      const P2 in{inner * std::cos(a), inner * std::sin(a)};
      const P2 out{m.outerRadius * std::cos(a), m.outerRadius * std::sin(a)};
      add(in.x, in.y);
      add(out.x, out.y);
      m.innerVertices.push_back(in);
      m.outterVertices.push_back(out);
    }
    // Pair i is vertex 2i (inner) and 2i + 1 (outer); two neighbouring pairs form a quad of two
    // triangles.
    for (int i = 0; i + 1 < n; ++i) {
      tri(2 * i + 1, 2 * i, 2 * i + 3);
      tri(2 * i, 2 * i + 2, 2 * i + 3);
    }
    if (closed && n > 0) {
      tri(2 * n - 1, 2 * n - 2, 1);
      tri(2 * n - 2, 0, 1);
    }
  } else {
    // The centre is vertex 0, so rim points count from 1.
    add(0, 0);
    for (int i = 1; i <= n; ++i) {
      const float a = static_cast<float>(i - 1) * step;
      const P2 out{m.outerRadius * std::cos(a), m.outerRadius * std::sin(a)};
      add(out.x, out.y);
      m.outterVertices.push_back(out);
    }
    for (int i = 1; i < n; ++i) tri(i, 0, i + 1);
    if (closed && n > 0) tri(n, 0, 1);
  }
  return m;
}

bool RayCrossing(P2 p, P2 p1, P2 p2) {
  // A corner where the outline passes through the ray's height counts once, and a level edge never
  // spans, which keeps the divisor below from being zero.
  const bool spans = (p1.y <= p.y && p.y < p2.y) || (p2.y <= p.y && p.y < p1.y);
  if (!spans) return false;
  return p.x < p1.x + (p2.x - p1.x) * (p.y - p1.y) / (p2.y - p1.y);
}

int RayCrossings(P2 p, const std::vector<P2>& vertices) {
  const size_t count = vertices.size();
  int crossNumber = 0;
  // An empty outline skips the loop, so the % never sees a zero count.
  for (size_t i = 0; i < count; ++i) {
    if (RayCrossing(p, vertices[i], vertices[(i + 1) % count])) ++crossNumber;
  }
  return crossNumber;
}

bool Contains(P2 p, const std::vector<P2>& outterVertices, const std::vector<P2>& innerVertices) {
  const int crossNumber = RayCrossings(p, innerVertices) + RayCrossings(p, outterVertices);
  return (crossNumber & 1) == 1;
}

}  // namespace circle

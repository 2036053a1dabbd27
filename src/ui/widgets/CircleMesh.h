#pragma once
// Geometry of the ring image: the disc or ring of segments it draws, and the even-odd hit test that
// decides whether a pointer touches the drawn shape rather than its rectangle.
#include <cstdint>
#include <vector>

namespace circle {

struct P2 {
  float x = 0, y = 0;
};

struct Shape {
  float fillPercent = 1;   // share of the full circle drawn, 0..1
  bool fill = true;        // true: a filled disc; false: a ring
  float thickness = 0;     // ring width, canvas units
  int segements = 50;      // segments of the full circle
  float width = 100;       // rectangle size, canvas units
  float height = 100;
  float pivotX = 0.5f;     // the outer radius is width × pivot x
  // Sprite's outer texture rectangle (umin, vmin, umax, vmax); all zero without a sprite.
  float uvMin[2] = {0, 0};
  float uvMax[2] = {0, 0};
};

struct Mesh {
  std::vector<P2> positions;   // local positions, in vertex order
  std::vector<P2> uvs;         // texture coordinate per vertex
  std::vector<int> indices;    // triangles, three indices each
  std::vector<P2> innerVertices;
  std::vector<P2> outterVertices;
  float outerRadius = 0;
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

// Builds the shape. A negative or absurd segment count builds nothing rather than looping for ever.
Mesh Build(const Shape& shape);

// Whether the horizontal ray from p towards +x crosses the edge p1 → p2 (half-open in y).
bool RayCrossing(P2 p, P2 p1, P2 p2);
// Number of crossings of that ray with the closed polygon `vertices` (last point joined to the first).
int RayCrossings(P2 p, const std::vector<P2>& vertices);
// Even-odd test over both outlines: inside a ring between its circles, inside a disc within its circle.
bool Contains(P2 p, const std::vector<P2>& outterVertices, const std::vector<P2>& innerVertices);

}  // namespace circle

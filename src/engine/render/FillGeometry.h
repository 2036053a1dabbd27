#pragma once
// Vertex tables for UI images: the plain quad and the filled shapes (bars and clock wipes).
// Pure functions over plain numbers so they can be tested without a window; the renderer maps the
// local positions to the screen and the texture coordinates to the sprite's raster.
#include <cstdint>
#include <vector>

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

// Origins, by method (the numbers are what scene files store in `fillOrigin`):
//   Horizontal: 0 Left, 1 Right.            Vertical: 0 Bottom, 1 Top.
//   Radial90:   0 BottomLeft, 1 TopLeft, 2 TopRight, 3 BottomRight (the corner the wipe turns around).
//   Radial180:  0 Bottom, 1 Left, 2 Top, 3 Right (the edge whose middle the wipe turns around).
//   Radial360:  0 Bottom, 1 Right, 2 Top, 3 Left (the side the wipe starts from, turning around the centre).
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

struct FillVertex {
  float x = 0, y = 0;  // local units of the rectangle, y up
  float u = 0, v = 0;  // texture coordinates
  bool operator==(const FillVertex&) const = default;
};

struct FillMesh {
  std::vector<FillVertex> vertices;
  std::vector<int> indices;  // triangles, three per
  void Clear() { vertices.clear(); indices.clear(); }
};

struct FillRect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner
};

// Texture rectangle: (u0, v0) is the texture coordinate at the rectangle's bottom-left corner,
// (u1, v1) at its top-right one. A whole texture with v down is {0, 1, 1, 0}.
struct FillUv {
  float u0 = 0, v0 = 1, u1 = 1, v1 = 0;
};

// Four vertices, two triangles (0,1,2) (0,2,3), counter-clockwise from bottom-left.
void BuildSimpleMesh(const FillRect& rect, const FillUv& uv, FillMesh& out);

// The filled shape for `amount` (clamped to 0..1; NaN counts as 0). An amount of 0 gives an empty mesh.
// `clockwise` only matters for the radial methods. `out` is cleared first and reuses its storage.
void BuildFilledMesh(const FillRect& rect, const FillUv& uv, FillMethod method, int origin, bool clockwise,
                     float amount, FillMesh& out);

// Whether a local point lies inside the filled shape (the same shape BuildFilledMesh draws).
bool FilledShapeContains(const FillRect& rect, FillMethod method, int origin, bool clockwise, float amount,
                         float x, float y);

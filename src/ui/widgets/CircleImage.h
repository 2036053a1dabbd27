#pragma once
// A UI image drawn as a disc or as a ring of segments (a round progress ring, a round button), caught by
// the pointer only on the drawn shape, not on its whole rectangle. The outer radius is the rectangle's
// width × its pivot x (keep the pivot centred); a ring is `thickness` wide inside it.
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "ui/widgets/CircleMesh.h"

class CircleImage : public Image {
  HOIST_COMPONENT(CircleImage)
public:
  float fillPercent = 1;  // share of the full circle drawn, 0..1 (counter-clockwise from +x)
  bool fill = true;       // true: a filled disc; false: a ring
  float thickness = 0;    // ring width, canvas units
  int segements = 50;     // segments of the full circle
  // The last built shape (local units).
  mutable float outerRadius = 0;
  mutable std::vector<Vector3> innerVertices;
  mutable std::vector<Vector3> outterVertices;

  template <class V> void Reflect(V& v) {
    Image::Reflect(v);
    v("fillPercent", fillPercent);
    v("fill", fill);
    v("thickness", thickness);
    v("segements", segements);
  }

  // Sets the rectangle to (2r, 2r).
  void SetOutRadius(float r);

  void PopulateMesh(FillMesh& out) const override;
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

  // The hit test's steps, on local points.
  static bool Contains(Vector2 p, const std::vector<Vector3>& outterVertices, const std::vector<Vector3>& innerVertices);
  // Adds to `crossNumber` the edges of the closed polygon `vertices` that a ray from p towards +x crosses.
  static void RayCrossing(Vector2 p, const std::vector<Vector3>& vertices, int& crossNumber);

private:
  circle::Mesh BuildShape() const;
};

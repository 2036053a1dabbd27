/*
 * Links the UI image to the circle geometry. BuildShape copies the component's fields and
 * rectangle into a circle::Shape, builds the mesh and keeps its two outlines in mutable members.
 * PopulateMesh turns that mesh into engine vertices, while IsRaycastLocationValid rebuilds it to
 * test the pointer against the outlines. Both go through BuildShape, so drawing and hit testing
 * start from the same numbers.
 */
#include "ui/widgets/CircleImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

HOIST_REGISTER_COMPONENT(CircleImage)

namespace {
std::vector<circle::P2> ToP2(const std::vector<Vector3>& points) {
  std::vector<circle::P2> out;
  out.reserve(points.size());
  for (const Vector3& p : points) out.push_back({p.x, p.y});
  return out;
}
}  // namespace

void CircleImage::SetOutRadius(float r) {
  RectTransform* rect = rectTransform();
  if (!rect) return;
  rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 2 * r);
  rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 2 * r);
}

circle::Mesh CircleImage::BuildShape() const {
  circle::Shape shape;
  shape.fillPercent = fillPercent;
  shape.fill = fill;
  shape.thickness = thickness;
  shape.segements = segements;
  if (RectTransform* rect = rectTransform()) {
    const Rect r = rect->rect();
    shape.width = r.width;
    shape.height = r.height;
    shape.pivotX = rect->pivot().x;
  }
  if (sprite) {
    // The whole picture; the engine's texture rows run downwards, so v is flipped when the mesh is made.
    shape.uvMin[0] = 0;
    shape.uvMin[1] = 0;
    shape.uvMax[0] = 1;
    shape.uvMax[1] = 1;
  }
  circle::Mesh mesh = circle::Build(shape);
  outerRadius = mesh.outerRadius;
  innerVertices.clear();
  outterVertices.clear();
  for (const circle::P2& p : mesh.innerVertices) innerVertices.emplace_back(p.x, p.y, 0.0f);
  for (const circle::P2& p : mesh.outterVertices) outterVertices.emplace_back(p.x, p.y, 0.0f);
  return mesh;
}

void CircleImage::PopulateMesh(FillMesh& out) const {
  out.Clear();
  const circle::Mesh mesh = BuildShape();
  out.vertices.reserve(mesh.positions.size());
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    FillVertex v;
    v.x = mesh.positions[i].x;
    v.y = mesh.positions[i].y;
    v.u = mesh.uvs[i].x;
    // Without a sprite v stays 0 instead of being flipped to 1.
    v.v = sprite ? 1.0f - mesh.uvs[i].y : 0.0f;
    out.vertices.push_back(v);
  }
  out.indices = mesh.indices;
}

bool CircleImage::IsRaycastLocationValid(Vector2 screenPoint, const Camera* /*eventCamera*/) const {
  if (!sprite) return true;
  // The shape is rebuilt from the current fields, so a ring that has not been drawn yet still hits right.
  BuildShape();
  const Vector3 local = gameObject()->transform()->InverseTransformPoint(Vector3(screenPoint.x, screenPoint.y, 0));
  return Contains(Vector2(local.x, local.y), outterVertices, innerVertices);
}

// For a ring with radii 40 and 50, the point (45, 0) crosses only the outer outline, 1 in all, a
// hit; (0, 0) crosses both, 2 in all, a miss. A disc's inner list is empty and adds 0.
bool CircleImage::Contains(Vector2 p, const std::vector<Vector3>& outter, const std::vector<Vector3>& inner) {
  int crossNumber = 0;
  RayCrossing(p, inner, crossNumber);
  RayCrossing(p, outter, crossNumber);
  return (crossNumber & 1) == 1;
}

void CircleImage::RayCrossing(Vector2 p, const std::vector<Vector3>& vertices, int& crossNumber) {
  crossNumber += circle::RayCrossings({p.x, p.y}, ToP2(vertices));
}

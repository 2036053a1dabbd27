#include "engine/render/FillGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2 * kPi;

float Clamp01(float a) {
  if (!(a > 0)) return 0;  // NaN too
  return a > 1 ? 1 : a;
}

FillVertex Vertex(const FillRect& r, const FillUv& uv, float x, float y) {
  float sx = r.width != 0 ? (x - r.x) / r.width : 0;
  float sy = r.height != 0 ? (y - r.y) / r.height : 0;
  return {x, y, uv.u0 + (uv.u1 - uv.u0) * sx, uv.v0 + (uv.v1 - uv.v0) * sy};
}

void AddQuad(const FillRect& r, const FillUv& uv, float x0, float y0, float x1, float y1, FillMesh& out) {
  int base = static_cast<int>(out.vertices.size());
  out.vertices.push_back(Vertex(r, uv, x0, y0));
  out.vertices.push_back(Vertex(r, uv, x1, y0));
  out.vertices.push_back(Vertex(r, uv, x1, y1));
  out.vertices.push_back(Vertex(r, uv, x0, y1));
  for (int i : {0, 1, 2, 0, 2, 3}) out.indices.push_back(base + i);
}

// The wipe of a radial fill: the pivot it turns around, the angle it starts at and its full sweep.
struct Radial {
  float px = 0, py = 0;
  float start = 0;  // radians, counter-clockwise from +x
  float sweep = 0;  // full sweep in radians (pi/2, pi or 2 pi)
  float dir = 1;    // +1 counter-clockwise, -1 clockwise
};

Radial RadialFor(const FillRect& r, FillMethod method, int origin, bool clockwise) {
  Radial w;
  w.dir = clockwise ? -1.f : 1.f;
  float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  float lo = 0;  // the span of the wipe is [lo, lo + sweep]; counter-clockwise starts at lo, clockwise at the end
  switch (method) {
    case FillMethod::Radial90:
      w.sweep = kPi / 2;
      switch (origin & 3) {
        case 0: w.px = x0; w.py = y0; lo = 0; break;
        case 1: w.px = x0; w.py = y1; lo = -kPi / 2; break;
        case 2: w.px = x1; w.py = y1; lo = kPi; break;
        default: w.px = x1; w.py = y0; lo = kPi / 2; break;
      }
      w.start = clockwise ? lo + w.sweep : lo;
      break;
    case FillMethod::Radial180:
      w.sweep = kPi;
      switch (origin & 3) {
        case 0: w.px = cx; w.py = y0; lo = 0; break;
        case 1: w.px = x0; w.py = cy; lo = -kPi / 2; break;
        case 2: w.px = cx; w.py = y1; lo = kPi; break;
        default: w.px = x1; w.py = cy; lo = kPi / 2; break;
      }
      w.start = clockwise ? lo + w.sweep : lo;
      break;
    default:
      w.sweep = kTwoPi;
      w.px = cx;
      w.py = cy;
      switch (origin & 3) {
        case 0: w.start = -kPi / 2; break;
        case 1: w.start = 0; break;
        case 2: w.start = kPi / 2; break;
        default: w.start = kPi; break;
      }
      break;
  }
  return w;
}

// Where a ray from the pivot leaves the rectangle.
void RayExit(const FillRect& r, float px, float py, float angle, float& ox, float& oy) {
  float dx = std::cos(angle), dy = std::sin(angle);
  if (std::fabs(dx) < 1e-6f) dx = 0;
  if (std::fabs(dy) < 1e-6f) dy = 0;
  float t = INFINITY;
  if (dx > 0) t = std::min(t, (r.x + r.width - px) / dx);
  if (dx < 0) t = std::min(t, (r.x - px) / dx);
  if (dy > 0) t = std::min(t, (r.y + r.height - py) / dy);
  if (dy < 0) t = std::min(t, (r.y - py) / dy);
  if (!std::isfinite(t) || t < 0) t = 0;
  ox = px + dx * t;
  oy = py + dy * t;
}

// Angle of (x, y) seen from the pivot, measured from the wipe's start in the wipe's direction, in [0, 2 pi).
float Relative(const Radial& w, float x, float y) {
  float a = std::atan2(y - w.py, x - w.px);
  float rel = w.dir * (a - w.start);
  rel = std::fmod(rel, kTwoPi);
  if (rel < 0) rel += kTwoPi;
  if (rel > kTwoPi - 1e-5f) rel = 0;
  return rel;
}

void BuildRadial(const FillRect& r, const FillUv& uv, const Radial& w, float amount, FillMesh& out) {
  float swept = w.sweep * amount;
  // Outline of the filled piece: pivot, the start ray's exit, every corner inside the sweep in order, the end
  // ray's exit. A fan from the pivot covers it because each piece is star-shaped around the pivot.
  std::array<std::pair<float, std::array<float, 2>>, 4> corners{};
  int n = 0;
  const float xs[4] = {r.x, r.x + r.width, r.x + r.width, r.x};
  const float ys[4] = {r.y, r.y, r.y + r.height, r.y + r.height};
  for (int i = 0; i < 4; ++i) {
    float dx = xs[i] - w.px, dy = ys[i] - w.py;
    if (dx * dx + dy * dy < 1e-10f) continue;  // the pivot itself
    float rel = Relative(w, xs[i], ys[i]);
    if (rel > 1e-5f && rel < swept - 1e-5f) corners[n++] = {rel, {xs[i], ys[i]}};
  }
  std::sort(corners.begin(), corners.begin() + n, [](const auto& a, const auto& b) { return a.first < b.first; });

  int base = static_cast<int>(out.vertices.size());
  out.vertices.push_back(Vertex(r, uv, w.px, w.py));
  float sx, sy, ex, ey;
  RayExit(r, w.px, w.py, w.start, sx, sy);
  out.vertices.push_back(Vertex(r, uv, sx, sy));
  for (int i = 0; i < n; ++i) out.vertices.push_back(Vertex(r, uv, corners[i].second[0], corners[i].second[1]));
  RayExit(r, w.px, w.py, w.start + w.dir * swept, ex, ey);
  out.vertices.push_back(Vertex(r, uv, ex, ey));
  int count = static_cast<int>(out.vertices.size()) - base;
  for (int i = 1; i + 1 < count; ++i) {
    // Keep every triangle counter-clockwise so the mesh reads the same whichever way the wipe turns.
    if (w.dir > 0) {
      out.indices.insert(out.indices.end(), {base, base + i, base + i + 1});
    } else {
      out.indices.insert(out.indices.end(), {base, base + i + 1, base + i});
    }
  }
}

}  // namespace

void BuildSimpleMesh(const FillRect& rect, const FillUv& uv, FillMesh& out) {
  out.Clear();
  AddQuad(rect, uv, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, out);
}

void BuildFilledMesh(const FillRect& rect, const FillUv& uv, FillMethod method, int origin, bool clockwise,
                     float amount, FillMesh& out) {
  out.Clear();
  amount = Clamp01(amount);
  if (amount <= 0) return;
  float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
  switch (method) {
    case FillMethod::Horizontal:
      if ((origin & 1) == 0) {
        AddQuad(rect, uv, x0, y0, x0 + rect.width * amount, y1, out);
      } else {
        AddQuad(rect, uv, x1 - rect.width * amount, y0, x1, y1, out);
      }
      return;
    case FillMethod::Vertical:
      if ((origin & 1) == 0) {
        AddQuad(rect, uv, x0, y0, x1, y0 + rect.height * amount, out);
      } else {
        AddQuad(rect, uv, x0, y1 - rect.height * amount, x1, y1, out);
      }
      return;
    default:
      if (amount >= 1) {
        AddQuad(rect, uv, x0, y0, x1, y1, out);
        return;
      }
      BuildRadial(rect, uv, RadialFor(rect, method, origin, clockwise), amount, out);
      return;
  }
}

bool FilledShapeContains(const FillRect& rect, FillMethod method, int origin, bool clockwise, float amount,
                         float x, float y) {
  if (x < rect.x || y < rect.y || x > rect.x + rect.width || y > rect.y + rect.height) return false;
  amount = Clamp01(amount);
  if (amount <= 0) return false;
  switch (method) {
    case FillMethod::Horizontal:
      return (origin & 1) == 0 ? x <= rect.x + rect.width * amount : x >= rect.x + rect.width * (1 - amount);
    case FillMethod::Vertical:
      return (origin & 1) == 0 ? y <= rect.y + rect.height * amount : y >= rect.y + rect.height * (1 - amount);
    default: {
      if (amount >= 1) return true;
      Radial w = RadialFor(rect, method, origin, clockwise);
      if (std::fabs(x - w.px) < 1e-6f && std::fabs(y - w.py) < 1e-6f) return true;
      return Relative(w, x, y) <= w.sweep * amount;
    }
  }
}

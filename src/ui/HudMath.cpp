#include "ui/HudMath.h"

#include <cmath>
#include <limits>

namespace hud {

float Clamp01(float t) {
  if (!(t > 0)) return 0;  // NaN counts as the start
  return t > 1 ? 1 : t;
}

static int32_t SaturateToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int32_t MoneyCountAt(int32_t money, int32_t start, float remaining, float time) {
  if (time <= 0 || remaining <= 0) return money;
  // In double so that a box counting large sums does not jitter on float steps.
  const double s = Clamp01(remaining / time);
  const double v = static_cast<double>(money) + (static_cast<double>(start) - money) * s;
  return SaturateToInt(std::trunc(v));
}

int32_t ExpCountAt(int32_t start, int32_t target, float remaining, float time) {
  if (time <= 0 || remaining <= 0) return target;
  const double t = Clamp01(1.0f - remaining / time);
  const double v = static_cast<double>(start) + (static_cast<double>(target) - start) * t;
  // nearbyint follows the default rounding mode, which is round-half-to-even.
  return SaturateToInt(std::nearbyint(v));
}

float StagePointSpacing(int count, float caseWidth) {
  if (count <= 0) return 0;
  if (count <= 5) return caseWidth / 8.0f;
  return (caseWidth - 0.2f * caseWidth) / static_cast<float>(count);
}

float StagePointX(int index, int count, float caseWidth) {
  const float g = StagePointSpacing(count, caseWidth);
  return g * static_cast<float>(index) - g * static_cast<float>(count - 1) * 0.5f;
}

FlyPath FlyPathFor(Point3 init, Point3 target, float drawnTime, float bend, int m, bool isFirst) {
  FlyPath path;
  path.time = isFirst ? kFirstFlyTime : drawnTime;
  const float b = static_cast<float>(m) * 0.32f;
  const float dx = target.x - init.x, dy = target.y - init.y;
  // Normal (D.y, -D.x) of the flight; a flight of zero length has no normal and bends nowhere.
  float nx = dy, ny = -dx;
  const float len = std::sqrt(nx * nx + ny * ny);
  if (len > 1e-5f) {
    nx /= len;
    ny /= len;
  } else {
    nx = ny = 0;
  }
  path.handle = {(init.x + target.x) * bend + nx * b, (init.y + target.y) * bend + ny * b,
                 (init.z + target.z) * bend};
  return path;
}

Point3 BezierAt(Point3 begin, Point3 handle, Point3 end, float t) {
  t = Clamp01(t);
  auto lerp = [t](Point3 a, Point3 b) {
    return Point3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  };
  return lerp(lerp(begin, handle), lerp(handle, end));
}

}  // namespace hud

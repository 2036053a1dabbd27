#include "engine/core/Math.h"

#include <cstdio>

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
  Vector2 d = target - current;
  float dist = d.magnitude();
  // Returning the target itself prevents overshoot and lands on it exactly. The zero test matters
  // for a negative maxDelta, where the division below would be 0/0.
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  // Cross product over dot product: both grow with the lengths, so neither vector needs
  // normalising. From (1,0) to (0,1) is atan2(1, 0), or 90 degrees.
  float a = std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
  return a * Mathf::Rad2Deg;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float dist = d.magnitude();
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Color::TryParseHex(std::string_view text, Color& out) {
  if (!text.empty() && text[0] == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return false;
  // Alpha starts at 1, so six digits, which fill three channels, give an opaque colour.
  float ch[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < text.size() / 2; ++i) {
    int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  // Written only once every digit has parsed; on failure the caller's colour is unchanged.
  out = Color(ch[0], ch[1], ch[2], ch[3]);
  return true;
}

void Color::ToHex(char out[10]) const {
  // 0.5 becomes 127.5, which lround takes up to 128, printed as 80.
  auto b = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  std::snprintf(out, 10, "#%02X%02X%02X%02X", b(r), b(g), b(this->b), b(a));
}

Matrix4x4 Matrix4x4::TRS(Vector3 p, Vector3 e, Vector3 s) {
  // R = Ry * Rx * Rz: z is applied first, then x, then y. Most transforms turn about z only: an angle of 0
  // takes the cosine 1 and the sine 0 (of its sign) without calling the library, the same values it returns.
  auto cosSin = [](float degrees, float& c, float& s) {
    const float a = degrees * Mathf::Deg2Rad;
    if (a == 0) {
      c = 1;
      s = a;
    } else {
      c = std::cos(a);
      s = std::sin(a);
    }
  };
  float cx, sx, cy, sy, cz, sz;
  cosSin(e.x, cx, sx);
  cosSin(e.y, cy, sy);
  cosSin(e.z, cz, sz);
  float r[3][3] = {
      {cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx},
      {cx * sz, cx * cz, -sx},
      {-sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx},
  };
  Matrix4x4 m;
  float sc[3] = {s.x, s.y, s.z};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.m[i][j] = r[i][j] * sc[j];
  m.m[0][3] = p.x;
  m.m[1][3] = p.y;
  m.m[2][3] = p.z;
  return m;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  // A row's four columns in one go, each the same sum in the same order as alone; the translation column
  // then adds this matrix's own.
  Matrix4x4 r;
  for (int i = 0; i < 3; ++i) {
    const float a = m[i][0], b = m[i][1], c = m[i][2];
    for (int j = 0; j < 4; ++j) r.m[i][j] = a * o.m[0][j] + b * o.m[1][j] + c * o.m[2][j];
    r.m[i][3] += m[i][3];
  }
  return r;
}

Matrix4x4 Matrix4x4::inverse() const {
  const float(&a)[3][4] = m;
  float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
              a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  Matrix4x4 r;
  if (std::fabs(det) < 1e-12f) {
    // A zero scale collapses the space; undo the translation only.
    r.m[0][3] = -a[0][3];
    r.m[1][3] = -a[1][3];
    r.m[2][3] = -a[2][3];
    return r;
  }
  float inv = 1.0f / det;
  r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
  r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
  r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
  r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
  r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
  r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
  r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
  r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
  r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
  // Needs the finished 3x3 part: the old translation goes through it, negated. Scale 2 with offset
  // 10 inverts to scale 0.5 with offset -5.
  for (int i = 0; i < 3; ++i)
    r.m[i][3] = -(r.m[i][0] * a[0][3] + r.m[i][1] * a[1][3] + r.m[i][2] * a[2][3]);
  return r;
}

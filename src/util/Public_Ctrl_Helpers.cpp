// The static helpers of Public_Ctrl: curves, geometry, scene look-ups by name, text width, colour and
// time formatting. Pure functions of their inputs unless a comment says otherwise.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Text.h"
#include "util/Public_Ctrl.h"
#include "data/PathDataGroup.h"
#include "data/ValuePacks.h"
#include "util/EncryptedText.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// Seconds since 1970-01-01 of a civil date and time read as UTC (proleptic Gregorian calendar).
long long SecondsFromCivil(long long y, long long m, long long d, long long hh, long long mm, long long ss) {
  // Month overflow carries into the year, as a date library would normalise it.
  y += (m - 1) / 12;
  // Division truncates toward zero, so a month below 1 leaves a remainder of zero or less and
  // needs the extra step below. Month 0 gives (0 - 1) % 12 + 1 = 0, which becomes December of the
  // year before; month 13 has already moved into January of the next year.
  m = (m - 1) % 12 + 1;
  if (m <= 0) {
    m += 12;
    --y;
  }
  // The year is counted from March, so January and February belong to the year before. The leap
  // day then falls at the very end of the counted year and shifts no later month.
  y -= m <= 2;
  // An era is 400 years. Subtracting 399 from a negative year turns the truncating division into a
  // floor, which keeps yoe in 0..399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 0, 31,
  // 61, 92 and so on. The day is not range-checked, so January 32 simply lands on February 1.
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day count from 0000-03-01 to 1970-01-01. For 1970-01-01 the shifted year is
  // 1969, so era = 4, doe = 135080, and 4 * 146097 + 135080 - 719468 = 0.
  const long long days = era * 146097 + doe - 719468;
  return days * 86400 + hh * 3600 + mm * 60 + ss;
}

// The cast to an integer keeps std::to_string from printing decimals. 2.5 gives "2" and 3.5 gives
// "4".
std::string RoundedSeconds(double seconds) {
  // Halves go to the even neighbour (the default rounding mode).
  return std::to_string(static_cast<long long>(std::nearbyint(seconds)));
}

// Pads on the left to at least two characters and never shortens: 7 gives "07", 123 stays "123",
// and the sign of a negative number counts as a character.
std::string Pad2(int v) {
  std::string s = std::to_string(v);
  if (s.size() < 2) s.insert(s.begin(), 2 - s.size(), '0');
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads two hex digits starting at the given position, so "80" gives 8 * 16 + 0 = 128. On failure
// out is left as it was, which lets the caller preset a default.
bool HexByte(std::string_view s, size_t at, int& out) {
  if (at + 2 > s.size()) return false;
  int hi = HexDigit(s[at]), lo = HexDigit(s[at + 1]);
  if (hi < 0 || lo < 0) return false;
  out = hi * 16 + lo;
  return true;
}

// The search resumes where the text was cut, since the following characters have moved down to
// that place. The pattern must not be empty: it would match at the same position for ever.
void RemoveAll(std::string& s, std::string_view what) {
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p)) s.erase(p, what.size());
}

// The walk starts at t itself, so a node counts as its own ancestor. It climbs through parent()
// until there is none, which means it can go above the root of a search.
bool HasAncestorNamed(const Transform* t, std::string_view name) {
  for (; t; t = t->parent())
    if (t->gameObject()->name == name) return true;
  return false;
}

// Pre-order search: a node is tested before its children, and the children in index order, so the
// first match in that order wins. An empty fatherName switches the ancestor test off. Whether an
// object is active plays no part.
GameObject* FindDepthFirst(Transform* t, std::string_view childName, std::string_view fatherName) {
  GameObject* go = t->gameObject();
  if (go->name == childName && (fatherName.empty() || HasAncestorNamed(t, fatherName))) return go;
  for (int i = 0; i < t->childCount(); ++i)
    if (GameObject* found = FindDepthFirst(t->GetChild(i), childName, fatherName)) return found;
  return nullptr;
}
}  // namespace

// ---------------------------------------------------------------- curves and geometry

float Public_Ctrl::SinFunctionGetY(float X, float intX, float initY, float palstance, float lengthY) {
  // The phase is written as a quarter period; it is -pi/2 for any palstance but 0 (not a number then).
  const float phase = (-2.0f * static_cast<float>(kPi) / palstance) * 0.25f * palstance;
  // The phase puts the trough at X = 0 when intX is 0, and lengthY is the full height from trough
  // to crest. With initY 0, lengthY 2 and palstance 1, X = 0 gives -1 and X = pi gives 1.
  return initY + (lengthY * 0.5f) * std::sin(X * palstance + intX + phase);
}

// A parabola through zero at X = 0 and X = XRightValue, with its peak TopValue halfway. For
// TopValue 4 and XRightValue 10, h and d are both 5, so X = 0 gives 25 * (-4 / 25) + 4 = 0 and X =
// 5 gives 4. XRightValue must not be 0, because d is a divisor.
float Public_Ctrl::QuadraticFunctionGetY(float X, float TopValue, float XRightValue) {
  const float h = XRightValue * 0.5f;
  const float d = XRightValue - h;
  return (X - h) * (X - h) * (-TopValue / (d * d)) + TopValue;
}

float Public_Ctrl::LinearFunctionGetY(float x, float k, float b) { return x * k + b; }

// Interpolates along both legs and then between the two results. Clamping t once at the top is why
// the unclamped interpolation is enough below. At t = 0.5 the point is begin / 4 + handle / 2 +
// end / 4.
Vector3 Bezier::GetTriangleBezierByT(Vector3 begin, Vector3 handle, Vector3 end, float t) {
  t = Mathf::Clamp01(t);
  const Vector3 p1 = Vector3::LerpUnclamped(begin, handle, t);
  const Vector3 p2 = Vector3::LerpUnclamped(handle, end, t);
  return Vector3::LerpUnclamped(p1, p2, t);
}

// Foot of the perpendicular from point to the line through the two ends. k is not clamped, so the
// result can lie beyond either end: for a line from (0,0,0) to (2,0,0) and the point (3,1,0), k =
// 6 / 4 = 1.5 and the result is (3,0,0).
Vector3 Public_Ctrl::GetPoont(Vector3 point, Vector3 startPoint, Vector3 endPoint) {
  const Vector3 dir = endPoint - startPoint;
  // Ends that coincide give no direction, and the division below would be by zero.
  if (std::fabs(dir.x) < 1e-8f && std::fabs(dir.y) < 1e-8f && std::fabs(dir.z) < 1e-8f) return startPoint;
  const float k = Vector3::Dot(point - startPoint, dir) / Vector3::Dot(dir, dir);
  return startPoint + dir * k;
}

// Takes the sign of a cross product in the xz plane; heights are ignored. For a line from the
// origin to (0,0,1), a point at x = 1 gives c = -1 and the result 1, a point at x = -1 gives -1,
// and a point exactly on the line gives 0.
int Public_Ctrl::JudgePointNearLineDirection(Vector3 point, Vector3 startPoint, Vector3 endPoint) {
  const float c = (point.z - startPoint.z) * (endPoint.x - startPoint.x) -
                  (point.x - startPoint.x) * (endPoint.z - startPoint.z);
  if (c > 0) return -1;
  if (c < 0) return 1;
  return 0;
}

// Signed angle in degrees, from -180 to 180, positive when the turn from one vector to the other
// is counter-clockwise about up. The vectors need no normalising, as their lengths scale both
// arguments of atan2 alike, but up should have unit length. From (1,0,0) to (0,1,0) about (0,0,1)
// gives 90.
float Public_Ctrl::GetAngle(Vector3 from, Vector3 to, Vector3 up) {
  return std::atan2(Vector3::Dot(up, Vector3::Cross(from, to)), Vector3::Dot(from, to)) * 57.29578f;
}

float Public_Ctrl::GetAngle_360(Vector3 from_, Vector3 to_) {
  const float denom = from_.magnitude() * to_.magnitude();
  float a = 0;
  // Rounding can push the quotient slightly past 1, where acos is not a number, hence the clamp. A
  // vector of zero length skips the division and leaves a at 0.
  if (denom > 1e-15f) a = std::acos(Mathf::Clamp(Vector3::Dot(from_, to_) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  // The sign of the cross product's z picks the half turn. When z is exactly 0 the second branch
  // applies, so two equal directions give 360 rather than 0.
  return Vector3::Cross(from_, to_).z > 0 ? a : 360.0f - a;
}

Vector3 Public_Ctrl::GetRandomPos(float minDistance, float maxDistance, bool is3D) {
  Vector3 u;
  if (is3D) {
    u = Random::insideUnitSphere();
  } else {
    const Vector2 d = Random::insideUnitCircle();
    u = Vector3(d.x, 0, d.y);
  }
  // The random vector is scaled to the width of the band and then lengthened by minDistance. With
  // limits 2 and 5, a unit-ball vector of length 0.5 becomes 1.5 long and ends at 3.5. In the flat
  // case the circle's y serves as z, so the height stays 0.
  const Vector3 v = u * (maxDistance - minDistance);
  return v.normalized() * (v.magnitude() + minDistance);
}

bool Public_Ctrl::PlayPhysicsParabolic(Vector3 bodyPos, Vector3 bodyEulerDegrees, Vector3 endPos, float angles,
                                       float gravityY, Vector3& velocity) {
  const float dx = endPos.x - bodyPos.x, dz = endPos.z - bodyPos.z;
  const float d = std::sqrt(dx * dx + dz * dz);
  const float q = std::tan(angles * static_cast<float>(kPi) / 180.0f);
  // Solves endY - bodyY = d * q + gravityY * d * d / (2 * v * v) for the horizontal speed v. With
  // d = 10, level ground, 45 degrees and gravityY = -10, this is sqrt(-1000 / -20), about 7.07.
  // Gravity is expected as a negative number.
  const float v = std::sqrt(d * d * gravityY / ((endPos.y - bodyPos.y - d * q) * 2));
  // The launch is built in the body's own frame, forward along z, and then turned by its Euler
  // angles. The arc therefore reaches endPos only if the body already faces it.
  const Vector3 local(0, q * v, v);
  const Vector3 world = Matrix4x4::TRS(Vector3(), bodyEulerDegrees, Vector3::one()).MultiplyVector(local);
  // A target on or above the line of aim makes the root above infinite or not a number when
  // gravity points down. The result is then refused and the caller's velocity stays untouched.
  if (!std::isfinite(world.x) || !std::isfinite(world.y) || !std::isfinite(world.z)) return false;
  velocity = world;
  return true;
}

bool Public_Ctrl::JudgeInTheCamera(const Camera* camera, Vector3 worldPoint, float rangeDiffer) {
  if (!camera) return false;
  const Vector3 v = camera->WorldToViewportPoint(worldPoint);
  // A negative z lies behind the camera, where x and y could still look as if they were in view.
  if (v.z < 0 || v.z > camera->farClipPlane) return false;
  const float r = rangeDiffer;
  // rangeDiffer shrinks the view on all four sides, in viewport units: 0.1 accepts x and y from
  // 0.1 to 0.9. A negative value widens it.
  return v.x - r >= 0 && v.x + r <= 1 && v.y - r >= 0 && v.y + r <= 1;
}

// Tests the object's position alone, so an object whose pivot is outside counts as out of view
// even if part of it shows.
bool Public_Ctrl::JudgeInTheCamera(const Camera* camera, const GameObject* object, float rangeDiffer) {
  if (!object) return false;
  return JudgeInTheCamera(camera, object->transform()->position(), rangeDiffer);
}

// The ratio is width over height and both limits are exclusive. 3:4 is 0.75 and gives Short, 9:16
// is 0.5625 and gives Normal, 9:20 is 0.45 and gives Long.
ScreenModel Public_Ctrl::ScreenModelByRatio(float ratio) {
  if (ratio > 0.7f) return ScreenModel::Short;
  if (ratio > 0.54f) return ScreenModel::Normal;
  return ScreenModel::Long;
}

ScreenModel Public_Ctrl::screenModel() {
  const int h = Screen::height();
  // A height of 0 gives the ratio 0, and with it Long, instead of a division by zero.
  const float ratio = h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 0.0f;
  Debug::Log(std::to_string(ratio));
  return ScreenModelByRatio(ratio);
}

// ---------------------------------------------------------------- scene-tree look-ups

GameObject* Public_Ctrl::GetChild(GameObject* root, std::string_view ChildName, std::string_view FatherName) {
  // The check comes before transform() is touched. The root itself is a candidate, not just what
  // lies below it.
  if (!root || !root->IsValid()) return nullptr;
  return FindDepthFirst(root->transform(), ChildName, FatherName);
}

// Looks at direct children only. The loop does not stop at a match: later siblings may still have
// to be closed, and where several share the name, each is opened and the last is returned.
GameObject* Public_Ctrl::OpenOnceChild(GameObject* parent, std::string_view Name, bool isCloseOther) {
  if (!parent) return nullptr;
  Transform* t = parent->transform();
  GameObject* last = nullptr;
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* child = t->GetChild(i)->gameObject();
    if (child->name == Name) {
      child->SetActive(true);
      last = child;
    } else if (isCloseOther && child->activeSelf()) {
      child->SetActive(false);
    }
  }
  return last;
}

// Sets the state of every direct child, on when listed and off otherwise. The result is the last
// child bearing the first listed name. An empty list returns early and leaves the children as they
// are instead of closing them.
GameObject* Public_Ctrl::OpenOnlyChilds(GameObject* parent, const std::vector<std::string>& Names) {
  if (!parent || Names.empty()) return nullptr;
  Transform* t = parent->transform();
  GameObject* last = nullptr;
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* child = t->GetChild(i)->gameObject();
    const bool wanted = std::find(Names.begin(), Names.end(), child->name) != Names.end();
    child->SetActive(wanted);
    if (child->name == Names.front()) last = child;
  }
  return last;
}

// Children whose names are not listed keep their state.
void Public_Ctrl::CloseChild(GameObject* parent, const std::vector<std::string>& Names) {
  if (!parent) return;
  Transform* t = parent->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* child = t->GetChild(i)->gameObject();
    if (std::find(Names.begin(), Names.end(), child->name) != Names.end()) child->SetActive(false);
  }
}

// ---------------------------------------------------------------- text, colour and time

float Public_Ctrl::GetTextWidth(const Text* text) {
  return text ? GetTextWidth(text, FontMetrics::Default()) : 0.0f;
}

float Public_Ctrl::GetTextWidth(const Text* text, FontMetrics& metrics) {
  if (!text) return 0;
  const Font* font = text->drawnFont();
  const std::string_view s = text->text;
  float width = 0;
  // The header has no increment because i moves in the body: past the tag, or inside
  // NextCodePoint. For "<b>Hi</b>" just H and i are measured.
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '<') {
      // A tag runs from "<" through the next ">"; a "<" without one is an ordinary character.
      const size_t close = s.find('>', i + 1);
      if (close != std::string_view::npos) {
        i = close + 1;
        continue;
      }
    }
    // Measuring by code point rather than by byte makes a multi-byte character count once.
    const char32_t cp = NextCodePoint(s, i);
    width += metrics.Advance(font, text->fontSize, cp);
  }
  return width;
}

std::string Public_Ctrl::ColorToHex(Color color) {
  // Clamping first keeps each channel within two digits, so eight digits and the terminator fill
  // buf exactly. 0.5 * 255 = 127.5 rounds to 128, printed as 80.
  auto byte = [](float c) { return static_cast<unsigned>(std::lround(Mathf::Clamp01(c) * 255.0f)); };
  char buf[9];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b), byte(color.a));
  return buf;
}

Color Public_Ctrl::HexToColor(std::string_view hex) {
  std::string s(hex);
  RemoveAll(s, "0x");
  RemoveAll(s, "#");
  int r = 0, g = 0, b = 0, a = 255;
  // Alpha is read when exactly eight characters remain. Any other length from six up uses the
  // first six and stays opaque, so "#FF8000" gives 255, 128, 0 with alpha 255.
  if (!HexByte(s, 0, r) || !HexByte(s, 2, g) || !HexByte(s, 4, b) || (s.size() == 8 && !HexByte(s, 6, a))) {
    Debug::LogWarning("HexToColor: not a colour: " + std::string(hex));
    return Color::white();
  }
  return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

std::string Public_Ctrl::GetTimeStamp() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return RoundedSeconds(std::chrono::duration<double>(now).count());
}

std::string Public_Ctrl::GetLocalTimeStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  // localtime_r fills the caller's own struct, whereas localtime would share one static buffer.
  localtime_r(&t, &local);
  // std::tm holds whole seconds. The part lost is added back below, so the rounding works as in
  // GetTimeStamp.
  const double fraction =
      std::chrono::duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
  // Reads the local wall clock as though it were UTC, so the result differs from GetTimeStamp by
  // the zone's offset: 7200 more at UTC+2. tm_year counts from 1900 and tm_mon from 0, hence the
  // additions.
  const long long wall = SecondsFromCivil(local.tm_year + 1900LL, local.tm_mon + 1LL, local.tm_mday, local.tm_hour,
                                          local.tm_min, local.tm_sec);
  return RoundedSeconds(static_cast<double>(wall) + fraction);
}

// The fields are taken as UTC with no zone conversion: 1970, 1, 2, 0, 0, 0 gives "86400". Month 13
// rolls into the next January.
std::string Public_Ctrl::GetTimeStampByTime(int year, int mouth, int day, int hour, int minute, int second) {
  return std::to_string(SecondsFromCivil(year, mouth, day, hour, minute, second));
}

// Minutes do not wrap at 60: 3661 with ":" gives "61:01".
std::string Public_Ctrl::IntToMS(int time, const std::string& symbol) {
  return Pad2(time / 60) + symbol + Pad2(time % 60);
}

// 3661 seconds gives 1 hour, 61 - 60 = 1 minute and 1 second, so "01:01:01". Hours do not wrap at
// 24.
std::string Public_Ctrl::IntToHMS(int time, const std::string& symbol) {
  const int hours = time / 3600;
  return Pad2(hours) + symbol + Pad2(time / 60 - hours * 60) + symbol + Pad2(time % 60);
}

// Weighted pick: intValue is the weight, and the first pack whose running sum exceeds the drawn
// number wins. With weights 1 and 3, a draw of 0 picks the first and 1 to 3 the second. The
// comparison must stay strict, or a pack of weight 0 at the front would win on a draw of 0.
std::string Public_Ctrl::GetRateInStringIntGroup(const StringIntGroup& group) {
  if (group.stringIntPacks.empty()) return {};
  const int a = Random::Range(0, group.valueCount());
  int sum = 0;
  for (const auto& p : group.stringIntPacks) {
    sum += p.intValue;
    if (sum > a) return p.name;
  }
  // Reached when no running sum exceeds the draw, as when the weights are all 0 and the draw is 0.
  return group.stringIntPacks.front().name;
}

// ---- tables ----

CsvRows Public_Ctrl::AnalysisCSVData(std::string_view content, int startLine) {
  return CsvData::AnalysisCSVData(content, startLine);
}
CsvRows Public_Ctrl::LoadCSVData(std::string_view resPath, int startLine) {
  return CsvData::LoadCSVData(resPath, startLine);
}

// ---- encrypted text files ----

bool Public_Ctrl::SaveDataToPath(std::string_view data, const std::string& path, std::string_view prefix,
                                 std::string_view key) {
  return EncryptedText::SaveDataToPath(data, path, prefix, key);
}
std::optional<std::string> Public_Ctrl::LoadStringByTargetPath(const std::string& Path) {
  return EncryptedText::LoadStringByTargetPath(Path);
}
std::optional<std::string> Public_Ctrl::DecryptData(std::optional<std::string_view> data, std::string_view prefix,
                                                    std::string_view key) {
  return EncryptedText::DecryptData(data, prefix, key);
}
std::optional<std::string> Public_Ctrl::EncryptMD5(std::string_view data, std::string_view Key_64,
                                                   std::string_view Iv_64) {
  return EncryptedText::EncryptMD5(data, Key_64, Iv_64);
}
std::optional<std::string> Public_Ctrl::DecryptMD5(std::string_view data, std::string_view Key_64,
                                                   std::string_view Iv_64) {
  return EncryptedText::DecryptMD5(data, Key_64, Iv_64);
}
std::optional<std::string> Public_Ctrl::Encrypt(std::string_view encryptKey, std::string_view str) {
  return EncryptedText::Encrypt(encryptKey, str);
}
std::optional<std::string> Public_Ctrl::Decrypt(std::string_view encryptKey, std::string_view str) {
  return EncryptedText::Decrypt(encryptKey, str);
}
std::string Public_Ctrl::FormatJson(std::string_view jsonStr) { return EncryptedText::FormatJson(jsonStr); }
PathDataGroup Public_Ctrl::GetPathDataGroupByPath(const std::string& name,
                                                  const std::vector<std::string>& ignoreExtension) {
  // The strings are moved out of the listing's entries, which keep their order in the group.
  PathDataGroup group;
  for (auto& e : EncryptedText::GetPathDataGroupByPath(name, ignoreExtension))
    group.Add(std::move(e.name), std::move(e.path), std::move(e.extension));
  return group;
}

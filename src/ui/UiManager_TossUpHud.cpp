// UiManager: the TossUp instrument on the "Game" panel. "TossUp_Scale_Case" is the height scale with its
// record markers "LastRecord_Image", "BestRecord_Image" and "CurrentRecord_Case" (each with a "Text");
// "TossUpEnergy_Case" holds the energy line "TossUpEnergy_Text". Marker heights are canvas units.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiManager.h"

namespace {

// The values index both kMarkerNames and tossUp_.markers, so the order here and in the name table
// has to match.
enum Marker { kLastRecord, kBestRecord, kCurrentRecord };
const char* const kMarkerNames[] = {"LastRecord_Image", "BestRecord_Image", "CurrentRecord_Case"};

}  // namespace

void UiManager::ShowHideTossUp_Case(bool isSwitch, float time) {
  const char* op = "ShowHideTossUp_Case";
  FadeInstrument(FindPart(tossUp_.scale, GamePanel(op), "TossUp_Scale_Case", op), isSwitch, time, true, true, false);
}

void UiManager::ShowHideTossUpEnergy_Case(bool isSwitch) {
  const char* op = "ShowHideTossUpEnergy_Case";
  if (GameObject* o = FindPart(tossUp_.energyCase, GamePanel(op), "TossUpEnergy_Case", op)) o->SetActive(isSwitch);
}

void UiManager::SetTossUpEnergy_Text(const std::string& content) {
  const char* op = "SetTossUpEnergy_Text";
  if (Text* t = FindPart(tossUp_.energy, GamePanel(op), "TossUpEnergy_Text", op)) t->text = content;
}

// Finds a marker's parts from the outside in: the scale, the marker's object below it, then its
// rect and text. "Text" is a name all three markers share, so it has to be looked up below the
// marker's own object. The reference is returned even when parts are missing, so callers test the
// pointers they use. index must be 0 to 2.
UiManager::TossUpParts::Marker& UiManager::TossUpMarker(int index, bool withText, const char* operation) {
  TossUpParts::Marker& m = tossUp_.markers[index];
  GameObject* scale = FindPart(tossUp_.scale, GamePanel(operation), "TossUp_Scale_Case", operation);
  GameObject* object = FindPart(m.object, scale, kMarkerNames[index], operation);
  OwnPart(m.rect, object, kMarkerNames[index], operation);
  // Callers that only read a position pass false, so a missing label does not concern them.
  if (withText) FindPart(m.text, object, "Text", operation);
  return m;
}

namespace {
Vector3 AnchoredPos(const RectTransform* rect) {
  if (!rect) return Vector3(0, 0, 0);
  Vector2 p = rect->anchoredPosition();
  return Vector3(p.x, p.y, 0);
}
}  // namespace

void UiManager::FormatTossUpHeight(float height, std::string& out) {
  char buf[32];
  float metres = height * 100;
  if (!std::isfinite(metres)) metres = 0;
  int n = std::snprintf(buf, sizeof buf, "%.1fM", static_cast<double>(metres));
  out.assign(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

// The marker's label says `height`; formatted only when the tenth of a metre it shows changes. A float
// times ten is exact in a double, so rounding it to the nearest integer (ties to even) is the rounding
// "%.1f" makes; the sign only matters for a negative height that rounds to 0 ("-0.0M").
void UiManager::ShowTossUpHeight(TossUpParts::Marker& m, float height) {
  float metres = height * 100;
  if (!std::isfinite(metres)) metres = 0;
  const double tenths = std::nearbyint(static_cast<double>(metres) * 10);
  const bool negative = std::signbit(metres);
  if (!m.shown || tenths != m.shownTenths || negative != m.shownNegative) {
    UiManager::FormatTossUpHeight(height, m.label);
    m.shownTenths = tenths;
    m.shownNegative = negative;
    m.shown = true;
  }
  if (m.text->text != m.label) m.text->text = m.label;
}

void UiManager::SetTossUpLastRecord(float PosY, float height) {
  float y = PosY * canvasRate().y;
  TossUpParts::Marker& m = TossUpMarker(kLastRecord, true, "SetTossUpLastRecord");
  if (!m.rect || !m.text) return;
  m.rect->SetAnchoredPosition(Vector2(0, y));
  ShowTossUpHeight(m, height);
}

void UiManager::SetTossUpBestRecord(float PosY, float height) {
  float y = PosY * canvasRate().y;
  TossUpParts::Marker& m = TossUpMarker(kBestRecord, true, "SetTossUpBestRecord");
  if (!m.rect || !m.text) return;
  m.rect->SetAnchoredPosition(Vector2(0, y));
  ShowTossUpHeight(m, height);
}

void UiManager::SetTossUpCurrentRecord(float PosY, float height) {
  float y = PosY * canvasRate().y;
  TossUpParts::Marker& m = TossUpMarker(kCurrentRecord, true, "SetTossUpCurrentRecord");
  if (!m.rect || !m.text) return;
  m.rect->SetAnchoredPosition(Vector2(0, y));
  ShowTossUpHeight(m, height);
}

// Returns the height as it was placed, after canvasRate: the 300 set above comes back as 450, not
// 300. A missing marker gives the zero vector.
Vector3 UiManager::GetTossUpLastRecordPos() {
  return AnchoredPos(TossUpMarker(kLastRecord, false, "GetTossUpLastRecordPos").rect);
}

Vector3 UiManager::GetTossUpBestRecordPos() {
  return AnchoredPos(TossUpMarker(kBestRecord, false, "GetTossUpBestRecordPos").rect);
}

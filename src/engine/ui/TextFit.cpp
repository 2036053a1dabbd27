/*
 * Shrinks, wraps or cuts a label until it fits its box, and avoids repeating that work. LateUpdate
 * passes two filters: Unchanged compares global version counters, then the text, box and scale are
 * compared with what the last Fit used. Only a real difference runs Fit, and Settle then records
 * the counters for the next frame. Fit starts over from the game's own text and the authored size,
 * so a label can grow back.
 */
#include "engine/ui/TextFit.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

HOIST_REGISTER_COMPONENT(TextFit)

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";  // …

// How many of the text's own units one canvas unit is drawn at (its parents' scales below the canvas).
float ScaleInCanvas(const Text& t) {
  const Canvas* canvas = t.canvas();
  const float own = std::fabs(t.transform()->lossyScale().y);
  const float top = canvas ? std::fabs(canvas->transform()->lossyScale().y) : 1.f;
  // A label at world scale 0.5 under a canvas at 1 gives 0.5; a canvas scaled to zero counts as 1
  // to avoid the division.
  return top > 0 ? own / top : 1.f;
}

// The start of the last UTF-8 code point of `s` (0 when there is none).
size_t LastCodePoint(const std::string& s) {
  // Steps back over continuation bytes (10xxxxxx) to a lead byte: for "a…", stored as 61 E2 80 A6,
  // it returns 1, so resizing to the result removes the whole character.
  size_t i = s.size();
  while (i > 0) {
    --i;
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;
  }
  return 0;
}

}  // namespace

float TextFit::ScaleOnCanvas(const Text& t) {
  const Canvas* canvas = t.canvas();
  const uint64_t own = t.transform()->placementStamp(), top = canvas ? canvas->transform()->placementStamp() : 0;
  // The kept stamps start at 0, which no real stamp equals, so the first call computes the scale.
  if (own != kept_.own || top != kept_.top || canvas != kept_.canvas) kept_ = {canvas, own, top, ScaleInCanvas(t)};
  return kept_.scale;
}

Text* TextFit::text() {
  if (!text_) text_ = GetComponent<Text>();
  return text_;
}

namespace {

// a == b; a label's text is a few words, compared in place rather than through a library call.
bool SameText(const std::string& a, const std::string& b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  if (n > 64) return a == b;
  const char* x = a.data();
  const char* y = b.data();
  for (size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return false;
  return true;
}

}  // namespace

bool TextFit::Unchanged(const Text& t) const {
  if (!settled_.valid) return false;
  const Vector2Int screen = Engine::Current()->screenSize();  // Screen::width() and height(), read once
  // The order matters: the kept canvas pointer is followed only at the end, once the component and
  // canvas counters have matched. A moved scale counter alone is no change, since the scale may
  // belong to another object; the placement stamps then decide.
  return SameText(t.text, drawn_) && settled_.lives == Component::livesVersion() &&
         settled_.runs == Component::runFlagsVersion() && settled_.layout == RectTransform::layoutVersion() &&
         settled_.parenting == Transform::parentingVersion() && settled_.population == Canvas::populationVersion() &&
         settled_.screenW == screen.x && settled_.screenH == screen.y &&
         (settled_.scales == Transform::scaleVersion() ||
          (settled_.own == t.transform()->placementStamp() &&
           settled_.top == (settled_.canvas ? settled_.canvas->transform()->placementStamp() : 0)));
}

void TextFit::Settle(const Text& t) {
  settled_.valid = true;
  settled_.lives = Component::livesVersion();
  settled_.runs = Component::runFlagsVersion();
  settled_.layout = RectTransform::layoutVersion();
  settled_.parenting = Transform::parentingVersion();
  settled_.population = Canvas::populationVersion();
  settled_.scales = Transform::scaleVersion();
  settled_.screenW = Screen::width();
  settled_.screenH = Screen::height();
  settled_.own = t.transform()->placementStamp();
  settled_.canvas = t.canvas();
  settled_.top = settled_.canvas ? settled_.canvas->transform()->placementStamp() : 0;
}

void TextFit::LateUpdate() {
  Text* t = text();
  if (t && Unchanged(*t)) return;
  const RectTransform* rt = t ? t->rectTransform() : nullptr;
  if (!rt) return;
  const Rect r = rt->rect();
  // The counters are global, so another object's change can lead here; these compares spare the
  // label a refit.
  if (t->text != drawn_ || r.width != boxW_ || r.height != boxH_ || ScaleOnCanvas(*t) != scale_) Fit();
  // Runs even when Fit was not needed, so the same unrelated change is not looked at again next
  // frame.
  Settle(*t);
}

void TextFit::Fit() {
  Text* t = text();
  const RectTransform* rt = t ? t->rectTransform() : nullptr;
  if (!rt) return;
  // Captured once, at the first Fit. Later fits reset the text to these values, so a fontSize or
  // wrap mode set afterwards does not last.
  if (authoredSize_ < 0) {
    authoredSize_ = t->fontSize;
    authoredWrap_ = t->horizontalOverflow == HorizontalWrapMode::Wrap;
  }
  if (t->text != drawn_) source_ = t->text;  // the game wrote something new
  const Rect r = rt->rect();
  boxW_ = r.width;
  boxH_ = r.height;
  scale_ = ScaleOnCanvas(*t);
  // At scale 0.5 a leastSize of 28 becomes 56 of the text's units: an authored 60 may shrink to
  // 56, while an authored 40 is not shrunk at all. The floor of 1e-4 keeps a zero scale from
  // dividing by zero.
  const int least = std::min(authoredSize_, static_cast<int>(std::ceil(leastSize / std::max(scale_, 1e-4f))));

  t->text = source_;
  t->horizontalOverflow = authoredWrap_ ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
  t->fontSize = authoredSize_;
  while (t->fontSize > least && t->preferredWidth() > r.width) --t->fontSize;
  // Still too wide at the smallest size allowed. preferredWidth measures a single line, so this
  // holds whatever the wrap mode.
  if (t->preferredWidth() > r.width) {
    const float line = FontMetrics::Default().LineHeight(t->drawnFont(), t->fontSize) * t->lineSpacing;
    // Wrapping needs room for two lines: with a line of 30, a box 60 high wraps and one 59 high
    // gets the ellipsis.
    if (line * 2 <= r.height) {
      t->horizontalOverflow = HorizontalWrapMode::Wrap;  // the text's own lines; Chinese and Thai break anywhere
    } else {
      std::string cut = source_;
      while (!cut.empty()) {
        // Drops one whole character per pass, then trailing spaces so the ellipsis sits against
        // the last word, and measures with the ellipsis included.
        cut.resize(LastCodePoint(cut));
        while (!cut.empty() && cut.back() == ' ') cut.pop_back();
        t->text = cut + kEllipsis;
        if (t->preferredWidth() <= r.width) break;
      }
      if (cut.empty()) t->text = kEllipsis;
    }
  }
  // Remembering the shortened form lets the next look tell Fit's own text from something new the
  // game wrote.
  drawn_ = t->text;
}

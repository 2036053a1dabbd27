/*
 * Measures a text and keeps its laid-out glyphs, using one shared FontMetrics and the font chosen
 * by drawnFont. The measuring methods work at the font size, while Layout works at a pixel size
 * and scale given by its caller. Layout refills the same glyph vector when an input differs from
 * the stored ones, so the returned reference shows new contents after such a call.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RectTransform.h"

const Font* Text::drawnFont() const {
  bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  // The bold style changes the chain only for a missing, unnamed or default font; another font is
  // returned as it is.
  if (font == nullptr || font->name == "Default" || font->name.empty()) return bold ? Font::Load("Bold") : Font::Default();
  return font;
}

float Text::preferredWidth() const {
  return MeasureTextWidth(FontMetrics::Default(), drawnFont(), std::max(1, fontSize), text, supportRichText);
}

float Text::preferredHeight() const {
  int lines = 1;
  for (char c : text)
    if (c == '\n') ++lines;
  // An empty text still counts as one line, and "a\nb" as two.
  return FontMetrics::Default().LineHeight(drawnFont(), std::max(1, fontSize)) * lineSpacing * static_cast<float>(lines);
}

bool Text::GetCharacterAdvance(char32_t codePoint, float& advance) const {
  FontMetrics& metrics = FontMetrics::Default();
  advance = metrics.Advance(drawnFont(), std::max(1, fontSize), codePoint);
  return metrics.CanMeasure(drawnFont());
}

const std::vector<LaidGlyph>& Text::Layout(int pixelSize, float scale) const {
  const RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect(0, 0, 100, 30);
  float w = r.width * scale, h = r.height * scale;
  const Font* f = drawnFont();
  int flags = (supportRichText ? 1 : 0) | (horizontalOverflow == HorizontalWrapMode::Wrap ? 2 : 0);
  // Each input of the layout must be compared here and stored after the run, or a change to it
  // would keep showing old glyphs. Colour belongs to the key because it is passed to the layout.
  if (pixelSize == laidSize_ && w == laidW_ && h == laidH_ && f == laidFont_ && static_cast<int>(alignment) == laidAlign_ &&
      flags == laidFlags_ && lineSpacing == laidSpacing_ && color == laidColor_ && text == laidText_)
    return glyphs_;
  TextLayoutParams p;
  p.font = f;
  p.pixelSize = pixelSize;
  p.boxWidth = w;
  p.boxHeight = h;
  p.alignment = alignment;
  p.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  p.richText = supportRichText;
  p.lineSpacing = lineSpacing;
  p.color = color;
  LayoutText(FontMetrics::Default(), text, p, glyphs_);
  laidText_.assign(text);  // reuses its storage once it has grown to the text's length
  laidSize_ = pixelSize;
  laidW_ = w;
  laidH_ = h;
  laidFont_ = f;
  laidAlign_ = static_cast<int>(alignment);
  laidFlags_ = flags;
  laidSpacing_ = lineSpacing;
  laidColor_ = color;
  return glyphs_;
}

HOIST_REGISTER_COMPONENT(Text)
HOIST_REGISTER_COMPONENT(Shadow)
HOIST_REGISTER_COMPONENT(Outline)

#pragma once
// Placing the glyphs of a UI text in its rectangle: lines (explicit breaks and word wrap), alignment,
// rich-text colours. Pixel units, origin at the rectangle's top-left, y down.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/FontMetrics.h"

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

struct LaidGlyph {
  char32_t codePoint = 0;
  float x = 0;        // pen position
  float lineTop = 0;  // top of its line
  Color color;
};

struct TextLayoutParams {
  const Font* font = nullptr;
  int pixelSize = 14;
  float boxWidth = 100, boxHeight = 30;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;          // break lines at spaces (or anywhere in CJK/Thai runs) to fit boxWidth
  bool richText = true;
  float lineSpacing = 1;
  Color color = Color::white();
};

// Fills `out` (cleared first; its storage is reused, so a steady text allocates nothing).
void LayoutText(FontMetrics& metrics, std::string_view text, const TextLayoutParams& p, std::vector<LaidGlyph>& out);

#pragma once
// Glyph measurement shared by text layout and by game code that needs text widths.
#include <cstdint>
#include <string>
#include <string_view>

class Font;

// Advances and line heights in pixels of a font drawn at `pixelSize` (the em size in pixels; a UI text's
// fontSize in canvas units is its pixel size on a 1080-wide canvas).
class FontMetrics {
public:
  virtual ~FontMetrics() = default;
  // Horizontal advance of one code point, after per-glyph fallback through the font's chain.
  virtual float Advance(const Font* font, int pixelSize, char32_t codePoint) = 0;
  // Distance between two baselines.
  virtual float LineHeight(const Font* font, int pixelSize) = 0;
  // Distance from the top of a line to its baseline.
  virtual float Ascent(const Font* font, int pixelSize) = 0;
  // Whether any face of the font's chain loads (false: every glyph measures as a placeholder box).
  virtual bool CanMeasure(const Font* /*font*/) { return true; }

  // The process's font library (system fonts from Debian packages, loaded on first use).
  static FontMetrics& Default();
  // Drops what the font library remembers of `font` (a font that ends); nothing when it never started.
  static void Forget(const Font* font);

protected:
  virtual void ForgetFont(const Font* /*font*/) {}
};

// Reads one UTF-8 code point at `i` and moves `i` past it; malformed bytes read as U+FFFD one byte at a time.
char32_t NextCodePoint(std::string_view text, size_t& i);

// Rich-text markup the texts understand: <b>, <i>, <size=N>, <color=#RRGGBB[AA]> or <color=name> and their
// closing tags. A tag at `i` is skipped by moving `i` past it; returns false when no tag starts there.
bool SkipRichTextTag(std::string_view text, size_t& i);

// Sum of the glyph advances of `text` on one line (markup skipped, line breaks ignored), in pixels.
float MeasureTextWidth(FontMetrics& metrics, const Font* font, int pixelSize, std::string_view text,
                       bool richText = true);

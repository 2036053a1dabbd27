/*
 * Decodes UTF-8, recognises markup tags, and combines the two to add up glyph advances for a line
 * of text. Both scanners move the caller's index forward, which is what lets the measuring loop
 * end.
 */
#include "engine/ui/FontMetrics.h"

#include <algorithm>
#include <cctype>

char32_t NextCodePoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  // The lead byte gives the number of continuation bytes. E4 BD A0 has two: 4, then 0x3D and 0x20
  // shifted in six bits at a time, gives U+4F60.
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = c & (extra == 1 ? 0x1F : extra == 2 ? 0x0F : 0x07);
  for (int k = 1; k <= extra; ++k) {
    unsigned char cc = byte(i + static_cast<size_t>(k));
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  // The index is already past the sequence, so a surrogate or out-of-range value yields one U+FFFD
  // for all its bytes.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

bool SkipRichTextTag(std::string_view s, size_t& i) {
  if (i >= s.size() || s[i] != '<') return false;
  size_t close = s.find('>', i + 1);
  if (close == std::string_view::npos) return false;
  std::string_view body = s.substr(i + 1, close - i - 1);
  if (!body.empty() && body[0] == '/') body.remove_prefix(1);
  std::string_view name = body.substr(0, body.find('='));
  static constexpr std::string_view kTags[] = {"b", "i", "size", "color", "material", "quad"};
  // "<size=20>" is compared as "size" and skipped; an unlisted name such as "<x>" leaves `i` alone
  // and is measured as ordinary text.
  if (std::find(std::begin(kTags), std::end(kTags), name) == std::end(kTags)) return false;
  i = close + 1;
  return true;
}

float MeasureTextWidth(FontMetrics& metrics, const Font* font, int pixelSize, std::string_view text, bool richText) {
  float w = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (richText && text[i] == '<' && SkipRichTextTag(text, i)) continue;
    char32_t cp = NextCodePoint(text, i);
    if (cp == '\n' || cp == '\r') continue;
    w += metrics.Advance(font, pixelSize, cp);
  }
  return w;
}

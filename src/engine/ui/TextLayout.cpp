/*
 * Breaks text into lines in one pass and aligns them in a second, because a line's offset depends
 * on its final width and the block's top on the line count. The first pass decodes characters,
 * follows colour tags and appends glyphs to `out` with x measured from their line's start. Line
 * records index into `out`, so wrapping only re-splits ranges and shifts x. The second pass adds
 * the offsets and sets lineTop.
 */
#include "engine/ui/TextLayout.h"

#include <cctype>
#include <cstdlib>

namespace {

bool IsBreakAnywhere(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
         (cp >= 0x0E00 && cp <= 0x0E7F);
}

// A <color=...> tag's colour; false for other tags.
bool TagColor(std::string_view tag, Color& out, bool& closing) {
  closing = tag.size() > 1 && tag[1] == '/';
  // Cuts the brackets and a closing slash: "<color=red>" has 11 characters, so substr(1, 9) gives
  // "color=red".
  std::string_view body = tag.substr(closing ? 2 : 1, tag.size() - (closing ? 3 : 2));
  if (body.substr(0, 5) != "color") return false;
  if (closing) return true;
  size_t eq = body.find('=');
  if (eq == std::string_view::npos) return false;
  std::string_view v = body.substr(eq + 1);
  if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() >= 2 ? v.size() - 2 : 0);
  struct Named { std::string_view name; Color c; } names[] = {
      {"white", Color::white()}, {"black", Color::black()}, {"red", Color::red()}, {"green", Color::green()},
      {"blue", Color::blue()}, {"yellow", Color::yellow()}, {"grey", Color::gray()}, {"gray", Color::gray()},
  };
  for (const Named& n : names) {
    if (v == n.name) {
      out = n.c;
      return true;
    }
  }
  return Color::TryParseHex(v, out);
}

struct Line {
  size_t first = 0, count = 0;  // range in the glyph list
  float width = 0;
};

}  // namespace

void LayoutText(FontMetrics& metrics, std::string_view text, const TextLayoutParams& p, std::vector<LaidGlyph>& out) {
  out.clear();
  const int size = p.pixelSize < 1 ? 1 : p.pixelSize;
  Color color = p.color;
  Color stack[8];
  int depth = 0;
  // Pass 1: glyphs with pen positions per line; lines broken on '\n' and by wrapping.
  thread_local std::vector<Line> lines;
  lines.clear();
  // Keeps lines.back() valid, even for empty text.
  lines.push_back({});
  float pen = 0;
  size_t lastBreak = SIZE_MAX;  // glyph index after which the line may break
  size_t i = 0;
  while (i < text.size()) {
    if (p.richText && text[i] == '<') {
      size_t start = i;
      if (SkipRichTextTag(text, i)) {
        Color c;
        bool closing = false;
        if (TagColor(text.substr(start, i - start), c, closing)) {
          if (closing) {
            if (depth > 0) color = stack[--depth];
          } else {
            if (depth < 8) stack[depth++] = color;
            // The text's own alpha still applies, so a tag with alpha 1 in a text at 0.5 draws at
            // 0.5.
            color = Color(c.r, c.g, c.b, c.a * p.color.a);
          }
        }
        continue;
      }
    }
    char32_t cp = NextCodePoint(text, i);
    if (cp == '\r') continue;
    if (cp == '\n') {
      lines.back().width = pen;
      lines.push_back({out.size(), 0, 0});
      pen = 0;
      lastBreak = SIZE_MAX;
      continue;
    }
    float adv = metrics.Advance(p.font, size, cp);
    // Spaces may hang past the edge, and a line's first glyph stays even when wider than the box;
    // otherwise an empty line would be pushed before it.
    if (p.wrap && pen + adv > p.boxWidth + 0.01f && lines.back().count > 0 && cp != ' ') {
      Line& cur = lines.back();
      // Without a break point the word splits before this glyph. For "ab cd" at 10 px a glyph in a
      // 45 px box, d overflows at 40: breakAt is 3, shift 30, the trimmed first line is 20 wide, c
      // moves to 0 and d goes to 10.
      size_t breakAt = lastBreak != SIZE_MAX && lastBreak > cur.first ? lastBreak : out.size();
      // Move the glyphs after the break to a new line.
      float shift = breakAt < out.size() ? out[breakAt].x : pen;
      cur.count = breakAt - cur.first;
      cur.width = shift;
      while (cur.count > 0 && out[cur.first + cur.count - 1].codePoint == ' ') {
        --cur.count;
        cur.width = out[cur.first + cur.count].x;
      }
      Line next{breakAt, out.size() - breakAt, 0};
      for (size_t k = breakAt; k < out.size(); ++k) out[k].x -= shift;
      pen -= shift;
      lines.push_back(next);
      lastBreak = SIZE_MAX;
    }
    if (cp == ' ' && lines.back().count == 0 && lines.size() > 1 && p.wrap) continue;  // no space at a wrapped line's start
    out.push_back({cp, pen, 0, color});
    lines.back().count++;
    pen += adv;
    // Taken after the push, so the space stays on the old line and the next glyph starts the new
    // one.
    if (cp == ' ') lastBreak = out.size();
    else if (IsBreakAnywhere(cp)) lastBreak = out.size();
  }
  lines.back().width = pen;
  for (Line& l : lines) {
    // Trailing spaces do not count for alignment.
    float w = l.width;
    for (size_t k = l.count; k > 0 && out[l.first + k - 1].codePoint == ' '; --k) w = out[l.first + k - 1].x;
    l.width = w;
  }
  // Pass 2: alignment.
  float lineH = metrics.LineHeight(p.font, size) * p.lineSpacing;
  float total = lineH * static_cast<float>(lines.size());
  // Relies on the enum's order, three to a row: MiddleRight is 5, giving row 1 and column 2.
  int row = static_cast<int>(p.alignment) / 3, col = static_cast<int>(p.alignment) % 3;
  float top = row == 0 ? 0 : row == 1 ? (p.boxHeight - total) / 2 : p.boxHeight - total;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    float left = col == 0 ? 0 : col == 1 ? (p.boxWidth - l.width) / 2 : p.boxWidth - l.width;
    for (size_t k = l.first; k < l.first + l.count; ++k) {
      out[k].x += left;
      out[k].lineTop = top + lineH * static_cast<float>(li);
    }
  }
}

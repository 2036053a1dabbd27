#pragma once
// Thai marks that sit above a letter, for placing them without a shaping engine: the tone marks (mai ek,
// mai tho, mai tri, mai chattawa, thanthakhat) and the upper vowels they stack on.
namespace thai_marks {

inline bool IsTone(char32_t c) { return c >= 0x0E48 && c <= 0x0E4C; }
inline bool IsUpperVowel(char32_t c) { return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E37) || c == 0x0E47; }
// How far a tone mark comes down on a letter with no upper vowel, in pixels at `pixelSize` (the height
// of an upper vowel in the Thai faces the game ships).
inline float ToneDrop(int pixelSize) { return 0.16f * static_cast<float>(pixelSize); }

// Places the glyphs of a line one after another. A glyph with no advance after a letter is a mark on that
// letter: centred over it and, for a tone mark on a letter that carries no upper vowel, brought down by
// ToneDrop. `x`, `advance` and `width` are the glyph's pen position, advance and ink width in pixels;
// `penX` and `drop` (pixels downwards) are where to draw it.
struct LinePlacer {
  float letterX = 0, letterAdvance = 0;
  bool upperVowel = false;  // the letter already carries a vowel above it

  void Place(char32_t c, float x, float advance, float width, int pixelSize, float& penX, float& drop) {
    penX = x;
    drop = 0;
    if (advance <= 0 && letterAdvance > 0) {
      penX = letterX + (letterAdvance - width) / 2;
      if (IsTone(c) && !upperVowel) drop = ToneDrop(pixelSize);
      upperVowel = upperVowel || IsUpperVowel(c);
    } else {
      letterX = x;
      letterAdvance = advance;
      upperVowel = false;
    }
  }
};

}  // namespace thai_marks

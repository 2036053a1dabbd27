#pragma once
// Thai marks that sit above a letter, for placing them without a shaping engine: the tone marks (mai ek,
// mai tho, mai tri, mai chattawa, thanthakhat) and the upper vowels they stack on.
namespace thai_marks {

inline bool IsTone(char32_t c) { return c >= 0x0E48 && c <= 0x0E4C; }
inline bool IsUpperVowel(char32_t c) { return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E37) || c == 0x0E47; }
// How far a tone mark comes down on a letter with no upper vowel, in pixels at `pixelSize` (the height
// of an upper vowel in the Thai faces the game ships).
inline float ToneDrop(int pixelSize) { return 0.16f * static_cast<float>(pixelSize); }

}  // namespace thai_marks

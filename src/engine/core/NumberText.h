#pragma once
// Floating-point numbers as text, the same on every platform the game ships on.
//
// Replay files, saves and logs write numbers in their shortest round-trip form, and the files must be
// byte-identical wherever they were made. The standard library's floating-point to_chars/from_chars are not
// available everywhere (the browser build's C++ library lacks them), so every floating-point number the game
// writes or reads as text goes through these two functions instead.
#include <string>
#include <string_view>

namespace hoist {

// The shortest text that reads back as exactly `v`, in the form std::to_chars(first, last, v) gives:
// plain ("0.1", "1200000", "-0") or exponent ("1e+22", "1.5e-07") notation, whichever is shorter (plain on
// a tie); "inf", "-inf", "nan" and "-nan" for the non-finite values.
std::string FormatShortest(double v);
std::string FormatShortest(float v);

// Reads the whole of `text` as a number in the form std::from_chars(..., chars_format::general) accepts:
// an optional '-', digits with an optional '.', an optional exponent ("e-3", "E+07"), or "inf", "infinity",
// "nan" in any case. No leading '+', blanks or hexadecimal. The nearest value is taken. False (and `out`
// untouched) for anything else, for trailing characters, and for a finite text too large for the type.
bool ParseFloating(std::string_view text, double& out);
bool ParseFloating(std::string_view text, float& out);

}  // namespace hoist

#include "engine/core/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace hoist {

namespace {

// The C library's conversions are exact and correctly rounded on every platform we build for (glibc, musl);
// the search for the shortest digits and the layout are ours, so the text is the same everywhere.
template <class T> T ReadBack(const char* s);
template <> double ReadBack<double>(const char* s) { return std::strtod(s, nullptr); }
template <> float ReadBack<float>(const char* s) { return std::strtof(s, nullptr); }

template <class T> constexpr int kMaxDigits = 17;
template <> constexpr int kMaxDigits<float> = 9;

// Whether the digits `m` (a decimal integer) times 10^exp10 read back as `v`.
template <class T> bool RoundTrips(const std::string& m, int exp10, T v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%se%d", m.c_str(), exp10);
  return ReadBack<T>(buf) == v;
}

// `m` plus or minus one in its last place, as a string of digits (the length may change by one).
std::string Step(std::string m, int dir) {
  int i = static_cast<int>(m.size()) - 1;
  if (dir > 0) {
    while (i >= 0 && m[i] == '9') m[i--] = '0';
    if (i < 0) m.insert(m.begin(), '1');
    else ++m[i];
  } else {
    while (i >= 0 && m[i] == '0') m[i--] = '9';
    if (i >= 0) --m[i];
    if (m.size() > 1 && m[0] == '0') m.erase(0, 1);
  }
  return m;
}

// The shortest decimal digits of positive finite `v` that read back as `v`, and the exponent of its first
// digit (v ~ d.ddd * 10^exp). Of several shortest candidates the one nearest to `v` wins.
template <class T> void ShortestDigits(T v, std::string& digits, int& exp) {
  char buf[64];
  for (int p = 1; p <= kMaxDigits<T>; ++p) {
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, static_cast<double>(v));
    // buf: d[.ddd]e±XX
    const char* e = std::strchr(buf, 'e');
    std::string m;
    for (const char* c = buf; c < e; ++c)
      if (*c != '.') m += *c;
    const int first = std::atoi(e + 1);
    const int low = first - (p - 1);  // exponent of the last digit
    std::string pick;
    if (RoundTrips(m, low, v)) {
      pick = m;
    } else {
      // The nearest p-digit number can fall just outside the values that read back as `v` where that range
      // is lopsided (next to a power of two); its neighbour on the other side can still be inside.
      for (int dir : {1, -1}) {
        std::string n = Step(m, dir);
        if (n.size() == m.size() && RoundTrips(n, low, v)) {
          pick = n;
          break;
        }
      }
    }
    if (pick.empty()) continue;
    while (pick.size() > 1 && pick.back() == '0') pick.pop_back();
    digits = pick;
    exp = first;
    return;
  }
  // Not reached: kMaxDigits digits always read back. Keep the longest form.
  std::snprintf(buf, sizeof buf, "%.*e", kMaxDigits<T> - 1, static_cast<double>(v));
  const char* e = std::strchr(buf, 'e');
  digits.clear();
  for (const char* c = buf; c < e; ++c)
    if (*c != '.') digits += *c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  exp = std::atoi(e + 1);
}

template <class T> std::string Format(T v) {
  if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  const std::string sign = std::signbit(v) ? "-" : "";
  if (v == 0) return sign + "0";
  std::string d;
  int e = 0;
  ShortestDigits<T>(std::fabs(v), d, e);
  const int n = static_cast<int>(d.size());

  std::string sci = d.substr(0, 1);
  if (n > 1) sci += "." + d.substr(1);
  char ex[16];
  std::snprintf(ex, sizeof ex, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
  sci += ex;

  std::string fixed;
  if (e >= 0) {
    if (n <= e + 1) {
      // A whole number: the shortest digits then zeros, spelt out to the exact value as printf's %.0f would.
      char buf[400];
      std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(std::fabs(v)));
      fixed = buf;
    } else {
      fixed = d.substr(0, static_cast<size_t>(e) + 1) + "." + d.substr(static_cast<size_t>(e) + 1);
    }
  } else {
    fixed = "0." + std::string(static_cast<size_t>(-e - 1), '0') + d;
  }
  return sign + (fixed.size() <= sci.size() ? fixed : sci);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

template <class T> bool Parse(std::string_view text, T& out) {
  std::string_view s = text;
  bool negative = false;
  if (!s.empty() && s.front() == '-') {
    negative = true;
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  if (EqualsNoCase(s, "inf") || EqualsNoCase(s, "infinity")) {
    out = negative ? -INFINITY : INFINITY;
    return true;
  }
  if (EqualsNoCase(s, "nan")) {
    out = negative ? -static_cast<T>(NAN) : static_cast<T>(NAN);
    return true;
  }
  // digits [. digits] [e [sign] digits], at least one digit in the mantissa.
  size_t i = 0, mantissaDigits = 0;
  bool nonZero = false;
  while (i < s.size() && IsDigit(s[i])) {
    nonZero |= s[i] != '0';
    ++i;
    ++mantissaDigits;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) {
      nonZero |= s[i] != '0';
      ++i;
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) {
      ++i;
      ++expDigits;
    }
    if (expDigits == 0) return false;
  }
  if (i != s.size()) return false;
  const std::string copy(text);  // strtod wants a terminated string
  const T v = ReadBack<T>(copy.c_str());
  if (std::isinf(v)) return false;        // too large for the type
  if (v == 0 && nonZero) return false;    // too small: not even the smallest subnormal
  out = v;
  return true;
}

}  // namespace

std::string FormatShortest(double v) { return Format(v); }
std::string FormatShortest(float v) { return Format(v); }
bool ParseFloating(std::string_view text, double& out) { return Parse(text, out); }
bool ParseFloating(std::string_view text, float& out) { return Parse(text, out); }

}  // namespace hoist

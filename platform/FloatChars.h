// The floating-point conversions of <charconv> for the browser build, whose C++ library has them
// for integers only. A file that converts floating-point numbers calls them through the alias
// `numconv` (platform/NumConv.h), web_chars there and std elsewhere.
//
// Built on the C library's correctly rounded printf and strtod. The browser build never sets a
// locale, and its C library's decimal point is always '.', so the texts are those of the "C"
// locale. The results are the standard ones: the shortest digits that read back to the same
// value, the same choice between fixed and scientific forms, the same refusals.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace web_chars {

using std::chars_format;
using std::from_chars_result;
using std::to_chars_result;

namespace detail {

inline to_chars_result Copy(char* first, char* last, const char* text, std::size_t n) {
  if (static_cast<std::size_t>(last - first) < n) return {last, std::errc::value_too_large};
  std::memcpy(first, text, n);
  return {first + n, std::errc()};
}

template <typename T>
bool ReadsBack(const char* text, T value) {
  if constexpr (sizeof(T) == sizeof(float)) {
    return std::strtof(text, nullptr) == value;
  } else {
    return std::strtod(text, nullptr) == value;
  }
}

// Powers of ten that a double holds exactly.
inline double ExactPow10(int p) {
  static const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  return kPow10[p];
}

// Whether a double lies halfway between two floats, where narrowing it may round the other way
// than narrowing the decimal it was rounded from.
inline bool FloatHalfway(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return (bits & ((std::uint64_t{1} << 29) - 1)) == (std::uint64_t{1} << 28);
}

// The shortest digits by double arithmetic alone, where that is exact: each count's nearest
// decimal is an integer of at most 15 digits times an exact power of ten, so it converts back in
// one correct rounding. False when it cannot tell (a scaled value too near a rounding tie, a
// power beyond the exact ones, too many digits): the C library then decides. The C library's
// conversions work in long double, which WebAssembly emulates, at some microseconds a number.
template <typename T>
bool FastShortestDigits(T value, std::string& digits, int& exponent) {
  const double d = static_cast<double>(value);
  constexpr int kMostDigits = sizeof(T) == sizeof(float) ? 9 : 15;
  const int k = static_cast<int>(std::floor(std::log10(d)));
  for (int n = 1; n <= kMostDigits; ++n) {
    const int p = n - 1 - k;
    if (p > 22 || p < -22) return false;
    const double s = p >= 0 ? d * ExactPow10(p) : d / ExactPow10(-p);
    const double whole = std::floor(s);
    // Whether units times 10^-p reads back to the value: 1 yes, 0 no, -1 cannot tell.
    const auto readsBack = [&](double units) {
      if (units < ExactPow10(n - 1) || units > ExactPow10(n)) return -1;
      const double back = p >= 0 ? units / ExactPow10(p) : units * ExactPow10(-p);
      if constexpr (sizeof(T) == sizeof(float)) {
        if (FloatHalfway(back)) return -1;
        return static_cast<float>(back) == value ? 1 : 0;
      } else {
        return back == d ? 1 : 0;
      }
    };
    // Near a tie (a value of one more digit ending in 5, as the index of a log often is) either
    // neighbour may be the nearest: when neither reads back, no decimal of n digits does;
    // otherwise the C library settles the tie.
    if (std::fabs(s - whole - 0.5) <= s * 0x1p-50) {
      if (readsBack(whole) != 0 || readsBack(whole + 1) != 0) return false;
      continue;
    }
    double units = s - whole < 0.5 ? whole : whole + 1;
    const int back = readsBack(units);
    if (back < 0) return false;
    if (back == 0) continue;
    exponent = k;
    if (units == ExactPow10(n)) {  // 9.99... rounded up to 10
      units = ExactPow10(n - 1);
      ++exponent;
    }
    digits = std::to_string(static_cast<std::uint64_t>(units));
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return true;
  }
  return false;
}

// The shortest decimal that reads back to value (finite, not zero): its significant digits
// (no trailing zero) and the power of ten of the first. More digits read back whenever fewer do
// (each count's decimal is the nearest of that length), so the count is found by bisection.
template <typename T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
  if (FastShortestDigits(value, digits, exponent)) return;
  int low = 1;
  int high = sizeof(T) == sizeof(float) ? 9 : 17;  // always enough
  char text[48];
  while (low < high) {
    const int n = (low + high) / 2;
    std::snprintf(text, sizeof text, "%.*e", n - 1, static_cast<double>(value));
    if (ReadsBack(text, value)) {
      high = n;
    } else {
      low = n + 1;
    }
  }
  std::snprintf(text, sizeof text, "%.*e", low - 1, static_cast<double>(value));
  digits.clear();
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

inline std::string Scientific(const std::string& digits, int exponent) {
  std::string s(1, digits[0]);
  if (digits.size() > 1) s += '.' + digits.substr(1);
  // "e", the sign, and at least two digits, as printf's %e writes the power.
  const int power = std::abs(exponent);
  s += exponent < 0 ? "e-" : "e+";
  if (power < 10) s += '0';
  return s + std::to_string(power);
}

inline std::string Fixed(const std::string& digits, int exponent) {
  const int n = static_cast<int>(digits.size());
  if (exponent >= n - 1)
    return digits + std::string(static_cast<std::size_t>(exponent - n + 1), '0');
  if (exponent >= 0) return digits.substr(0, exponent + 1) + '.' + digits.substr(exponent + 1);
  return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
}

template <typename T>
to_chars_result Shortest(char* first, char* last, T value, bool scientificOnly) {
  std::string text = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return Copy(first, last, "nan", 3);
  if (std::isinf(value))
    text += "inf";
  else if (value == 0)
    text += scientificOnly ? "0e+00" : "0";
  else {
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    // The scientific form's length, "d.ddde+XX", without writing it unless it is the one.
    const int power = std::abs(exponent);
    const std::size_t sciSize =
        digits.size() + (digits.size() > 1 ? 1 : 0) + 2 + (power < 100 ? 2 : 3);
    if (scientificOnly) {
      text += Scientific(digits, exponent);
      return Copy(first, last, text.data(), text.size());
    }
    // A fixed form with zeros past the shortest digits gives the value's exact integer digits,
    // as the standard conversion does: as long, and the value itself.
    std::string fixed = Fixed(digits, exponent);
    if (exponent >= static_cast<int>(digits.size()) && std::fabs(value) < 0x1p53) {
      fixed = std::to_string(static_cast<std::uint64_t>(std::fabs(value)));
    } else if (exponent >= static_cast<int>(digits.size())) {
      char whole[320];
      std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
      fixed = whole;
    }
    // The shorter form, the fixed one on a tie.
    text += sciSize < fixed.size() ? Scientific(digits, exponent) : fixed;
  }
  return Copy(first, last, text.data(), text.size());
}

// The standard parse of [first, last): no blank nor '+' before it, no hexadecimal form.
template <typename T>
from_chars_result Parse(const char* first, const char* last, T& value) {
  std::string text(first, last);
  const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() <= sign ||
      !(std::isdigit(static_cast<unsigned char>(text[sign])) || text[sign] == '.' ||
        std::isalpha(static_cast<unsigned char>(text[sign]))))
    return {first, std::errc::invalid_argument};
  if (text.compare(sign, 2, "0x") == 0 || text.compare(sign, 2, "0X") == 0) text.resize(sign + 1);
  char* end = nullptr;
  errno = 0;
  T v;
  if constexpr (sizeof(T) == sizeof(float)) {
    v = std::strtof(text.c_str(), &end);
  } else {
    v = std::strtod(text.c_str(), &end);
  }
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  const bool finiteText = std::isalpha(static_cast<unsigned char>(text[sign])) == 0;
  if (finiteText && (std::isinf(v) || (v == 0 && errno == ERANGE)))
    return {ptr, std::errc::result_out_of_range};
  value = v;
  return {ptr, std::errc()};
}

}  // namespace detail

inline to_chars_result to_chars(char* first, char* last, double value) {
  return detail::Shortest(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return detail::Shortest(first, last, value, false);
}

// Shortest in scientific form, or printf's %.*f, %.*e, %.*g with a precision.
template <typename T>
to_chars_result to_chars(char* first, char* last, T value, chars_format format) {
  if (format == chars_format::scientific) return detail::Shortest(first, last, value, true);
  return to_chars(first, last, value);
}

namespace detail {

inline int Print(char* text, std::size_t size, chars_format format, int precision, double value) {
  switch (format) {
    case chars_format::fixed:
      return std::snprintf(text, size, "%.*f", precision, value);
    case chars_format::scientific:
      return std::snprintf(text, size, "%.*e", precision, value);
    default:
      return std::snprintf(text, size, "%.*g", precision, value);
  }
}

}  // namespace detail

template <typename T>
to_chars_result to_chars(char* first, char* last, T value, chars_format format, int precision) {
  const double v = static_cast<double>(value);
  const int n = detail::Print(nullptr, 0, format, precision, v);
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  detail::Print(&text[0], text.size(), format, precision, v);
  return detail::Copy(first, last, text.data(), static_cast<std::size_t>(n));
}

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return detail::Parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return detail::Parse(first, last, value);
}

}  // namespace web_chars

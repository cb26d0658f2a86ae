#include "util/NumericText.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/NumConv.h"
#include "util/DecimalScan.h"

namespace numeric_detail {

// The standard conversion of an already validated decimal (sign, digits, at most one point)
// from start to end. from_chars rather than atof: the same value, but independent of the locale's
// decimal point.
double StandardConversion(const char* start, const char* end) {
  const char* p = start;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  double v = 0.0;
  // Only integer parts of ten or more digits come here, so the one possible range error is an
  // overflow; it gives the infinity that the C library's conversion gives.
  if (numconv::from_chars(p, end, v).ec == std::errc::result_out_of_range) v = HUGE_VAL;
  return negative ? -v : v;
}

namespace {

// A plain decimal the standard conversion refused as out of range: an infinity when it has a
// nonzero digit before its point, else (only zeros there) a zero.
double OutOfRange(const char* start, const char* end) {
  for (const char* p = start; p != end && *p != '.'; ++p) {
    if (*p != '0') return HUGE_VAL;
  }
  return 0.0;
}

}  // namespace

double NearestDouble(const char* start, const char* end) {
  double v = 0.0;
  if (numconv::from_chars(start, end, v).ec == std::errc::result_out_of_range)
    v = OutOfRange(start, end);
  return v;
}

double NarrowingExactly(const char* start, const char* end, double d) {
  // The float nearest the decimal itself, in one rounding.
  float f = 0.0f;
  if (numconv::from_chars(start, end, f).ec == std::errc::result_out_of_range)
    f = std::fabs(d) < 1.0 ? 0.0f : HUGE_VALF;
  // d narrows to the other float only when it is the halfway point between the two and the
  // decimal is not: one step toward f puts it on f's side.
  if (NarrowToFloat(d) != f) d = std::nextafter(d, static_cast<double>(f));
  return d;
}

}  // namespace numeric_detail

namespace {

using numeric_detail::DigitOf;

constexpr double kEps = 1.1920928955078125e-07;  // 2^-23

// Truncation toward zero that saturates instead of overflowing; NaN gives INT_MIN.
int SaturatingTruncate(double x) {
  if (!(x > -2147483649.0)) return INT_MIN;
  if (!(x < 2147483648.0)) return INT_MAX;
  return static_cast<int>(x);
}

}  // namespace

float NarrowToFloat(double d) {
  constexpr double kOverflow = 0x1.ffffffp+127;  // 2^128 - 2^103
  const double magnitude = std::fabs(d);
  if (magnitude >= kOverflow) return d > 0 ? HUGE_VALF : -HUGE_VALF;
  if (magnitude > static_cast<double>(FLT_MAX)) return d > 0 ? FLT_MAX : -FLT_MAX;
  return static_cast<float>(d);
}

namespace {

template <bool Exact>
int ParsePlain(double& value, const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '\0') return 0;
  double v = 0;
  if (*(Exact ? ScanDecimalExact(v, p) : ScanDecimal(v, p)) != '\0') return 0;
  value = v;
  return 1;
}

template <bool Exact>
int ParseWithExponent(double& value, const char* text) {
  if (ParsePlain<Exact>(value, text)) return 1;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  const char* const number = p;
  int digits = 0;
  for (; DigitOf(*p) <= 9; ++p) ++digits;
  if (*p == '.') {
    for (++p; DigitOf(*p) <= 9; ++p) ++digits;
  }
  if (digits == 0 || (*p != 'e' && *p != 'E')) return 0;
  ++p;
  if (*p == '+' || *p == '-') ++p;
  if (DigitOf(*p) > 9) return 0;
  while (DigitOf(*p) <= 9) ++p;
  if (*p != '\0') return 0;
  double v = 0.0;
  const std::from_chars_result r = numconv::from_chars(number, p, v);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond the double range an infinity, below it a zero, as the C library gives them.
    const char* e = number;
    while (*e != 'e' && *e != 'E') ++e;
    v = e[1] == '-' ? 0.0 : HUGE_VAL;
  } else if (r.ec != std::errc() || r.ptr != p) {
    return 0;
  } else if (Exact && numeric_detail::MayRoundTwice(v)) {
    v = numeric_detail::NarrowingExactly(number, p, v);
  }
  value = negative && v != 0.0 ? -v : v;
  return 2;
}

}  // namespace

int ParseDouble(double& value, const char* text) { return ParsePlain<false>(value, text); }
int ParseDoubleExact(double& value, const char* text) { return ParsePlain<true>(value, text); }

int ParseDoubleWithExponent(double& value, const char* text) {
  return ParseWithExponent<false>(value, text);
}
int ParseDoubleWithExponentExact(double& value, const char* text) {
  return ParseWithExponent<true>(value, text);
}

int ParseFloat(float& value, const char* text) {
  double d = 0.0;
  if (!ParseDouble(d, text)) return 0;
  value = NarrowToFloat(d);
  return 1;
}

int RoundFloat(float x) {
  const float sum = x < 0.0f ? x - 0.5f : x + 0.5f;
  return SaturatingTruncate(static_cast<double>(sum));
}

int CountSamples(float start, float stop, float step) {
  const double q =
      (static_cast<double>(stop) - static_cast<double>(start)) / static_cast<double>(step);
  const float quotient = NarrowToFloat(q);
  const int rounded = RoundFloat(quotient);
  // The count is RoundFloat + 1 clamped to the int range: a quotient at or above 2^31 has
  // saturated RoundFloat already, one below -2^31 (or NaN) must not come out as INT_MIN + 1.
  if (rounded == INT_MAX) return INT_MAX;
  if (!(quotient >= -2147483648.0f)) return INT_MIN;
  return rounded + 1;
}

int RoundDouble(double x) {
  if (x < -kEps) {
    x -= 0.5;
  } else if (x > kEps) {
    x += 0.5;
  }
  return SaturatingTruncate(x);
}

int IsWithinTolerance(float reference, float value) {
  const double r = std::fabs(static_cast<double>(reference));
  double tolerance;
  if (r > static_cast<double>(9.9f)) {
    const double t = std::log10(r) - 4.0;
    const double n = t < 0.0 ? std::ceil(t) : std::floor(t);
    tolerance = std::pow(10.0, n);
  } else {
    tolerance = reference >= 0.0f ? static_cast<double>(0.001f) : static_cast<double>(0.0001f);
  }
  return std::fabs(static_cast<double>(value)) <= tolerance ? 1 : 0;
}

int FloatEquals(float a, float b) { return DoubleEquals(a, b); }
int FloatDiffers(float a, float b) { return DoubleDiffers(a, b); }

int DoubleEquals(double a, double b) { return b - kEps < a && a < b + kEps ? 1 : 0; }
int DoubleDiffers(double a, double b) { return a < b - kEps || a > b + kEps ? 1 : 0; }

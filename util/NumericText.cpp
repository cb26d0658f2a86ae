#include "util/NumericText.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Exact powers of ten: every one up to 1e22 is representable in a double.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The standard conversion of an already validated decimal (sign, digits, at most one point).
double StandardConversion(const char* start) {
  const char* p = start;
  if (*p == '+') ++p;
  double v = 0.0;
  std::from_chars(p, p + std::strlen(p), v);  // out of range leaves v at 0; cannot happen here
  return v;
}

// Truncation toward zero that saturates instead of overflowing; NaN gives INT_MIN.
int SaturatingTruncate(double x) {
  if (!(x > -2147483649.0)) return INT_MIN;
  if (!(x < 2147483648.0)) return INT_MAX;
  return static_cast<int>(x);
}

constexpr double kEps = 1.1920928955078125e-07;  // 2^-23

}  // namespace

int ParseDouble(double& value, const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  const char* const start = p;
  if (*p == '\0') return 0;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  } else if (*p == '+') {
    ++p;
  }
  std::int32_t acc = 0;
  bool full = false;
  bool point = false;
  bool droppedBeforePoint = false;
  bool dropped = false;
  int fraction = 0;
  for (; *p; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
    if (digit <= 9) {
      if (!full) {
        if (point) ++fraction;
        acc = acc * 10 + static_cast<std::int32_t>(digit);
        if (acc > 99999999) full = true;
      } else {
        dropped = true;
        if (!point) droppedBeforePoint = true;
      }
    } else if (*p == '.') {
      if (point) return 0;
      point = true;
    } else {
      return 0;
    }
  }
  if (negative) acc = -acc;
  if (point ? droppedBeforePoint : dropped) {
    value = StandardConversion(start);
  } else if (fraction == 0) {
    value = static_cast<double>(acc);
  } else if (fraction < static_cast<int>(sizeof kPow10 / sizeof kPow10[0])) {
    value = static_cast<double>(acc) / kPow10[fraction];
  } else {
    value = static_cast<double>(acc) / std::pow(10.0, fraction);
  }
  return 1;
}

int ParseFloat(float& value, const char* text) {
  double d = 0.0;
  if (!ParseDouble(d, text)) return 0;
  // A decimal of nine significant digits, or one through the standard conversion, may still
  // exceed the float range: it becomes an infinity rather than an undefined conversion.
  if (d > static_cast<double>(FLT_MAX) || d < -static_cast<double>(FLT_MAX)) {
    value = d > 0 ? HUGE_VALF : -HUGE_VALF;
  } else {
    value = static_cast<float>(d);
  }
  return 1;
}

int RoundFloat(float x) {
  const float sum = x < 0.0f ? x - 0.5f : x + 0.5f;
  return SaturatingTruncate(static_cast<double>(sum));
}

int CountSamples(float start, float stop, float step) {
  const double q = (static_cast<double>(stop) - static_cast<double>(start)) / static_cast<double>(step);
  float quotient;
  if (q > static_cast<double>(FLT_MAX)) quotient = HUGE_VALF;
  else if (q < -static_cast<double>(FLT_MAX)) quotient = -HUGE_VALF;
  else quotient = static_cast<float>(q);  // NaN stays NaN
  const int rounded = RoundFloat(quotient);
  if (std::isnan(quotient)) return INT_MIN;
  return rounded == INT_MAX ? INT_MAX : rounded + 1;
}

int RoundDouble(double x) {
  if (x < -kEps) x -= 0.5;
  else if (x > kEps) x += 0.5;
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

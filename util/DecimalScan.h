// ScanDecimal: the plain-decimal scan that ParseDouble and the LAS reader's data path share, inline
// so that a per-value loop pays no call for it. See ParseDouble (util/NumericText.h) for the rules.
#pragma once

#include <cmath>
#include <cstddef>

namespace numeric_detail {

// Exact powers of ten: every one up to 1e22 is representable in a double.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::ptrdiff_t kExactPowers = sizeof kPow10 / sizeof kPow10[0];

// The accumulator holds nine digits: once above this it takes no more.
constexpr unsigned kAccumulatorFull = 99999999u;

// Digit value of a character, or a value above 9 for any other character.
inline unsigned DigitOf(char ch) {
  return static_cast<unsigned>(static_cast<unsigned char>(ch)) - static_cast<unsigned>('0');
}

// The standard conversion of an already validated decimal (sign, digits, at most one point)
// from start to end: integer parts too long for the accumulator.
double StandardConversion(const char* start, const char* end);

}  // namespace numeric_detail

// The number ParseDouble gives for the text from p up to the first byte that cannot continue a
// plain decimal, which is returned; the value is set whatever that byte is, so the caller decides
// whether the text there ends the token (p itself when nothing at p can start one: the value is
// then 0). p is not a blank; the bytes are read up to that first byte, which must exist.
inline const char* ScanDecimal(double& value, const char* p) {
  using namespace numeric_detail;
  const char* const start = p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;

  // Digits are taken while the accumulator is not full; later ones are dropped. An integer part
  // that drops digits cannot be scaled exactly and goes to the standard conversion.
  unsigned acc = 0;
  bool droppedBeforePoint = false;
  for (unsigned digit; (digit = DigitOf(*p)) <= 9; ++p) {
    if (acc > kAccumulatorFull) {
      droppedBeforePoint = true;
    } else {
      acc = acc * 10 + digit;
    }
  }
  std::ptrdiff_t fraction = 0;
  if (*p == '.') {
    const char* const fractionStart = ++p;
    for (unsigned digit; acc <= kAccumulatorFull && (digit = DigitOf(*p)) <= 9; ++p)
      acc = acc * 10 + digit;
    fraction = p - fractionStart;
    while (DigitOf(*p) <= 9) ++p;  // cut off, not rounded
  }

  if (droppedBeforePoint) {
    value = StandardConversion(start, p);
    return p;
  }
  // Negated as an integer, so that -0 reads as a positive zero.
  const int signedAcc = negative ? -static_cast<int>(acc) : static_cast<int>(acc);
  if (fraction == 0) {
    value = static_cast<double>(signedAcc);
  } else if (fraction < kExactPowers) {
    value = static_cast<double>(signedAcc) / kPow10[fraction];
  } else {
    value = static_cast<double>(signedAcc) / std::pow(10.0, static_cast<double>(fraction));
  }
  return p;
}

// ScanDecimal: the plain-decimal scan that ParseDouble and the LAS reader's data path share, inline
// so that a per-value loop pays no call for it. See ParseDouble (util/NumericText.h) for the rules.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// The all-digits accumulator: below this it takes one more digit without overflow (19 digits).
constexpr std::uint64_t kWideAccumulatorFull = (UINT64_MAX - 9) / 10;
// Integers up to 2^53 convert to a double exactly.
constexpr std::uint64_t kExactInteger = std::uint64_t{1} << 53;

// Whether narrowing the double d, the decimal's nearest, may give another float than the
// decimal's nearest: d lies halfway between two floats (the decimal may lie on either side of
// it, or on it), or d is below the smallest normal float, where fewer bits are kept. Zero and
// every other double narrow correctly.
inline bool MayRoundTwice(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  constexpr std::uint64_t kDroppedBits = (std::uint64_t{1} << 29) - 1;  // 52 - 23 mantissa bits
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 28;
  constexpr std::uint64_t kSmallestNormalFloat = std::uint64_t{1023 - 126} << 52;
  const std::uint64_t magnitude = bits & ~(std::uint64_t{1} << 63);
  return (bits & kDroppedBits) == kHalf || (magnitude < kSmallestNormalFloat && magnitude != 0);
}

// The nearest double to an unsigned decimal of digits and at most one point, from start to end:
// an infinity beyond the double range, a zero below it.
double NearestDouble(const char* start, const char* end);

// For an unsigned decimal from start to end (digits with at most one point, and an exponent when
// the caller accepts one) whose nearest double is d: a double within one unit in the last place of
// d that narrows to the float nearest the decimal (an infinity beyond the float range, a zero
// below it). Out of line: only values that MayRoundTwice come here.
double NarrowingExactly(const char* start, const char* end, double d);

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

// ScanDecimal with every digit counted: the same texts, scanned to the same byte, but the value is
// the decimal's nearest double, moved by one unit in its last place where that is needed for it to
// narrow to the float nearest the decimal (correctly rounded once, not twice through the double).
// A sign or point with no digit reads as 0, and -0 as a positive zero, as in ScanDecimal (a
// negative decimal too small for a float, as there, as a negative zero).
inline const char* ScanDecimalExact(double& value, const char* p) {
  using namespace numeric_detail;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  const char* const digits = p;

  // Exact while no digit is dropped: up to 19 significant digits (leading zeros take no room).
  std::uint64_t acc = 0;
  bool dropped = false;
  for (unsigned digit; (digit = DigitOf(*p)) <= 9; ++p) {
    if (acc > kWideAccumulatorFull) {
      dropped = true;
    } else {
      acc = acc * 10 + digit;
    }
  }
  std::ptrdiff_t fraction = 0;
  if (*p == '.') {
    const char* const fractionStart = ++p;
    for (unsigned digit; acc <= kWideAccumulatorFull && (digit = DigitOf(*p)) <= 9; ++p)
      acc = acc * 10 + digit;
    fraction = p - fractionStart;
    for (; DigitOf(*p) <= 9; ++p) dropped = true;
  }

  double d;
  if (!dropped && acc <= kExactInteger && fraction < kExactPowers) {
    // Both operands exact: one correctly rounded division. Signed, the conversion is one
    // instruction (acc is at most 2^53).
    d = static_cast<double>(static_cast<std::int64_t>(acc)) / kPow10[fraction];
  } else {
    d = NearestDouble(digits, p);
  }
  if (MayRoundTwice(d)) d = NarrowingExactly(digits, p, d);
  // Negated only when a digit is not zero, so that -0 reads as a positive zero.
  value = negative && acc != 0 ? -d : d;
  return p;
}

// Numeric text conversion: the strict decimal parser and the numbers-to-counts functions.
//
// ParseDouble accepts only plain signed decimals: optional leading blanks and tabs, at most one
// sign, digits with at most one point, nothing after. Exponents, commas, trailing blanks and
// second signs are refused (the data reader relies on that to ask about non-numbers). At most
// nine significant digits are kept, cut off, not rounded; integer parts longer than that go to
// the standard conversion (an integer part too long for a double gives an infinity). A sign or
// point with no digit reads as 0, and -0 as a positive zero. On refusal the output is left
// untouched. ParseFloat rounds the double to the nearest float; beyond the float range that is
// an infinity. Nothing here allocates, reports or throws.
//
// Out-of-range results: RoundFloat and RoundDouble saturate to INT_MIN or INT_MAX and give
// INT_MIN for not-a-number; CountSamples is RoundFloat of the quotient plus 1, clamped to the
// int range, and INT_MIN for not-a-number (a step of 0 gives INT_MAX or INT_MIN, a 0/0 range
// INT_MIN). Callers treat a count below 1 as unusable.
#pragma once

// A double narrowed to float, rounded to nearest, without the undefined out-of-range conversion:
// from half a unit in the last place beyond FLT_MAX (2^128 - 2^103) on the result is an infinity,
// below that FLT_MAX. NaN stays NaN.
float NarrowToFloat(double d);

int ParseDouble(double& value, const char* text);
int ParseFloat(float& value, const char* text);
// ParseDouble, and beyond it decimals with an exponent (1.5E+03, -2.1e-4, 7e2: a sign, digits
// with at most one point and at least one digit, then e or E, a sign and digits), converted
// exactly rounded. Returns 1 for a plain decimal (the value ParseDouble gives), 2 for one with an
// exponent, 0 otherwise, when the output is left untouched. Never consults the locale.
int ParseDoubleWithExponent(double& value, const char* text);
// ParseDouble and ParseDoubleWithExponent with every digit counted (the reading rule exactDigits):
// the same texts are numbers, with the same results, but the value is the decimal's nearest
// double, or one unit in its last place from it where that is needed to narrow (NarrowToFloat or
// a plain conversion) to the float nearest the decimal itself, rounded once. A sign or point with
// no digit reads as 0, and -0 as a positive zero.
int ParseDoubleExact(double& value, const char* text);
int ParseDoubleWithExponentExact(double& value, const char* text);

int RoundFloat(float x);
int CountSamples(float start, float stop, float step);
int RoundDouble(double x);

// |value| within a tolerance that grows with the magnitude of reference (one power of ten per
// decade above 1000; 0.001 or, for a negative reference, 0.0001 up to 9.9).
int IsWithinTolerance(float reference, float value);
// Strict comparisons within 2^-23, worked in double precision for both widths.
int FloatEquals(float a, float b);
int FloatDiffers(float a, float b);
int DoubleEquals(double a, double b);
int DoubleDiffers(double a, double b);

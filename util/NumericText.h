// Numeric text conversion: the strict decimal parser and the numbers-to-counts functions.
//
// ParseDouble accepts only plain signed decimals: optional leading blanks and tabs, at most one
// sign, digits with at most one point, nothing after. Exponents, commas, trailing blanks and
// second signs are refused (the data reader relies on that to ask about non-numbers). At most
// nine significant digits are kept, cut off, not rounded; integer parts longer than that go to
// the standard conversion. A sign or point with no digit reads as 0. On refusal the output is
// left untouched. Nothing here allocates, reports or throws.
//
// Out-of-range results: RoundFloat and RoundDouble saturate to INT_MIN or INT_MAX and give
// INT_MIN for not-a-number; CountSamples saturates the same way (a step of 0 gives INT_MAX or
// INT_MIN, a 0/0 range INT_MIN). Callers treat a count below 1 as unusable.
#pragma once

int ParseDouble(double& value, const char* text);
int ParseFloat(float& value, const char* text);

int RoundFloat(float x);
int CountSamples(float start, float stop, float step);
int RoundDouble(double x);

int IsWithinTolerance(float reference, float value);
int FloatEquals(float a, float b);
int FloatDiffers(float a, float b);
int DoubleEquals(double a, double b);
int DoubleDiffers(double a, double b);

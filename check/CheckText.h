// The text of the conformance check's findings and the reading of its tokens, shared by the 2.0
// and 3.0 rules. Internal.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "util/NumericText.h"
#include "util/StringUtils.h"

namespace lasload::check_text {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

inline std::string Trim(const std::string& text, std::size_t begin, std::size_t end) {
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

inline bool SameText(const std::string& a, const char* b) { return AsciiUpper(a) == b; }

// A number as messages show it: the shortest text that reads back the same.
inline std::string Show(double value) {
  char text[40];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

inline std::string Quote(const std::string& text) { return "'" + text + "'"; }

// Why a token is not a plain number: an exponent, or text.
inline std::string WhyNotPlain(const char* token) {
  double ignored;
  if (ParseDoubleWithExponent(ignored, token) == 2)
    return Quote(token) + " has an exponent: values are plain decimals";
  return Quote(token) + " is not a number: values are plain decimals";
}

// What a header number's text is, or why it is not one.
inline bool HeaderNumber(const std::string& text, double& value, std::string& why) {
  if (text.empty()) {
    why = "has no value";
    return false;
  }
  if (ParseDouble(value, text.c_str())) return true;
  why = "value " + WhyNotPlain(text.c_str());
  return false;
}

inline bool Near(double a, double b, double scale) {
  return std::fabs(a - b) <= 2.5e-8 * std::max({std::fabs(scale), std::fabs(a), 1e-300});
}

inline bool IsWhole(double quotient) {
  return std::fabs(quotient - std::round(quotient)) <= 1e-9 * std::max(1.0, std::fabs(quotient));
}

}  // namespace lasload::check_text

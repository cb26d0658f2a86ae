// Fuzz target: the strict decimal parser and the token splitter, each against a slow reference
// of its own that follows the format's rule step by step. The two must agree on every input.
//
// Input: byte 0 is the splitter's delimiter; byte 1 holds options: bit 0 splits a second time
// (the tokens must come twice), bit 1 gives the text with its length instead of as a C string,
// and the byte read as a signed number divided by 4 is the collapse value (1 collapses runs, any
// other value does not). The rest, up to its first NUL, is the text that both parse.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/CStringArray.h"
#include "util/NManyTokenSplitter.h"
#include "util/NumericText.h"

namespace {

// The nearest double to 10^n: exact up to 10^22.
double NearestPowerOfTen(long n) {
  char text[32];
  std::snprintf(text, sizeof text, "1e%ld", n);
  return std::strtod(text, nullptr);
}

// The parser's rule, one character at a time: a 32-bit signed accumulator that takes digits
// until it exceeds 99,999,999, a count of the fraction digits it took, and the library
// conversion when digits before the point (or of an integer) were dropped. The quotient uses the
// exact power of ten; beyond 10^22 there is none, so either the run-time library's pow or the
// nearest double is accepted there (both are returned; they are equal up to 10^22).
int ReferenceParseDouble(double& value, double& alternative, const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  const char* const start = p;
  if (*p == '\0') return 0;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  std::int32_t accumulator = 0;
  bool full = false;
  long dropped = 0;
  bool droppedBeforePoint = false;
  bool point = false;
  long fraction = 0;
  for (; *p; ++p) {
    const char c = *p;
    if (c >= '0' && c <= '9') {
      if (!full) {
        if (point) ++fraction;
        accumulator = accumulator * 10 + (c - '0');
        if (accumulator > 99999999) full = true;
      } else {
        ++dropped;
        if (!point) droppedBeforePoint = true;
      }
    } else if (c == '.') {
      if (point) return 0;
      point = true;
    } else {
      return 0;
    }
  }
  if (negative) accumulator = -accumulator;
  if ((!point && dropped > 0) || droppedBeforePoint) {
    value = alternative = std::strtod(start, nullptr);  // the C locale's atof
  } else if (!point || fraction == 0) {
    value = alternative = static_cast<double>(accumulator);
  } else {
    value = static_cast<double>(accumulator) / NearestPowerOfTen(fraction);
    alternative = static_cast<double>(accumulator) / std::pow(10.0, static_cast<double>(fraction));
  }
  return 1;
}

bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void CheckParse(const char* text) {
  double reference = 0.0;
  double alternative = 0.0;
  const int expected = ReferenceParseDouble(reference, alternative, text);
  double value = 12345.0;  // must stay untouched on refusal
  const int result = ParseDouble(value, text);
  FUZZ_CHECK(result == expected, "ParseDouble and the reference disagree on number or not");
  if (!result) {
    FUZZ_CHECK(SameDouble(value, 12345.0), "ParseDouble changed its output on refusal");
  } else if (!SameDouble(value, reference) && !SameDouble(value, alternative)) {
    std::fprintf(stderr, "text '%s': ParseDouble %.17g, reference %.17g (or %.17g)\n", text, value,
                 reference, alternative);
    fuzz::Fail("ParseDouble and the reference disagree on the value");
  }

  float narrow = 54321.0f;
  const int floatResult = ParseFloat(narrow, text);
  FUZZ_CHECK(floatResult == result, "ParseFloat and ParseDouble disagree on number or not");
  if (!floatResult) {
    FUZZ_CHECK(narrow == 54321.0f, "ParseFloat changed its output on refusal");
  } else if (std::isinf(narrow)) {
    // Rounded to nearest, a double overflows a float from half a unit beyond FLT_MAX on.
    FUZZ_CHECK(std::fabs(value) >= 0x1.ffffffp+127 && std::signbit(narrow) == std::signbit(value),
               "ParseFloat gave an infinity for a value inside the float range");
  } else {
    // The nearest float: no float lies nearer to the double than the one returned.
    const double error = std::fabs(static_cast<double>(narrow) - value);
    const float toward = std::nextafter(narrow, value > narrow ? HUGE_VALF : -HUGE_VALF);
    FUZZ_CHECK(
        std::isinf(toward) ||
            error <= std::fabs(static_cast<double>(toward) - static_cast<double>(narrow)) / 2,
        "ParseFloat did not round to the nearest float");
  }
}

// The splitter's rule over a std::string: blank stands for blank and tab; with collapse exactly
// 1 runs of delimiters and the ends give no token; otherwise every delimiter ends a field and a
// delimiter at the very end opens none.
std::vector<std::string> ReferenceSplit(const std::string& text, char delimiter, int collapse) {
  const auto isDelimiter = [delimiter](char c) {
    return delimiter == ' ' ? c == ' ' || c == '\t' : c == delimiter;
  };
  std::vector<std::string> tokens;
  const std::size_t length = text.size();
  std::size_t p = 0;
  while (p < length) {
    if (collapse == 1) {
      while (p < length && isDelimiter(text[p])) ++p;
      if (p == length) break;
    }
    const std::size_t begin = p;
    while (p < length && !isDelimiter(text[p])) ++p;
    tokens.push_back(text.substr(begin, p - begin));
    ++p;
  }
  return tokens;
}

void CheckSplit(const std::string& text, char delimiter, int collapse, bool twice,
                bool withLength) {
  std::vector<std::string> expected = ReferenceSplit(text, delimiter, collapse);
  NManyTokenSplitter splitter;
  if (withLength) {
    splitter.SetText(text.c_str(), text.size());
  } else {
    splitter.SetText(text.c_str());
  }
  splitter.SetDelimiter(delimiter, collapse);
  FUZZ_CHECK(splitter.Split() == 1, "Split did not return 1");
  if (twice) {
    FUZZ_CHECK(splitter.Split() == 1, "Split did not return 1");
    const std::size_t once = expected.size();
    for (std::size_t i = 0; i < once; ++i) expected.push_back(expected[i]);
  }
  FUZZ_CHECK(splitter.GetCount() == static_cast<int>(expected.size()),
             "the splitter and the reference disagree on the token count");
  const int count = splitter.GetCount();
  for (int i = 0; i < count; ++i) {
    const std::string& want = expected[static_cast<std::size_t>(i)];
    FUZZ_CHECK(splitter.GetToken(i).str() == want, "GetToken differs from the reference");
    FUZZ_CHECK(std::strcmp(splitter.GetTokenText(i), want.c_str()) == 0,
               "GetTokenText differs from the reference");
    FUZZ_CHECK(splitter.GetTokenLength(i) == static_cast<int>(want.size()),
               "GetTokenLength differs from the reference");
  }
  // The cursor restarts for an earlier token and stays for the same one.
  if (count > 1) {
    FUZZ_CHECK(splitter.GetToken(0).str() == expected[0], "GetToken after a restart");
    FUZZ_CHECK(splitter.GetToken(count - 1).str() == expected.back(), "GetToken forward");
    FUZZ_CHECK(splitter.GetToken(count - 1).str() == expected.back(), "GetToken again");
  }
  FUZZ_CHECK(splitter.GetToken(count).IsEmpty() && splitter.GetToken(-1).IsEmpty(),
             "a token outside the range is not empty");

  if (!twice) {
    CStringArray array;
    array.Add("left over");
    SplitToArray(array, text.c_str(), delimiter, collapse);
    FUZZ_CHECK(array.GetSize() == static_cast<int>(expected.size()),
               "SplitToArray and the reference disagree on the token count");
    for (int i = 0; i < array.GetSize(); ++i) {
      FUZZ_CHECK(array[i].str() == expected[static_cast<std::size_t>(i)],
                 "SplitToArray differs from the reference");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const char delimiter = static_cast<char>(data[0]);
  const std::uint8_t options = data[1];
  const int collapse = static_cast<signed char>(options) / 4;
  const char* begin = reinterpret_cast<const char*>(data + 2);
  const std::string text(begin, strnlen(begin, size - 2));
  CheckParse(text.c_str());
  // A NUL delimiter cannot occur in a C string: it would split nothing.
  if (delimiter != '\0') CheckSplit(text, delimiter, collapse, options & 1u, options & 2u);
  return 0;
}

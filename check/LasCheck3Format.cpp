// The {format} of a LAS 3.0 line and the values written in it: floating point, integer,
// exponential, string, date and time, degrees.
#include <cctype>
#include <string>

#include "check/CheckText.h"
#include "check/LasCheck3.h"
#include "util/NumericText.h"

namespace lasload {

using namespace check_text;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Tests the range from up to but not including to. An empty range is false, which is what rejects
// "F5." and a lone sign.
bool AllDigits(const std::string& text, std::size_t from, std::size_t to) {
  if (from >= to) return false;
  for (std::size_t i = from; i < to; ++i) {
    if (!IsDigit(text[i])) return false;
  }
  return true;
}

// A date/time pattern's fields: runs of D, M, Y (the date) and h, m, s (the time).
bool ValidDateTime(const std::string& p) {
  bool any = false, spaced = false;
  for (std::size_t i = 0; i < p.size();) {
    const char c = p[i];
    std::size_t run = i;
    while (run < p.size() && p[run] == c) ++run;
    const std::size_t n = run - i;
    if (c == 'D' || c == 'M') {
      if (n > (c == 'D' ? 2u : 4u)) return false;
    } else if (c == 'Y') {
      if (n != 4) return false;
    } else if (c == 'h' || c == 'm' || c == 's') {
      if (n != 2) return false;
    } else if (c == '/' || c == '-' || c == ':') {
      if (n != 1) return false;
    } else if (c == ' ') {
      // One space, between the date and the time.
      if (n != 1 || spaced || !any) return false;
      spaced = true;
    } else {
      return false;
    }
    // Set by a field letter only, so an empty pattern or one of separators alone is refused, and a
    // space cannot come first.
    any = any || std::isalpha(static_cast<unsigned char>(c));
    i = run;
  }
  return any;
}

// Walks the pattern and the value side by side, with v the place reached in the value. It compares
// the shape and not the calendar: 45/13/2001 has the shape DD/MM/YYYY. The pattern must have
// passed ValidDateTime.
bool MatchDateTime(const std::string& value, const std::string& p) {
  std::size_t v = 0;
  for (std::size_t i = 0; i < p.size();) {
    const char c = p[i];
    std::size_t run = i;
    while (run < p.size() && p[run] == c) ++run;
    const std::size_t n = run - i;
    // Moved on here because the branches below leave by continue.
    i = run;
    if (c == ' ') {
      // One space in the pattern stands for one or more in the value.
      if (v >= value.size() || value[v] != ' ') return false;
      while (v < value.size() && value[v] == ' ') ++v;
      continue;
    }
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      if (v >= value.size() || value[v] != c) return false;
      ++v;
      continue;
    }
    // M and MM are digits; MMM and MMMM are a month in letters.
    const bool words = c == 'M' && n >= 3;
    std::size_t end = v;
    while (end < value.size() &&
           (words ? std::isalpha(static_cast<unsigned char>(value[end])) : IsDigit(value[end])))
      ++end;
    const std::size_t got = end - v;
    // MMM takes exactly three letters and MMMM three or more, so that May fits. A single D or M
    // takes one or two digits, any other field exactly its length: 5/12/2001 fits D/M/YYYY but not
    // DD/MM/YYYY.
    if (words ? (n == 3 ? got != 3 : got < 3) : (n == 1 ? (got < 1 || got > 2) : got != n))
      return false;
    v = end;
  }
  return v == value.size();
}

// A number with an exponent in the shape of the pattern (0.00E+00: two decimals, a signed
// exponent of two digits); a pattern of "" takes any exponent.
bool MatchExponent(const std::string& value, const std::string& pattern) {
  double ignored;
  // This comes before shape, which counts from the position of the E and needs one in the text.
  if (ParseDoubleWithExponent(ignored, value.c_str()) != 2) return false;
  if (pattern.empty()) return true;
  // For 0.00E+00 the dot is at 1 and the E at 4, giving 4 - 1 - 1 = 2 decimals, and two digits
  // remain after the sign. The sign is passed over, not compared, so 1.25E03 fits as well as
  // 1.25E+03, but 1.2E+03 does not.
  const auto shape = [](const std::string& text, std::size_t& decimals, std::size_t& digits) {
    const std::size_t e = text.find_first_of("Ee");
    const std::size_t dot = text.find('.');
    decimals = dot == std::string::npos || dot > e ? 0 : e - dot - 1;
    std::size_t from = e + 1;
    if (from < text.size() && (text[from] == '+' || text[from] == '-')) ++from;
    digits = text.size() - from;
  };
  std::size_t wantDecimals, wantDigits, decimals, digits;
  shape(pattern, wantDecimals, wantDigits);
  shape(value, decimals, digits);
  return decimals == wantDecimals && digits == wantDigits;
}

}  // namespace

// Fills format as it reads, so after a false return its fields are not to be used. why is
// meaningful only then, as it is also written on the way to some true results.
bool ParseLas3Format(const std::string& text, Las3Format& format, std::string& why) {
  format = Las3Format{};
  format.explicitly = true;
  // What follows a ; is the array's spacing: its text is free.
  std::string body = text.substr(0, text.find(';'));
  if (!body.empty() && body[0] == 'A') {
    format.array = true;
    body.erase(0, 1);
    if (body.empty()) return true;  // an array of floating point values
  }
  // Set ahead of the tests so that each plain return false below already has its message; the
  // length rule of F replaces it.
  why = Quote("{" + text + "}") + " is not a format: F, I, S, E, a date or time, after an A";
  const char type = body.empty() ? 0 : body[0];
  if (type == 'F') {
    if (body.size() == 1) return true;
    const std::size_t dot = body.find('.');
    if (dot == std::string::npos || !AllDigits(body, 1, dot) ||
        !AllDigits(body, dot + 1, body.size()))
      return false;
    // F10.4 gives x = 10 and y = 4, and 10 is at least 6, so it stands. F5.4 fails, as 5 is less
    // than 6: beside the decimals there must be room for the dot and a digit before it.
    const int x = std::stoi(body.substr(1, dot - 1)), y = std::stoi(body.substr(dot + 1));
    if (x < y + 2) {
      why = Quote("{" + text + "}") + ": the length is at least the decimals plus 2";
      return false;
    }
    format.decimals = y;
    return true;
  }
  if (type == 'I' || type == 'S') {
    format.type = type == 'I' ? Las3Format::Type::Integer : Las3Format::Type::String;
    // A length such as the 5 of I5 must be digits, but it is not kept: values are not measured
    // against it.
    return body.size() == 1 || AllDigits(body, 1, body.size());
  }
  if (type == 'E') {
    format.type = Las3Format::Type::Exponential;
    // What follows the E is a sample number: E0.00E+00 leaves 0.00E+00, which must itself read as
    // a number with an exponent.
    format.pattern = body.substr(1);
    if (format.pattern.empty()) return true;
    double ignored;
    return ParseDoubleWithExponent(ignored, format.pattern.c_str()) == 2;
  }
  // The byte B0 is the degree sign in Latin-1 and also the second byte of its UTF-8 form, so both
  // are recognised. It must be tested before the date, which takes whatever is left.
  if (body.find('\xB0') != std::string::npos) {
    format.type = Las3Format::Type::Degrees;
    return true;
  }
  format.type = Las3Format::Type::DateTime;
  format.pattern = body;
  return ValidDateTime(body);
}

// Sets why only when it returns false. An empty value fits each format, since a missing value is
// no matter of form.
bool Las3ValueMatches(const std::string& value, const Las3Format& format, std::string& why) {
  if (value.empty()) return true;
  double number = 0;
  switch (format.type) {
    case Las3Format::Type::Float:
      if (ParseDouble(number, value.c_str())) return true;
      why = WhyNotPlain(value.c_str()) + " (floating point)";
      return false;
    case Las3Format::Type::Integer: {
      // One leading sign is passed over. A sign alone leaves no digits and fails, and so does
      // 12.0.
      const std::size_t from = value[0] == '-' || value[0] == '+' ? 1 : 0;
      if (AllDigits(value, from, value.size())) return true;
      why = Quote(value) + " is not an integer";
      return false;
    }
    case Las3Format::Type::Exponential:
      if (MatchExponent(value, format.pattern)) return true;
      why = Quote(value) + " is not in the exponential format" +
            (format.pattern.empty() ? std::string() : " " + format.pattern);
      return false;
    case Las3Format::Type::DateTime:
      if (MatchDateTime(value, format.pattern)) return true;
      why = Quote(value) + " is not a date or time of the form " + format.pattern;
      return false;
    // Strings and degrees have no form to compare.
    default:
      return true;
  }
}

}  // namespace lasload

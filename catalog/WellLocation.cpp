#include "catalog/WellLocation.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace lasload_catalog {

namespace {

bool Digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The hemisphere letter a word is, if it is one: N, S, E, W or their names.
char Hemisphere(const std::string& word) {
  static const char* const names[] = {"N", "NORTH", "S", "SOUTH", "E", "EAST", "W", "WEST"};
  for (const char* name : names) {
    if (word == name) return name[0];
  }
  return 0;
}

// Words that only separate the numbers: degree, minute and second marks and their names.
bool Separator(const std::string& word) {
  static const char* const names[] = {"D", "DEG", "DEGS", "DEGREE", "DEGREES",
                                      "M", "MIN", "MINS", "MINUTE", "MINUTES",
                                      "S", "SEC", "SECS", "SECOND", "SECONDS"};
  for (const char* name : names) {
    if (word == name) return true;
  }
  return false;
}

}  // namespace

std::optional<double> DegreesOf(const std::string& text, bool latitude) {
  std::vector<double> numbers;
  std::vector<bool> fractional;
  char hemisphere = 0;
  bool negative = false;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const char c = text[i];
    if (Digit(c) || (c == '.' && i + 1 < n && Digit(text[i + 1]))) {
      std::size_t end = i;
      bool dot = false;
      while (end < n && (Digit(text[end]) || (text[end] == '.' && !dot))) dot |= text[end++] == '.';
      // "32.15.30" or "32,5": which part is which cannot be told.
      if (end < n && (text[end] == '.' || text[end] == ',')) return std::nullopt;
      numbers.push_back(std::strtod(text.substr(i, end - i).c_str(), nullptr));
      fractional.push_back(dot);
      i = end;
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      const bool spaced = i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t';
      std::string word;
      while (i < n && std::isalpha(static_cast<unsigned char>(text[i])))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i++])));
      // "S" is the seconds' mark ("30S") unless it stands apart, first or last.
      const bool last = text.find_first_not_of(" \t", i) == std::string::npos;
      const bool apart = numbers.empty() || (spaced && last);
      if (const char h = Hemisphere(word); h && (!Separator(word) || apart)) {
        if (hemisphere) return std::nullopt;
        hemisphere = h;
      } else if (!Separator(word)) {
        return std::nullopt;
      }
    } else if (c == '-' && numbers.empty() && !negative) {
      negative = true;
      ++i;
    } else if (c == '+' && numbers.empty()) {
      ++i;
    } else if (c == ' ' || c == '\t' || c == '\'' || c == '"' || c == ':' ||
               static_cast<unsigned char>(c) >= 0x80) {
      // Blanks and the marks of degrees, minutes and seconds: a degree sign in any code page
      // (any byte past ASCII) stands where only a mark can.
      ++i;
    } else {
      return std::nullopt;
    }
  }
  if (numbers.empty() || numbers.size() > 3) return std::nullopt;
  for (std::size_t k = 0; k + 1 < numbers.size(); ++k) {
    if (fractional[k]) return std::nullopt;
  }
  for (std::size_t k = 1; k < numbers.size(); ++k) {
    if (numbers[k] >= 60) return std::nullopt;
  }
  if (hemisphere) {
    const bool northSouth = hemisphere == 'N' || hemisphere == 'S';
    if (northSouth != latitude || negative) return std::nullopt;
    negative = hemisphere == 'S' || hemisphere == 'W';
  }
  double degrees = numbers[0];
  if (numbers.size() > 1) degrees += numbers[1] / 60;
  if (numbers.size() > 2) degrees += numbers[2] / 3600;
  if (degrees > (latitude ? 90 : 180)) return std::nullopt;
  return negative ? -degrees : degrees;
}

std::optional<long long> LineOf(const std::string& message) {
  for (std::size_t at = message.find("line "); at != std::string::npos;
       at = message.find("line ", at + 1)) {
    const char* digits = message.c_str() + at + 5;
    if (Digit(*digits) && (at == 0 || !std::isalpha(static_cast<unsigned char>(message[at - 1]))))
      return std::strtoll(digits, nullptr, 10);
  }
  return std::nullopt;
}

}  // namespace lasload_catalog

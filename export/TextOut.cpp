#include "export/TextOut.h"

#include <charconv>
#include <cmath>

#include "platform/NumConv.h"
#include "wellmodel/HuxDekParam.h"

namespace lasload {

namespace {

// Doubles only: floats take the well model's own shortest text.
std::string ShortestText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buffer[64];
  const auto result = numconv::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Length of the valid UTF-8 sequence at p (at most n bytes available), or 0 when there is none.
// Overlong forms, surrogates and values past U+10FFFF are not valid.
std::size_t Utf8SequenceLength(const unsigned char* p, std::size_t n) {
  const unsigned char b = p[0];
  std::size_t len;
  unsigned int min;
  unsigned int cp;
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
    min = 0x80;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    min = 0x800;
    cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    min = 0x10000;
    cp = b & 0x07;
  } else
    return 0;
  if (n < len) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

std::string FloatText(float value) { return ShortestFloatText(value).str(); }
std::string DoubleText(double value) { return ShortestText(value); }

std::string ToUtf8(const char* text) {
  std::string out;
  if (!text) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  std::size_t n = 0;
  while (p[n]) ++n;
  out.reserve(n);
  for (std::size_t i = 0; i < n;) {
    const std::size_t len = Utf8SequenceLength(p + i, n - i);
    if (len) {
      out.append(reinterpret_cast<const char*>(p + i), len);
      i += len;
    } else {
      out += static_cast<char>(0xC0 | (p[i] >> 6));
      out += static_cast<char>(0x80 | (p[i] & 0x3F));
      ++i;
    }
  }
  return out;
}

std::size_t DisplayWidth(const std::string& utf8) {
  std::size_t width = 0;
  for (const char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
  }
  return width;
}

}  // namespace lasload

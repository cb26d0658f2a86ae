#include <string>

#include "lastext/LasTextLine.h"

namespace lastext {
namespace detail {

namespace {

bool IsPad(char c) { return c == ' ' || c == '\t'; }

// n blanks: the line's own from at on, as many as there are, then spaces.
std::string PadFrom(const std::string& text, std::size_t at, std::size_t n) {
  std::size_t own = 0;
  while (own < n && at + own < text.size() && IsPad(text[at + own])) ++own;
  return text.substr(at, own) + std::string(n - own, ' ');
}

}  // namespace

std::string ReplaceSpan(const std::string& text, const Span& span, const std::string& value) {
  const std::size_t b = span.begin;
  const std::size_t e = span.end;
  std::size_t pb = 0;
  while (pb < b && IsPad(text[b - pb - 1])) ++pb;
  std::size_t pa = 0;
  while (e + pa < text.size() && IsPad(text[e + pa])) ++pa;
  const std::size_t width = e - b;
  if (e + pa == text.size()) {
    // The last field: it may grow or shrink freely; a description right after its colon gets a
    // blank.
    const bool blank = !value.empty() && pb == 0 && b > 0 && text[b - 1] == ':';
    return text.substr(0, b) + (blank ? " " : "") + value + text.substr(e);
  }
  if (pa < pb && pb >= 2) {
    // Right-aligned: the right edge stays, the padding before gives way down to one blank.
    const std::size_t from = b - pb;
    const std::size_t room = pb + width;
    const std::size_t pad = value.size() + 1 <= room ? room - value.size() : 1;
    return text.substr(0, from) + PadFrom(text, from, pad) + value + text.substr(e);
  }
  // Left-aligned: the left edge stays, the padding after gives way down to one blank (none if
  // the line had none).
  const std::size_t keep = pa > 0 ? 1 : 0;
  const std::size_t room = width + pa;
  const std::size_t pad = value.size() + keep <= room ? room - value.size() : keep;
  const std::size_t own = pad < pa ? pad : pa;
  return text.substr(0, b) + value + std::string(pad - own, ' ') + text.substr(e + pa - own, own) +
         text.substr(e + pa);
}

}  // namespace detail
}  // namespace lastext

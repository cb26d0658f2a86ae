/*
 * Cuts text into lines and lines into fields, knowing nothing of what a section means. LineCursor,
 * TrimBlanks and SplitIndex hand out views into the caller's text, which must outlive them, while
 * items, titles and split values are copied into strings. Items and titles give up what follows
 * the bar first, and the rest is read from the shortened text.
 */
#include "las3/Las3Lines.h"

#include <cstring>

#include "util/StringUtils.h"

namespace las3 {
namespace detail {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The colon that ends the value in [from, to): the last one not between two digits; npos when
// every colon there is one of a time.
std::size_t DescriptionColon(std::string_view s, std::size_t from, std::size_t to) {
  // Testing i before the decrement lets the unsigned index stop at from, even when that is 0. In
  // "12:30:00 : START" the last colon has blanks around it and is chosen, which leaves 12:30:00
  // whole as the value.
  for (std::size_t i = to; i-- > from;) {
    if (s[i] != ':') continue;
    const bool timeColon = i > 0 && i + 1 < s.size() && IsDigit(s[i - 1]) && IsDigit(s[i + 1]);
    if (!timeColon) return i;
  }
  return std::string_view::npos;
}

std::string_view FirstWord(std::string_view text) {
  text = TrimBlanks(text);
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  return text.substr(0, end);
}

}  // namespace

bool LineCursor::Next(std::string_view& line) {
  if (m_at >= m_text.size()) return false;
  const char* const begin = m_text.data() + m_at;
  const std::size_t left = m_text.size() - m_at;
  const void* nl = std::memchr(begin, '\n', left);
  std::size_t length = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - begin) : left;
  // The offset moves past the line feed before the carriage return is dropped, so it counts bytes
  // as they stand: "ab\r\n" gives "ab" and moves on by 4.
  m_at += nl ? length + 1 : length;
  if (length > 0 && begin[length - 1] == '\r') --length;
  line = std::string_view(begin, length);
  ++m_line;
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

bool IsBlankOrComment(std::string_view line) {
  for (char c : line) {
    if (IsBlank(c)) continue;
    return c == '#';
  }
  return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  // The size test must come first: a suffix longer than the text would make the unsigned
  // subtraction wrap around.
  return text.size() >= suffix.size() &&
         EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

void SplitValues(std::string_view text, char delimiter, std::vector<std::string>& parts) {
  parts.clear();
  const std::size_t n = text.size();
  std::size_t i = 0;
  if (delimiter == ' ') {
    while (i < n && IsBlank(text[i])) ++i;
    if (i == n) return;
  }
  // Each turn adds a part, even an empty one: at commas, "1,,2," gives four parts and an empty
  // text gives one. Only spaces are skipped before a tab-delimited part, since skipping tabs would
  // lose empty fields.
  while (true) {
    while (i < n && (text[i] == ' ' || (delimiter != '\t' && IsBlank(text[i])))) ++i;
    std::string_view part;
    if (i < n && text[i] == '"') {
      // Delimiters inside the quotes belong to the part. A quote that is not closed takes the rest
      // of the text.
      const std::size_t close = text.find('"', i + 1);
      const std::size_t end = close == std::string_view::npos ? n : close;
      part = text.substr(i + 1, end - i - 1);
      i = close == std::string_view::npos ? n : close + 1;
      while (i < n && (delimiter == ' ' ? !IsBlank(text[i]) : text[i] != delimiter)) ++i;
    } else {
      const std::size_t start = i;
      while (i < n && (delimiter == ' ' ? !IsBlank(text[i]) : text[i] != delimiter)) ++i;
      part = TrimBlanks(text.substr(start, i - start));
    }
    parts.emplace_back(part);
    if (delimiter == ' ') {
      while (i < n && IsBlank(text[i])) ++i;
      if (i == n) return;
    } else {
      if (i >= n) return;
      ++i;  // the delimiter
    }
  }
}

Item ParseItem(std::string_view line, char delimiter, int lineNumber) {
  Item item;
  item.line = lineNumber;
  std::string_view s = TrimBlanks(line);
  const std::size_t bar = s.rfind('|');
  if (bar != std::string_view::npos) {
    item.association = std::string(TrimBlanks(s.substr(bar + 1)));
    s = TrimBlanks(s.substr(0, bar));
  }
  std::size_t descEnd = s.size();
  const std::size_t close = s.rfind('}');
  if (close != std::string_view::npos) {
    const std::size_t open = s.rfind('{', close);
    if (open != std::string_view::npos) {
      item.format = std::string(TrimBlanks(s.substr(open + 1, close - open - 1)));
      descEnd = open;
    }
  }
  const std::size_t dot = s.find('.');
  const std::size_t firstColon = s.find(':');
  std::size_t valueStart = 0;
  // The period must precede both the first colon and the format, or one in a description or in
  // {F10.4} would end the mnemonic: "NOTE : see p.4" has the mnemonic NOTE and no unit.
  if (dot != std::string_view::npos && dot < descEnd &&
      (firstColon == std::string_view::npos || dot < firstColon)) {
    item.mnemonic = std::string(TrimBlanks(s.substr(0, dot)));
    // The unit must touch the period: "STRT.M 1670.0" has unit M, while in "NULL. -999.25" a blank
    // follows at once and the unit stays empty.
    std::size_t unitEnd = dot + 1;
    while (unitEnd < descEnd && !IsBlank(s[unitEnd]) && s[unitEnd] != ':') ++unitEnd;
    item.unit = std::string(s.substr(dot + 1, unitEnd - dot - 1));
    valueStart = unitEnd;
  } else {
    // No period before the description: the mnemonic is the first word.
    std::size_t end = 0;
    while (end < descEnd && !IsBlank(s[end]) && s[end] != ':') ++end;
    item.mnemonic = std::string(s.substr(0, end));
    valueStart = end;
  }
  const std::size_t colon = DescriptionColon(s, valueStart, descEnd);
  const std::size_t valueEnd = colon == std::string_view::npos ? descEnd : colon;
  item.value = std::string(TrimBlanks(s.substr(valueStart, valueEnd - valueStart)));
  if (colon != std::string_view::npos)
    item.description = std::string(TrimBlanks(s.substr(colon + 1, descEnd - colon - 1)));
  SplitValues(item.value, delimiter, item.values);
  return item;
}

Title ParseTitle(std::string_view line) {
  Title title;
  std::string_view s = TrimBlanks(line);
  if (!s.empty() && s[0] == '~') s.remove_prefix(1);
  const std::size_t bar = s.find('|');
  if (bar != std::string_view::npos) {
    // Set even when no word follows the bar, so callers that need a definition's name also test
    // that association is not empty.
    title.hasBar = true;
    title.association = std::string(FirstWord(s.substr(bar + 1)));
    s = s.substr(0, bar);
  }
  title.word = std::string(FirstWord(s));
  return title;
}

void SplitIndex(std::string_view name, std::string_view& base, std::string_view& index) {
  base = name;
  index = std::string_view();
  // What stands between the brackets is not checked to be a number, and base followed by index
  // gives back the whole name.
  if (name.empty() || name.back() != ']') return;
  const std::size_t open = name.rfind('[');
  if (open == std::string_view::npos) return;
  base = name.substr(0, open);
  index = name.substr(open);
}

}  // namespace detail
}  // namespace las3

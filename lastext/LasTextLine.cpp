/*
 * Cuts the lines of a LAS file into spans, which are begin and end offsets into the text, so that
 * a caller can change one field and leave the rest of the line as it stands. SplitLines gives the
 * lines, ReadTitle tells what kind of section a title opens, and ReadItem cuts an item line by the
 * older or the LAS 3.0 rules. A missing field still gets an empty span, which marks a place in the
 * line. The functions share no state, and spans hold only for the exact text they were read from.
 */
#include "lastext/LasTextLine.h"

#include <cstdlib>

namespace lastext {
namespace detail {

namespace {

constexpr std::size_t npos = std::string::npos;

// Plain ASCII comparisons here and in UpperChar keep the result independent of the locale and
// defined for bytes above 127.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char UpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A range of nothing but blanks gives an empty span at e, its right edge. Callers that want an
// empty field at the left edge set it there themselves.
Span TrimmedIn(const std::string& text, std::size_t b, std::size_t e, bool (*blank)(char)) {
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  return Span{b, e};
}

// The search may run past to, but a hit there counts as none; npos fails the comparison too.
std::size_t FindIn(const std::string& text, char c, std::size_t from, std::size_t to) {
  const std::size_t at = text.find(c, from);
  return at < to ? at : npos;
}

// The 1.x and 2.0 reader's cut: the mnemonic to the first '.', the unit from there to the first
// blank, the value from there to the first colon, the description the rest; a separator that is
// absent leaves its field empty and the text where it was.
void ReadItem2(const std::string& text, TextItem& item) {
  const Span line = Trimmed(text);
  std::size_t at = line.begin;
  const std::size_t e = line.end;
  const std::size_t dot = FindIn(text, '.', at, e);
  if (dot != npos) {
    item.mnemonic = TrimmedIn(text, at, dot, IsTrimSpace);
    at = dot + 1;
  } else {
    item.mnemonic = Span{at, at};
  }
  // The unit starts right at the dot, so a blank straight after the dot means an empty unit.
  std::size_t blank = at;
  while (blank < e && text[blank] != ' ' && text[blank] != '\t') ++blank;
  if (blank < e) {
    item.unit = TrimmedIn(text, at, blank, IsTrimSpace);
    at = blank + 1;
  } else {
    // With no blank after the dot there is no unit: "DEPT.M" reads as mnemonic DEPT, empty unit
    // and value, and description M.
    item.unit = Span{at, at};
  }
  const std::size_t colon = FindIn(text, ':', at, e);
  if (colon != npos) {
    item.value = TrimmedIn(text, at, colon, IsTrimSpace);
    // In "A.M  : d" the value range is [4, 5), and trimming leaves the empty span at 5, against
    // the colon. Moving it to 4 puts it at the start of the field.
    if (item.value.Empty()) item.value = Span{at, at};
    at = colon + 1;
  } else {
    item.value = Span{at, at};
  }
  item.description = TrimmedIn(text, at, e, IsTrimSpace);
  if (item.description.Empty()) item.description = Span{at, at};
  // These versions have neither field, so both are empty at the end of the trimmed line.
  item.format = item.association = Span{e, e};
}

// Whether a 1.x item gives its value after the colon, as the reader takes it: every ~W item but
// the range, and a NULL or a ~P item whose text before the colon is no number.
bool Swapped(const std::string& text, const std::string& section, const TextItem& item) {
  const std::string mnem =
      text.substr(item.mnemonic.begin, item.mnemonic.end - item.mnemonic.begin);
  double number = 0;
  const bool isNumber = ParseNumber(
      std::string_view(text).substr(item.value.begin, item.value.end - item.value.begin), number);
  // section is compared with the upper-case letter ReadTitle gives, and the mnemonics below match
  // in upper case only.
  if (section == "W") {
    if (mnem == "STRT" || mnem == "STOP" || mnem == "STEP") return false;
    if (mnem == "NULL") return !isNumber;
    return true;
  }
  // "BHT.DEGC 35.5 : Bottom" keeps 35.5 as its value, while "MUD. Mud type : GEL" gives GEL. An
  // empty text before the colon is no number either, so it swaps too.
  return section == "P" && !isNumber;
}

// The colon that ends a LAS 3.0 value in [from, to): the last one not between two digits.
std::size_t DescriptionColon(const std::string& s, std::size_t from, std::size_t to) {
  // Going backwards, "12:30 : Start" stops at the colon between blanks and keeps 12:30 whole,
  // while "12:30" alone has no description colon. The neighbours are looked up in the whole text,
  // not just in the range.
  for (std::size_t i = to; i-- > from;) {
    if (s[i] != ':') continue;
    const bool timeColon = i > 0 && i + 1 < s.size() && IsDigit(s[i - 1]) && IsDigit(s[i + 1]);
    if (!timeColon) return i;
  }
  return npos;
}

// The LAS 3.0 reader's item: the association after the last '|', the format in the last braces,
// the mnemonic to the first '.' (or the first word), the unit to a blank or a colon, the value to
// the description's colon.
void ReadItem3(const std::string& text, TextItem& item) {
  const Span line = TrimmedIn(text, 0, text.size(), IsBlank3);
  std::size_t e = line.end;
  // The line is taken apart from its right end: each part found moves the limit left for the next.
  // The test for 0 keeps e - 1 from wrapping round.
  const std::size_t bar = text.rfind('|', e == 0 ? 0 : e - 1);
  if (bar != npos && bar >= line.begin && bar < e) {
    item.association = TrimmedIn(text, bar + 1, e, IsBlank3);
    if (item.association.Empty()) item.association = Span{e, e};
    // e is now the end of the text before the bar, which is also where an absent format gets its
    // span.
    e = TrimmedIn(text, line.begin, bar, IsBlank3).end;
  } else {
    item.association = Span{e, e};
  }
  std::size_t descEnd = e;
  item.format = Span{e, e};
  // A '}' with no '{' before it is no format and stays part of the value or description.
  const std::size_t close = e > line.begin ? text.rfind('}', e - 1) : npos;
  if (close != npos && close >= line.begin) {
    const std::size_t open = close > line.begin ? text.rfind('{', close - 1) : npos;
    if (open != npos && open >= line.begin) {
      item.format = TrimmedIn(text, open + 1, close, IsBlank3);
      // An empty format sits right after its opening brace, where EditField looks for the mark.
      if (item.format.Empty()) item.format = Span{open + 1, open + 1};
      descEnd = open;
    }
  }
  const std::size_t b = line.begin;
  const std::size_t dot = FindIn(text, '.', b, e);
  const std::size_t firstColon = FindIn(text, ':', b, e);
  std::size_t valueStart = b;
  // A dot after the first colon belongs to the text there: in "GR : 1.5" the mnemonic is GR, not
  // "GR : 1".
  if (dot != npos && dot < descEnd && (firstColon == npos || dot < firstColon)) {
    item.mnemonic = TrimmedIn(text, b, dot, IsBlank3);
    std::size_t unitEnd = dot + 1;
    while (unitEnd < descEnd && !IsBlank3(text[unitEnd]) && text[unitEnd] != ':') ++unitEnd;
    item.unit = Span{dot + 1, unitEnd};
    valueStart = unitEnd;
  } else {
    std::size_t end = b;
    while (end < descEnd && !IsBlank3(text[end]) && text[end] != ':') ++end;
    item.mnemonic = Span{b, end};
    item.unit = Span{end, end};
    valueStart = end;
  }
  // The search starts after the unit and stops before the format, so colons inside braces do not
  // count.
  const std::size_t colon = DescriptionColon(text, valueStart, descEnd);
  const std::size_t valueEnd = colon == npos ? descEnd : colon;
  item.value = TrimmedIn(text, valueStart, valueEnd, IsBlank3);
  if (item.value.Empty()) item.value = Span{valueStart, valueStart};
  if (colon != npos) {
    item.description = TrimmedIn(text, colon + 1, descEnd, IsBlank3);
    if (item.description.Empty()) item.description = Span{colon + 1, colon + 1};
  } else {
    // With no colon the text up to the format is the value, and the empty description lies at its
    // end.
    const std::size_t at = TrimmedIn(text, b, descEnd, IsBlank3).end;
    item.description = Span{at, at};
  }
}

}  // namespace

bool IsTrimSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsBlank3(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperChar(a[i]) != UpperChar(b[i])) return false;
  return true;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperChar(c);
  return out;
}

Span Trimmed(const std::string& text) { return TrimmedIn(text, 0, text.size(), IsTrimSpace); }

// The whole text must fit the form, so "1." and ".5" pass but ".", "1e" and "1 " do not. value is
// written only when the result is true.
bool ParseNumber(std::string_view text, double& value) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
  std::size_t digits = 0;
  while (i < n && IsDigit(text[i])) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
    std::size_t exponent = 0;
    while (i < n && IsDigit(text[i])) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  if (i != n) return false;
  // strtod needs a terminating null, which a string_view does not promise. The checks above
  // already keep out forms strtod would take, such as "inf" or hexadecimal.
  const std::string copy(text);
  value = std::strtod(copy.c_str(), nullptr);
  return true;
}

// Joining every text and end in order gives the bytes back. Empty input gives no lines, and an end
// at the very last byte adds no empty line: "a\r\nb\n" is two lines.
std::vector<Line> SplitLines(const std::string& bytes) {
  std::vector<Line> lines;
  std::size_t at = 0;
  const std::size_t n = bytes.size();
  while (at < n) {
    std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == npos) {
      lines.push_back(Line{bytes.substr(at), ""});
      break;
    }
    const std::size_t endLength =
        bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n' ? 2 : 1;
    lines.push_back(Line{bytes.substr(at, end - at), bytes.substr(end, endLength)});
    at = end + endLength;
  }
  return lines;
}

bool IsSkipped(const std::string& text, bool las3) {
  const Span s = las3 ? TrimmedIn(text, 0, text.size(), IsBlank3) : Trimmed(text);
  if (s.Empty() || text[s.begin] == '#') return true;
  // A single character is too short for an item in the older versions; LAS 3.0 takes it as a
  // mnemonic.
  return !las3 && s.end - s.begin < 2;
}

bool ReadTitle(const std::string& text, bool las3, SectionTitle& title) {
  const Span s = Trimmed(text);
  // The older versions need a letter after the '~', which the read of s.begin + 1 relies on; in
  // LAS 3.0 a lone '~' is a title with an empty name.
  if (s.end - s.begin < (las3 ? 1u : 2u) || text[s.begin] != '~') return false;
  if (!las3) {
    title.name = std::string(1, UpperChar(text[s.begin + 1]));
    const char c = title.name[0];
    title.kind = c == 'A'                                       ? SectionKind::Data
                 : c == 'V' || c == 'W' || c == 'C' || c == 'P' ? SectionKind::Items
                                                                : SectionKind::Text;
    return true;
  }
  // The title's first word, and the word after a '|', classed as the LAS 3.0 reader classes them.
  std::size_t end = text.find('|', s.begin);
  const bool hasBar = end != npos && end < s.end;
  std::string association;
  if (hasBar) {
    const Span after = TrimmedIn(text, end + 1, s.end, IsBlank3);
    std::size_t w = after.begin;
    while (w < after.end && !IsBlank3(text[w])) ++w;
    association = text.substr(after.begin, w - after.begin);
  } else {
    end = s.end;
  }
  const Span before = TrimmedIn(text, s.begin + 1, end, IsBlank3);
  std::size_t w = before.begin;
  while (w < before.end && !IsBlank3(text[w])) ++w;
  title.name = text.substr(before.begin, w - before.begin);
  // base is a view into title.name, so the name must not change while base is in use. Only the
  // view loses an index: "Core_Data[2]" is classed by "Core_Data" but keeps its full name.
  std::string_view base(title.name);
  if (!base.empty() && base.back() == ']') {
    const std::size_t open = base.rfind('[');
    if (open != npos) base = base.substr(0, open);
  }
  const auto endsWith = [&base](std::string_view suffix) {
    return base.size() >= suffix.size() &&
           EqualsNoCase(base.substr(base.size() - suffix.size()), suffix);
  };
  const std::string upper = Upper(title.name);
  const bool noUnderscore = title.name.find('_') == npos;
  const char first = upper.empty() ? '\0' : upper[0];
  // Data is tested first, so a word after the bar makes a data section even of a title ending in
  // _Parameter.
  if ((hasBar && !association.empty()) || endsWith("_Data") || upper == "A" || upper == "ASCII")
    title.kind = SectionKind::Data;
  else if (endsWith("_Definition") || endsWith("_Parameter") ||
           (noUnderscore && (first == 'V' || first == 'W')) || upper == "C" || upper == "CURVE" ||
           upper == "CURVES" || upper == "P" || upper == "PARAMETER" || upper == "PARAMETERS")
    title.kind = SectionKind::Items;
  else
    title.kind = SectionKind::Text;
  return true;
}

bool ReadItem(const std::string& text, const std::string& section, const ItemRules& rules,
              TextItem& item) {
  if (IsSkipped(text, rules.las3)) return false;
  if (rules.las3) {
    ReadItem3(text, item);
    return true;
  }
  ReadItem2(text, item);
  // Only the spans change places, not the text, so the value may now lie to the right of the
  // description.
  if (rules.version1 && Swapped(text, section, item)) std::swap(item.value, item.description);
  return true;
}

}  // namespace detail
}  // namespace lastext

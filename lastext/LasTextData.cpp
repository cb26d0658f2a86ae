// The null value's edit, in the header and, when asked, in the data.
//
// A data value is replaced where the reader takes it as a null and would take the new value as
// one: a number equal to the old null, written bare or in double quotes (the quotes kept). In a
// LAS 3.0 file every column's null is the file's, text columns' too. The 1.x and 2.0 reader takes
// a text column's null as its own -999.25 whatever NULL says, so a text column's values (a
// format that is not a number's, or words in most of its values) are left as they are: a null
// there stays one, and a word stays a word.
#include <algorithm>
#include <string>
#include <vector>

#include "lastext/LasText.h"
#include "lastext/LasTextLine.h"
#include "util/NumericText.h"

namespace lastext {

namespace {

// The readers' own null, a text column's null to the 1.x and 2.0 reader.
constexpr float kReaderNull = -999.25f;

// One value of a data line: bytes [begin, end) as written, a quoted value with its quotes.
struct Value {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool quoted = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The end of a value at i: past its closing quote (or the line's end) when it opens with one,
// then up to what ends it.
template <typename Ends>
std::size_t ValueEnd(const std::string& text, std::size_t i, Ends ends) {
  const std::size_t n = text.size();
  if (i < n && text[i] == '"') {
    const std::size_t close = text.find('"', i + 1);
    i = close == std::string::npos ? n : close + 1;
  }
  while (i < n && !ends(text[i])) ++i;
  return i;
}

// The values of a data line into values, split at blanks and tabs (delimiter ' ') or at the
// delimiter, where the blanks around a value pad it and an empty value is one too.
void SplitValues(const std::string& text, char delimiter, std::vector<Value>& values) {
  values.clear();
  const std::size_t n = text.size();
  if (delimiter == ' ') {
    for (std::size_t i = 0; i < n;) {
      if (IsBlank(text[i]) || text[i] == '\r') {
        ++i;
        continue;
      }
      const std::size_t end = ValueEnd(text, i, [](char c) { return IsBlank(c) || c == '\r'; });
      values.push_back(Value{i, end, text[i] == '"'});
      i = end;
    }
    return;
  }
  const auto pad = [delimiter](char c) {
    return c == ' ' || c == '\r' || (c == '\t' && delimiter != '\t');
  };
  for (std::size_t i = 0;;) {
    while (i < n && text[i] != delimiter && pad(text[i])) ++i;
    std::size_t end = ValueEnd(text, i, [delimiter](char c) { return c == delimiter; });
    const std::size_t next = end;
    while (end > i && pad(text[end - 1])) --end;
    values.push_back(Value{i, end, i < end && text[i] == '"'});
    if (next >= n) break;
    i = next + 1;
  }
}

// A value's text inside its quotes.
std::string_view Content(const std::string& text, const Value& v) {
  std::string_view s = std::string_view(text).substr(v.begin, v.end - v.begin);
  if (!v.quoted) return s;
  s.remove_prefix(1);
  const std::size_t close = s.find('"');
  return close == std::string_view::npos ? s : s.substr(0, close);
}

// The line with each of values (in order) replaced by replacement: right-aligned in the value's
// width, taking the blanks before it when wider (one kept, where the line had one).
std::string ReplaceValues(const std::string& text, const std::vector<Value>& values,
                          const std::string& value) {
  std::string out;
  std::size_t copied = 0;
  for (const Value& v : values) {
    const std::string replacement = v.quoted ? '"' + value + '"' : value;
    std::size_t from = v.begin;
    const std::size_t width = v.end - v.begin;
    if (replacement.size() > width) {
      std::size_t blanks = 0;
      while (from - blanks > copied && text[from - blanks - 1] == ' ') ++blanks;
      const std::size_t usable = blanks > 0 ? blanks - 1 : 0;
      from -= std::min(usable, replacement.size() - width);
    }
    out.append(text, copied, from - copied);
    const std::size_t room = v.end - from;
    if (replacement.size() < room) out.append(room - replacement.size(), ' ');
    out += replacement;
    copied = v.end;
  }
  if (copied == 0) return text;
  out.append(text, copied, std::string::npos);
  return out;
}

// A number's format, or none, as the 1.x and 2.0 reader takes a ~C line's braces: F, E or I and
// their sizes; an array member's A before it and spacings after a semicolon aside.
bool IsNumberFormat(std::string_view format) {
  format = format.substr(0, std::min(format.find(';'), format.size()));
  if (format.size() > 1 && format[0] == 'A') format.remove_prefix(1);
  if (format.empty() || format == "A") return true;
  const char first = static_cast<char>(format[0] & ~0x20);
  if (first != 'F' && first != 'E' && first != 'I') return false;
  return format.find_first_not_of("0123456789.+-Ee", 1) == std::string_view::npos;
}

// Whether a ~C line declares its column text: it ends in braces, after its colon, holding a
// format that is not a number's.
bool DeclaresText(const std::string& line) {
  const Span s = detail::Trimmed(line);
  if (s.Empty() || line[s.end - 1] != '}') return false;
  const std::size_t open = line.rfind('{', s.end - 1);
  if (open == std::string::npos || open < s.begin || line.find(':', s.begin) > open) return false;
  const Span format = detail::Trimmed(line.substr(open + 1, s.end - 1 - open - 1));
  return !IsNumberFormat(
      std::string_view(line).substr(open + 1 + format.begin, format.end - format.begin));
}

}  // namespace

std::string LasText::SetNull(const std::string& value, bool data) {
  const TextItem* item = Find("W", "NULL");
  if (!item) return "no NULL item in ~W";
  const std::string old = Get(*item, Field::Value);
  double number = 0;
  if (data) {
    if (!detail::ParseNumber(old, number)) return "the NULL value " + old + " is not a number";
    if (value.empty() || value.find_first_of(" \t,\"") != std::string::npos)
      return "a data value cannot be empty or hold a blank, a comma or a quote: " + value;
  }
  // The data's layout, read before the header's line changes: the delimiter ~V gives (else a
  // 1.x or 2.0 file's first data line with a comma is comma-delimited) and the curves' columns.
  char delimiter = ' ';
  bool delimiterGiven = false;
  if (const TextItem* dlm = Find("V", "DLM")) {
    const std::string word = detail::Upper(Get(*dlm, Field::Value));
    delimiterGiven = word == "COMMA" || word == "TAB" || word == "SPACE";
    delimiter = word == "COMMA" ? ',' : word == "TAB" ? '\t' : ' ';
  }
  std::vector<unsigned char> textColumn;
  bool wrapped = false;
  if (!m_las3) {
    for (const TextItem& i : m_items) {
      if (i.section == "C") textColumn.push_back(DeclaresText(m_lines[i.line].text) ? 1 : 0);
    }
    const TextItem* wrap = Find("V", "WRAP");
    wrapped = wrap && detail::Upper(Get(*wrap, Field::Value)) == "YES" && !textColumn.empty();
  }
  const std::string why = Set("W", "NULL", Field::Value, value);
  if (!why.empty() || !data) return why;

  // Each data line with its values and the column of its first, line by line (twice for a 1.x
  // or 2.0 file: its columns' words are counted first), one line's values held at a time.
  const std::size_t columns = textColumn.size();
  std::vector<Value> values;
  const auto walk = [&](auto each) {
    bool inData = false;
    bool first = true;
    std::size_t column = 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
      const std::string& text = m_lines[i].text;
      detail::SectionTitle title;
      if (detail::ReadTitle(text, m_las3, title)) {
        inData = title.kind == detail::SectionKind::Data;
        column = 0;
        continue;
      }
      if (!inData || detail::IsSkipped(text, true)) continue;
      if (first && !m_las3 && !delimiterGiven && text.find(',') != std::string::npos)
        delimiter = ',';
      first = false;
      SplitValues(text, delimiter, values);
      const std::size_t at = wrapped ? column : 0;
      each(m_lines[i].text, [&](std::size_t k) { return wrapped ? (at + k) % columns : at + k; });
      if (wrapped) column = (column + values.size()) % columns;
    }
  };
  // A column of no declared format is text to the reader when most of its values that are not
  // its null are words.
  if (!m_las3 && columns > 0) {
    std::vector<std::size_t> words(columns, 0), numbers(columns, 0);
    walk([&](const std::string& text, auto columnOf) {
      for (std::size_t k = 0; k < values.size(); ++k) {
        const std::size_t c = columnOf(k);
        if (c >= columns || textColumn[c]) continue;
        const std::string_view content = Content(text, values[k]);
        double v = 0;
        if (!detail::ParseNumber(content, v)) {
          words[c] += !content.empty();
        } else if (NarrowToFloat(v) != kReaderNull) {
          ++numbers[c];
        }
      }
    });
    for (std::size_t c = 0; c < columns; ++c) textColumn[c] |= words[c] > numbers[c] ? 1 : 0;
  }
  // A LAS 3.0 reader compares the number read with the null; the 1.x and 2.0 one, the float.
  const auto isNull = [&](double v) {
    return m_las3 ? v == number : NarrowToFloat(v) == NarrowToFloat(number);
  };
  std::vector<Value> nulls;
  walk([&](std::string& text, auto columnOf) {
    nulls.clear();
    for (std::size_t k = 0; k < values.size(); ++k) {
      const std::size_t c = columnOf(k);
      if (c < columns && textColumn[c]) continue;
      double v = 0;
      if (detail::ParseNumber(Content(text, values[k]), v) && isNull(v)) nulls.push_back(values[k]);
    }
    if (!nulls.empty()) text = ReplaceValues(text, nulls, value);
  });
  Reparse();
  return std::string();
}

}  // namespace lastext

/*
 * Holds the words of a data section's columns as small integer codes, one per entry, and turns
 * them into the text that curves carry. The constructor takes each column's format from the
 * header; while the data is read, tokens reach Keep or KeepWord, which store a code through Code.
 * Once the read is over, Decide settles which columns are text, and Resize, Reverse, TextNames,
 * Copy and Take act only on columns it marked so, which is why they must come after it. Copy and
 * Take both go through Build, and Take gives the text up, so it comes last for a column.
 */
#include "reader/TextColumns.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

#include "reader/LasTextWriter.h"
#include "util/DateTime.h"
#include "wellmodel/NullValue.h"

namespace {

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The format of the values themselves: an array member's A before it and the spacings after a
// semicolon go ({AF10.4;5ms} is F10.4).
std::string_view ValueFormat(std::string_view format) {
  format = format.substr(0, std::min(format.find(';'), format.size()));
  // A lone A survives this strip, since the size must exceed 1, and the next line turns it into no
  // format at all, which counts as a number's.
  if (format.size() > 1 && format[0] == 'A') format.remove_prefix(1);
  return format == "A" ? std::string_view() : format;
}

// A number's format: F, E or I and what sizes it ({F10.4}, {E0.00E+00}, {I4}), or none.
bool IsNumberFormat(std::string_view format) {
  format = ValueFormat(format);
  if (format.empty()) return true;
  const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
  if (first != 'F' && first != 'E' && first != 'I') return false;
  // The search starts after the first letter: F10.4 passes, while FT fails at its T and so makes
  // the column text.
  return format.find_first_not_of("0123456789.+-Ee", 1) == std::string_view::npos;
}

// The kind of the samples of a text column: date-time when its format is a date's or every
// word is an ISO date.
CurveKind KindOf(const std::string& format, const std::vector<std::string>& words) {
  if (IsDateTimeFormat(ValueFormat(format))) return CurveKind::DateTime;
  // Without this an empty list would pass the loop below untouched and come out as dates.
  if (words.empty()) return CurveKind::Text;
  double seconds = 0;
  for (const std::string& word : words) {
    if (!ParseIsoDateTime(word, seconds)) return CurveKind::Text;
  }
  return CurveKind::DateTime;
}

}  // namespace

void JoinQuotedValues(std::string& line) {
  if (line.find('"') == std::string::npos) return;
  // The line is squeezed in place: out never passes the character being read, since each one
  // writes at most one back. So 7 "a b" 2 keeps a and b joined by kQuotedBlank, and a split at
  // blanks then finds three values.
  std::size_t out = 0;
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    line[out++] = !quoted ? c : c == ' ' ? kQuotedBlank : c == '\t' ? kQuotedTab : c;
  }
  line.resize(out);
}

// The result points into token when there is nothing to turn back and into scratch otherwise, so
// it lasts only until that buffer changes.
std::string_view UnquotedText(const char* token, std::string& scratch) {
  const std::string_view text(token);
  if (text.find_first_of("\x01\x02") == std::string_view::npos) return text;
  scratch.assign(text);
  for (char& c : scratch) {
    if (c == kQuotedBlank) c = ' ';
    if (c == kQuotedTab) c = '\t';
  }
  return scratch;
}

// A declared column gets its codes at once, all kNone; the others stay without codes until
// KeepWord meets a word in them, so columns of plain numbers cost no memory here. The extra
// element of m_capture keeps CaptureFlags pointing at real storage when there are no columns.
TextColumns::TextColumns(const char* header, int numColumns, std::size_t numEntries,
                         bool undeclared)
    : m_columns(static_cast<std::size_t>(std::max(numColumns, 0))),
      m_capture(m_columns.size() + 1, 0),
      m_entries(numEntries),
      m_undeclared(undeclared) {
  if (header) ReadFormats(header);
  for (std::size_t k = 0; k < m_columns.size(); ++k) {
    Column& c = m_columns[k];
    c.declared = !IsNumberFormat(c.format);
    if (!c.declared) continue;
    c.kind = IsDateTimeFormat(ValueFormat(c.format)) ? CurveKind::DateTime : CurveKind::Text;
    c.codes.assign(numEntries, kNone);
    m_capture[k] = 1;
    m_anyDeclared = m_anyCapture = true;
  }
}

void TextColumns::ReadFormats(const char* header) {
  // The ~C lines in order, as the header walk makes curves of them: comments and blank lines
  // make none.
  std::size_t column = 0;
  bool curves = false;
  for (const char* p = header; *p && column < m_columns.size();) {
    const char* end = std::strchr(p, '\n');
    if (!end) end = p + std::strlen(p);
    const std::string_view line = TrimView(std::string_view(p, static_cast<std::size_t>(end - p)));
    p = *end ? end + 1 : end;
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '~') {
      curves = line.size() > 1 && std::toupper(static_cast<unsigned char>(line[1])) == 'C';
      continue;
    }
    if (!curves) continue;
    // Columns match by position, not by name, so an item line uses up a column even when it has no
    // format.
    Column& c = m_columns[column++];
    c.name = std::string(TrimView(line.substr(0, std::min(line.find('.'), line.size()))));
    const std::size_t open = line.rfind('{');
    // The format must close the line and open after the first colon, so braces in a name or unit
    // are not taken for one. A line without a colon has no format, as npos is never below open.
    if (line.back() == '}' && open != std::string_view::npos && line.find(':') < open)
      c.format = std::string(TrimView(line.substr(open + 1, line.size() - open - 2)));
  }
}

std::uint32_t TextColumns::Code(Column& c, std::string_view text) {
  // A few words, in most columns: a look along them costs less than a hash.
  if (c.words.size() <= 16) {
    for (std::size_t w = 0; w < c.words.size(); ++w) {
      if (c.words[w] == text) return static_cast<std::uint32_t>(w);
    }
    if (c.words.size() < 16) {
      c.words.emplace_back(text);
      return static_cast<std::uint32_t>(c.words.size() - 1);
    }
    // Reached once, when a seventeenth distinct word arrives: the first 16 go into the index, then
    // the new one gets code 16 below. A code is the word's place in words, so codes already stored
    // stay good.
    for (std::size_t w = 0; w < c.words.size(); ++w)
      c.index.emplace(c.words[w], static_cast<std::uint32_t>(w));
  }
  std::string key(text);
  const auto found = c.index.find(key);
  if (found != c.index.end()) return found->second;
  const auto code = static_cast<std::uint32_t>(c.words.size());
  c.words.push_back(key);
  c.index.emplace(std::move(key), code);
  return code;
}

void TextColumns::Keep(int column, std::size_t entry, std::string_view text, bool number,
                       float value) {
  if (!Valid(column)) return;
  Column& c = m_columns[Index(column)];
  if (entry >= c.codes.size()) return;
  // A value without text also clears what an abandoned scan of the same entry kept.
  const bool none = c.declared ? number && value == kDekNullValue : number;
  c.codes[entry] = none ? kNone : Code(c, text);
}

void TextColumns::ClearEntry(std::size_t entry) {
  for (Column& c : m_columns) {
    if (entry < c.codes.size()) c.codes[entry] = kNone;
  }
}

void TextColumns::KeepWord(int column, std::size_t entry, std::string_view text) {
  if (!Valid(column) || !m_undeclared) return;
  Column& c = m_columns[Index(column)];
  if (c.declared) return Keep(column, entry, text, false, kDekNullValue);
  if (!m_capture[Index(column)]) {
    // Entries read before this first word get kNone, and Decide later tells from their floats
    // whether they were numbers or nulls.
    c.codes.assign(m_entries, kNone);
    m_capture[Index(column)] = 1;
    m_anyCapture = true;
  }
  if (entry < c.codes.size()) c.codes[entry] = Code(c, text);
}

std::vector<int> TextColumns::Decide(const std::vector<std::shared_ptr<float[]>>& buffers, int n) {
  const std::size_t count = static_cast<std::size_t>(std::max(n, 0));
  std::vector<unsigned char> strayWord;  // made when a column's words turn out strays
  for (std::size_t k = 0; k < m_columns.size(); ++k) {
    Column& c = m_columns[k];
    if (c.declared) {
      c.text = true;
      c.kind = KindOf(c.format, c.words);
      continue;
    }
    if (!m_capture[k]) continue;
    const float* values = k < buffers.size() ? buffers[k].get() : nullptr;
    std::size_t words = 0;
    std::size_t numbers = 0;
    for (std::size_t i = 0; i < count && i < c.codes.size(); ++i) {
      if (c.codes[i] != kNone) {
        ++words;
      } else if (values && values[i] != kDekNullValue) {
        ++numbers;
      }
    }
    // Nulls count on neither side and a tie stays numbers: 3 words, 2 numbers and 5 nulls make
    // text, 2 words and 2 numbers do not.
    if (words > numbers) {
      c.text = true;
      // Settled before the numbers join the words below, so that only real words are tested as
      // dates.
      c.kind = KindOf(std::string(), c.words);
      // The numbers among the words keep their shortest decimal as text.
      std::string number;
      for (std::size_t i = 0; values && i < count && i < c.codes.size(); ++i) {
        if (c.codes[i] != kNone || values[i] == kDekNullValue) continue;
        number.clear();
        AppendLasValue(number, values[i]);
        c.codes[i] = Code(c, number);
      }
      continue;
    }
    // Columns share these marks, so a sample with stray words in two columns is returned once.
    strayWord.resize(count, 0);
    for (std::size_t i = 0; i < count && i < c.codes.size(); ++i) {
      if (c.codes[i] != kNone) strayWord[i] = 1;
    }
    c.codes.clear();
    c.codes.shrink_to_fit();
    c.words.clear();
    // The index has to go with words, or it would give codes of words no longer there.
    c.index.clear();
    m_capture[k] = 0;
  }
  std::vector<int> stray;
  for (std::size_t i = 0; i < strayWord.size(); ++i) {
    if (strayWord[i]) stray.push_back(static_cast<int>(i));
  }
  return stray;
}

std::string TextColumns::TextNames() const {
  std::string names;
  for (const Column& c : m_columns) {
    if (!c.text) continue;
    if (!names.empty()) names += ", ";
    names += c.name;
  }
  return names;
}

void TextColumns::Resize(int n) {
  for (Column& c : m_columns) {
    if (c.text) c.codes.resize(static_cast<std::size_t>(std::max(n, 0)), kNone);
  }
}

void TextColumns::Reverse(int n) {
  for (Column& c : m_columns) {
    const std::size_t count = std::min(c.codes.size(), static_cast<std::size_t>(std::max(n, 0)));
    if (c.text) std::reverse(c.codes.begin(), c.codes.begin() + static_cast<std::ptrdiff_t>(count));
  }
}

std::unique_ptr<CurveText> TextColumns::Build(const Column& c, int n, bool flip) const {
  auto text = std::make_unique<CurveText>(c.kind, c.format);
  // No word is in c.words twice, so interning in order should number them as here; words[code]
  // below depends on that.
  for (const std::string& word : c.words) text->Intern(word);
  const std::size_t count = std::min(c.codes.size(), static_cast<std::size_t>(std::max(n, 0)));
  const std::vector<std::string>& words = text->GetWords();
  for (std::size_t i = 0; i < count; ++i) {
    // Flipped, entry 0 of 4 takes the code of entry 3.
    const std::uint32_t code = c.codes[flip ? count - 1 - i : i];
    if (code == kNone) {
      text->AppendNone();
    } else {
      text->Append(words[code]);
    }
  }
  text->Resize(n);
  if (c.kind == CurveKind::DateTime) {
    // Each word read once; the samples take their word's seconds.
    std::vector<double> perWord(words.size(), std::numeric_limits<double>::quiet_NaN());
    const std::string_view format = ValueFormat(c.format);
    const bool formatted = IsDateTimeFormat(format);
    for (std::size_t w = 0; w < words.size(); ++w) {
      double seconds = 0;
      // A word its parser rejects keeps NaN, as a sample without text does, and the other words
      // are still read.
      if (formatted ? ParseDateTime(words[w], format, seconds)
                    : ParseIsoDateTime(words[w], seconds))
        perWord[w] = seconds;
    }
    std::vector<double> seconds(text->GetCodes().size(), std::numeric_limits<double>::quiet_NaN());
    for (std::size_t i = 0; i < seconds.size(); ++i) {
      const std::uint32_t code = text->GetCodes()[i];
      if (code != kNone) seconds[i] = perWord[code];
    }
    text->SetSeconds(std::move(seconds));
  }
  return text;
}

std::unique_ptr<CurveText> TextColumns::Take(int column) {
  if (!Valid(column) || !m_columns[Index(column)].text) return nullptr;
  Column& c = m_columns[Index(column)];
  std::unique_ptr<CurveText> text = Build(c, static_cast<int>(c.codes.size()), false);
  // With the mark cleared, later calls of Take or Copy return null for this column.
  c.text = false;
  c.codes = std::vector<std::uint32_t>();
  return text;
}

std::unique_ptr<CurveText> TextColumns::Copy(int column, int n, bool flip) const {
  if (!Valid(column) || !m_columns[Index(column)].text) return nullptr;
  return Build(m_columns[Index(column)], n, flip);
}

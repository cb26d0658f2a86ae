#include "las3/Las3Data.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "las3/Las3Lines.h"
#include "platform/NumConv.h"
#include "util/DateTime.h"
#include "util/DecimalScan.h"

namespace las3 {
namespace detail {

namespace {

// Stands for every null in a number column: an empty field, a missing one, the file's own null
// value or a word that is no number.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Rows with too few or too many values told one by one, per data set; the rest counted.
constexpr int kToldRows = 20;

// The line feed is left out on purpose, so skipping blanks can never run into the next line; the
// carriage return is in, so CRLF files read alike.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Empty text passes, which lets a bare "F" or "S" count as a known format. The zero byte needs its
// own test because strchr also finds the terminator of allowed.
bool AllOf(std::string_view text, const char* allowed) {
  for (char c : text)
    if (std::strchr(allowed, c) == nullptr || c == '\0') return false;
  return true;
}

// The number a whole field gives: a plain decimal of up to 19 digits is converted exactly here,
// anything else (an exponent, more digits) by from_chars, which rounds correctly too.
bool ParseNumber(const char* b, const char* e, double& value) {
  const char* p = b;
  const bool negative = p < e && *p == '-';
  if (p < e && (*p == '-' || *p == '+')) ++p;
  const char* const digits = p;
  // Nineteen digits always fit in 64 bits. With more, acc may wrap, but count then exceeds 19 and
  // the fast path below is refused.
  std::uint64_t acc = 0;
  int count = 0;
  int fraction = 0;
  for (; p < e && numeric_detail::DigitOf(*p) <= 9; ++p, ++count)
    acc = acc * 10 + numeric_detail::DigitOf(*p);
  if (p < e && *p == '.') {
    for (++p; p < e && numeric_detail::DigitOf(*p) <= 9; ++p, ++count, ++fraction)
      acc = acc * 10 + numeric_detail::DigitOf(*p);
  }
  // Up to 2^53 the integer is exact as a double, and so is the power of ten, so the single
  // division rounds correctly. "-12.50" gives acc 1250 and fraction 2, hence 12.5, then the sign.
  if (p == e && count > 0 && count <= 19 && acc <= (std::uint64_t{1} << 53) &&
      fraction < numeric_detail::kExactPowers) {
    const double d = static_cast<double>(acc) / numeric_detail::kPow10[fraction];
    value = negative && acc != 0 ? -d : d;
    return true;
  }
  // from_chars would itself take a minus sign, "inf" or "nan". Requiring a digit or point here
  // rejects "--5" and keeps such words from passing as numbers.
  if (digits == e || !(numeric_detail::DigitOf(*digits) <= 9 || *digits == '.')) return false;
  double d = 0.0;
  const auto result = numconv::from_chars(digits, e, d);
  // The whole field must be used up, so "12.5m" is not a number; a value out of range fails too.
  if (result.ec != std::errc() || result.ptr != e) return false;
  value = negative ? -d : d;
  return true;
}

// Number and Text fill only their own store. Guess fills both numbers and text, because the choice
// can only be made in Finish, once all the values have been seen.
enum class Mode : unsigned char { Number, Text, Guess };

// One expected value of a row. The pointer goes into DataSet::columns, so that vector must not
// grow or move while rows are read.
struct Slot {
  Column* column;
  Mode mode;
};

struct RowReader {
  const RowContext& context;
  DataSet& set;
  std::vector<Slot> slots;
  std::vector<std::size_t> nonNumbers;  // per column, for the columns whose values decide
  std::vector<std::size_t> nonEmpty;
  std::vector<std::size_t> columnOf;  // per slot
  // Per column, values of a number column that are not numbers, and the line of the first.
  std::vector<std::size_t> unreadable;
  std::vector<int> firstUnreadable;
  int rowLine = 0;  // of the row being read
  int shortRows = 0;
  int longRows = 0;

  // Compares by value, not spelling: with a null of -999.25, the field "-999.2500" is null in a
  // text column as well.
  bool IsNull(const char* b, const char* e) const {
    double v;
    return b == e || (ParseNumber(b, e, v) && v == context.null);
  }

  void Store(std::size_t k, const char* b, const char* e) {
    const Slot& slot = slots[k];
    if (slot.mode == Mode::Number) {
      double v;
      const bool number = ParseNumber(b, e, v);
      // An empty field is an ordinary null; only a field with something in it counts as
      // unreadable.
      if (!number && b != e) CountUnreadable(columnOf[k]);
      slot.column->numbers.push_back(number && v != context.null ? v : kNaN);
      return;
    }
    if (slot.mode == Mode::Text) {
      if (IsNull(b, e)) {
        slot.column->text.AppendNone();
      } else {
        slot.column->text.Append(std::string_view(b, static_cast<std::size_t>(e - b)));
      }
      return;
    }
    // Guess mode: nulls go to both stores but stay out of nonEmpty, so they have no say in whether
    // the column becomes text.
    double v;
    const bool number = ParseNumber(b, e, v);
    const std::size_t c = columnOf[k];
    if (b == e || (number && v == context.null)) {
      slot.column->numbers.push_back(kNaN);
      slot.column->text.AppendNone();
      return;
    }
    ++nonEmpty[c];
    if (!number) {
      ++nonNumbers[c];
      CountUnreadable(c);
    }
    slot.column->numbers.push_back(number ? v : kNaN);
    slot.column->text.Append(std::string_view(b, static_cast<std::size_t>(e - b)));
  }

  // The line is kept for the first bad value only; later ones just raise the count, giving one
  // message per column however many there are.
  void CountUnreadable(std::size_t c) {
    if (unreadable[c]++ == 0) firstUnreadable[c] = rowLine;
  }

  void StoreMissing(std::size_t k) {
    const Slot& slot = slots[k];
    if (slot.mode != Mode::Text) slot.column->numbers.push_back(kNaN);
    if (slot.mode != Mode::Number) slot.column->text.AppendNone();
  }

  // Short and long rows are counted apart, each with its own limit of kToldRows. Counting goes on
  // past the limit because Finish reports the remainder.
  void Tell(int line, std::size_t have) {
    const bool shortRow = have < slots.size();
    const int seen = shortRow ? ++shortRows : ++longRows;
    if (seen > kToldRows) return;
    const std::size_t want = slots.size();
    std::string text = "row has " + std::to_string(have) + " values, its definition " +
                       std::to_string(want) + ": ";
    text += shortRow ? "the missing ones are null" : "the extra ones are dropped";
    context.messages->push_back({Message::Severity::Error, line, std::move(text)});
  }

  template <char delimiter>
  const char* ReadRow(const char* p, const char* end, int lineNumber);
  // ReadRow for the file's delimiter, known when the loop is compiled.
  const char* ReadAnyRow(const char* p, const char* end, int lineNumber) {
    switch (context.delimiter) {
      case ',':
        return ReadRow<','>(p, end, lineNumber);
      case '\t':
        return ReadRow<'\t'>(p, end, lineNumber);
      default:
        return ReadRow<' '>(p, end, lineNumber);
    }
  }
  void Finish();
};

// The plain decimal at p (a sign, up to 19 digits with at most one point), converted exactly:
// the byte after it, or null when there is none there or it needs the general conversion.
inline const char* ScanPlain(const char* p, const char* e, double& value) {
  // Unlike ParseNumber this stops at the first byte that is not part of the number, so the caller
  // must check that the field ends there.
  const bool negative = p < e && *p == '-';
  if (p < e && (*p == '-' || *p == '+')) ++p;
  std::uint64_t acc = 0;
  const char* const start = p;
  for (unsigned digit; p < e && (digit = numeric_detail::DigitOf(*p)) <= 9; ++p)
    acc = acc * 10 + digit;
  std::ptrdiff_t count = p - start;
  std::ptrdiff_t fraction = 0;
  if (p < e && *p == '.') {
    const char* const point = p;
    for (unsigned digit; ++p < e && (digit = numeric_detail::DigitOf(*p)) <= 9;)
      acc = acc * 10 + digit;
    fraction = p - point - 1;
    count += fraction;
  }
  if (count == 0 || count > 19 || acc > (std::uint64_t{1} << 53) ||
      fraction >= numeric_detail::kExactPowers)
    return nullptr;
  // Signed, the conversion is one instruction (acc is at most 2^53).
  const double d =
      static_cast<double>(static_cast<std::int64_t>(acc)) / numeric_detail::kPow10[fraction];
  value = negative && acc != 0 ? -d : d;
  return p;
}

// One row from p, the start of a line that holds one, up to its line feed or end; returns the
// start of the next line. Lines are not found first: fields end at the delimiter or the line
// feed, and a number column's plain decimal is scanned where it stands.
template <char delimiter>
const char* RowReader::ReadRow(const char* p, const char* const end, int lineNumber) {
  constexpr bool spaced = delimiter == ' ';
  constexpr bool tabbed = delimiter == '\t';
  const std::size_t n = slots.size();
  rowLine = lineNumber;
  // With a space delimiter any blank ends a field. In a tabbed file the tab is a delimiter and
  // must not be skipped as padding, or empty fields would vanish.
  const auto ends = [&](char c) { return c == '\n' || (spaced ? IsBlank(c) : c == delimiter); };
  const auto pad = [&](char c) { return c == ' ' || c == '\r' || (c == '\t' && !tabbed); };
  std::size_t k = 0;
  while (true) {
    while (p < end && pad(*p)) ++p;
    double v;
    const char* q = k < n && slots[k].mode == Mode::Number ? ScanPlain(p, end, v) : nullptr;
    if (q) {
      while (q < end && pad(*q) && !ends(*q)) ++q;
      // Something else follows the digits, as in "1e5" or "12.5m": the field is read again from
      // its start by the general path.
      if (q < end && !ends(*q)) q = nullptr;
    }
    if (q) {
      // A number column's plain decimal that fills its field is taken in one pass.
      slots[k].column->numbers.push_back(v != context.null ? v : kNaN);
      p = q;
    } else {
      const char* fb = p;
      const char* fe;
      // Quotes protect delimiters inside a value, but an unclosed quote ends at the line feed, so
      // it cannot swallow the following rows. Text between the closing quote and the next
      // delimiter is dropped.
      if (p < end && *p == '"') {
        fb = p + 1;
        fe = fb;
        while (fe < end && *fe != '"' && *fe != '\n') ++fe;
        p = fe < end && *fe == '"' ? fe + 1 : fe;
        while (p < end && !ends(*p)) ++p;
      } else {
        while (p < end && !ends(*p)) ++p;
        fe = p;
        while (fe > fb && IsBlank(fe[-1])) --fe;
      }
      // Values past the last slot are still scanned and counted, so that Tell can give the number
      // found.
      if (k < n) Store(k, fb, fe);
    }
    ++k;
    // A run of blanks is one separator and trailing blanks start no field. With a comma or tab
    // each delimiter counts: "1,,3" has three values, the second null, and "1,2," also has three,
    // the last one empty.
    if (spaced)
      while (p < end && IsBlank(*p)) ++p;
    if (p >= end || *p == '\n') break;
    if (!spaced) ++p;  // the delimiter
  }
  if (k != n) Tell(lineNumber, k);
  // Padding a short row keeps later rows at the right index in every column.
  for (; k < n; ++k) StoreMissing(k);
  ++set.rows;
  return p < end ? p + 1 : end;
}

// Words are parsed once and the rows look the result up by code, so a date repeated over many rows
// costs one parse.
void SetSeconds(Column& column) {
  const std::string_view format = ElementFormat(column.format);
  std::vector<double> perWord;
  for (const std::string& word : column.text.GetWords()) {
    double seconds = kNaN;
    // The column's own format is tried first, then ISO form. A word that fits neither gets NaN,
    // whatever the failed attempts left in seconds.
    if (!ParseDateTime(word, format, seconds) && !ParseIsoDateTime(word, seconds)) seconds = kNaN;
    perWord.push_back(seconds);
  }
  std::vector<double> seconds;
  seconds.reserve(column.text.GetCodes().size());
  for (std::uint32_t code : column.text.GetCodes())
    seconds.push_back(code == CurveText::kNone ? kNaN : perWord[code]);
  column.text.SetSeconds(std::move(seconds));
}

void RowReader::Finish() {
  for (std::size_t c = 0; c < set.columns.size(); ++c) {
    Column& column = set.columns[c];
    bool known = true;
    FormatKind(column.format, known);
    // Drops one of the two stores that Guess filled. Three non-numbers among five non-empty values
    // make text (6 > 5), two among four stay numbers (4 > 4 fails), and a column with no values at
    // all is a number column.
    if (!known) {
      // Most values not numbers: a text column.
      const bool text = nonNumbers[c] * 2 > nonEmpty[c];
      column.kind = text ? CurveKind::Text : CurveKind::Number;
      if (text) {
        column.numbers.clear();
        column.numbers.shrink_to_fit();
      } else {
        column.text = CurveText(CurveKind::Text, column.format);
      }
    }
    if (column.kind == CurveKind::DateTime) SetSeconds(column);
    // A number column's words are lost to its nulls: told, never silently.
    if (column.kind == CurveKind::Number && unreadable[c] > 0) {
      context.messages->push_back({Message::Severity::Error, firstUnreadable[c],
                                   std::to_string(unreadable[c]) +
                                       (unreadable[c] == 1 ? " value of " : " values of ") +
                                       column.mnemonic + " in " + set.name +
                                       (unreadable[c] == 1 ? " is not a number; it is null"
                                                           : " are not numbers; they are null")});
    }
  }
  const struct {
    int count;
    const char* what;
  } extra[] = {{shortRows, "too few"}, {longRows, "too many"}};
  for (const auto& told : extra) {
    // With 23 short rows, 20 have had their own message and this one tells of 3 more, at the data
    // set's line.
    if (told.count <= kToldRows) continue;
    context.messages->push_back({Message::Severity::Error, set.line,
                                 std::to_string(told.count - kToldRows) + " more rows of " +
                                     set.name + " with " + told.what + " values"});
  }
}

}  // namespace

// Takes the format of a single element out of an array format: "AF10.4;8ms" gives "F10.4". The cut
// is made only after a leading A, so the colons of a time format such as hh:mm:ss survive.
std::string_view ElementFormat(std::string_view format) {
  if (!format.empty() && (format[0] == 'A' || format[0] == 'a')) {
    format.remove_prefix(1);
    const std::size_t cut = format.find_first_of(";:");
    if (cut != std::string_view::npos) format = format.substr(0, cut);
  }
  return TrimBlanks(format);
}

// When known comes back false the returned Number is only provisional: ReadRows then reads in
// Guess mode and Finish decides from the values.
CurveKind FormatKind(std::string_view format, bool& known) {
  const std::string_view f = ElementFormat(format);
  known = true;
  if (!f.empty()) {
    const char first = f[0];
    const std::string_view rest = f.substr(1);
    if (std::strchr("FfEeIi", first) && AllOf(rest, "0123456789.Ee+-")) return CurveKind::Number;
    if ((first == 'S' || first == 's') && AllOf(rest, "0123456789")) return CurveKind::Text;
    if (IsDateTimeFormat(f)) return CurveKind::DateTime;
  }
  known = false;
  return CurveKind::Number;
}

std::vector<Column> BuildColumns(const std::vector<Item>& definitions) {
  std::vector<Column> columns;
  std::string arrayBase;  // the array whose elements may follow
  for (const Item& item : definitions) {
    std::string_view base;
    std::string_view index;
    SplitIndex(item.mnemonic, base, index);
    const bool element =
        !index.empty() && !item.format.empty() && (item.format[0] == 'A' || item.format[0] == 'a');
    // Elements join only in unbroken order. NMR[1], NMR[2], NMR[3] with A formats become one
    // column NMR with dims 3; a gap or another name starts a new column.
    if (element && !columns.empty() && !arrayBase.empty() && EqualsNoCase(base, arrayBase) &&
        index == "[" + std::to_string(columns.back().dims + 1) + "]") {
      ++columns.back().dims;
      columns.back().definitions.push_back(item);
      continue;
    }
    Column column;
    column.mnemonic = element ? std::string(base) : item.mnemonic;
    column.unit = item.unit;
    column.description = item.description;
    column.format = item.format;
    column.association = item.association;
    bool known = true;
    column.kind = FormatKind(item.format, known);
    column.text = CurveText(known ? column.kind : CurveKind::Text, item.format);
    column.definitions.push_back(item);
    columns.push_back(std::move(column));
    // Only an element [1] opens an array. After any other item the base is empty, so a stray
    // NMR[4] stays a column of its own and nothing joins it.
    arrayBase = element && index == "[1]" ? std::string(base) : std::string();
  }
  return columns;
}

std::size_t WidestRow(std::string_view body, char delimiter) {
  std::size_t widest = 0;
  std::vector<std::string> parts;
  LineCursor lines(body);
  for (std::string_view line; lines.Next(line);) {
    if (IsBlankOrComment(line)) continue;
    SplitValues(line, delimiter, parts);
    if (parts.size() > widest) widest = parts.size();
  }
  return widest;
}

std::vector<Column> PositionalColumns(std::size_t count) {
  std::vector<Column> columns(count);
  for (std::size_t i = 0; i < count; ++i) columns[i].mnemonic = "COL" + std::to_string(i + 1);
  return columns;
}

int CountRows(std::string_view body) {
  int rows = 0;
  LineCursor lines(body);
  for (std::string_view line; lines.Next(line);) rows += !IsBlankOrComment(line);
  return rows;
}

std::uint64_t BytesPerRow(const std::vector<Column>& columns) {
  std::uint64_t bytes = 0;
  for (const Column& column : columns) {
    bool known = true;
    const CurveKind kind = FormatKind(column.format, known);
    // A column whose values decide its kind holds both a number and a text until they have.
    std::uint64_t element = 0;
    if (!known || kind == CurveKind::Number) element += sizeof(double);
    if (!known || kind != CurveKind::Number) element += sizeof(std::uint32_t);
    if (known && kind == CurveKind::DateTime) element += sizeof(double);
    bytes += element * static_cast<std::uint64_t>(column.dims);
  }
  return bytes;
}

namespace {

// A word in the list, which may be moving to one twice as large, and the index's key, node and
// buckets (their array, too, at times moving); the codes, grown as they come, as much again.
constexpr std::uint64_t kWordBytes = 4 * sizeof(std::string) + 8 * sizeof(void*);
constexpr std::uint64_t kCodeGrowth = 2 * sizeof(std::uint32_t);

// What a row may add to WordBytes: a new word for each value of a column that holds texts.
std::uint64_t WordBytesPerRow(const std::vector<Column>& columns) {
  std::uint64_t bytes = 0;
  for (const Column& column : columns) {
    bool known = true;
    if (FormatKind(column.format, known) != CurveKind::Number || !known)
      bytes += (kWordBytes + kCodeGrowth) * static_cast<std::uint64_t>(column.dims);
  }
  return bytes;
}

}  // namespace

std::uint64_t WordBytes(const std::vector<Column>& columns) {
  std::uint64_t bytes = 0;
  for (const Column& column : columns)
    bytes +=
        column.text.GetNumDistinct() * kWordBytes + column.text.GetCodes().size() * kCodeGrowth;
  return bytes;
}

void ReadRows(std::string_view body, int firstLine, int rows, DataSet& set,
              const RowContext& context) {
  // The numbers are stored once, without growing.
  const auto rowCount = static_cast<std::size_t>(rows > 0 ? rows : 0);
  for (Column& column : set.columns) {
    bool known = true;
    if (FormatKind(column.format, known) == CurveKind::Number || !known)
      column.numbers.reserve(rowCount * static_cast<std::size_t>(column.dims));
  }
  RowReader reader{context, set, {}, {}, {}, {}, {}, {}, 0, 0, 0};
  reader.nonNumbers.assign(set.columns.size(), 0);
  reader.nonEmpty.assign(set.columns.size(), 0);
  reader.unreadable.assign(set.columns.size(), 0);
  reader.firstUnreadable.assign(set.columns.size(), 0);
  for (std::size_t c = 0; c < set.columns.size(); ++c) {
    Column& column = set.columns[c];
    bool known = true;
    const CurveKind kind = FormatKind(column.format, known);
    const Mode mode = !known ? Mode::Guess : kind == CurveKind::Number ? Mode::Number : Mode::Text;
    for (int d = 0; d < column.dims; ++d) {
      reader.slots.push_back({&column, mode});
      reader.columnOf.push_back(c);
    }
  }
  // The words asked of the budget every so many rows, with room for those the next rows may add.
  constexpr unsigned kRowsBetweenChecks = (1u << 10) - 1;
  const std::uint64_t ahead = (kRowsBetweenChecks + 1) * WordBytesPerRow(set.columns);
  unsigned rowsRead = 0;
  const char* p = body.data();
  const char* const end = p + body.size();
  for (int line = firstLine; p < end; ++line) {
    const char* first = p;
    while (first < end && IsBlank(*first)) ++first;
    if (first == end) break;
    if (*first == '\n' || *first == '#') {
      const void* eol = std::memchr(first, '\n', static_cast<std::size_t>(end - first));
      p = eol ? static_cast<const char*>(eol) + 1 : end;
      continue;
    }
    p = reader.ReadAnyRow(p, end, line);
    if (context.wordsHeld && ahead > 0 && (rowsRead++ & kRowsBetweenChecks) == 0)
      context.wordsHeld(WordBytes(set.columns) + ahead);
  }
  if (context.wordsHeld) context.wordsHeld(WordBytes(set.columns));
  reader.Finish();
}

}  // namespace detail
}  // namespace las3

/*
 * Turns a parsed LAS 3.0 document into a HuxDekWell with its curves, and lists the document's
 * header items. FillLas3Well drives the work: AddWellItems reads the ~Well items and sets the
 * well's null value, IndexEnds looks at the index, and from both comes the direction. That
 * direction then fixes the range items and the row order in AddCurves. The order matters, since
 * AddCurves writes the well's null value into the samples and so must run after the NULL item was
 * taken. Las3HeaderItems works apart from this, on the document alone.
 */
#include "host/Las3Well.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/NumConv.h"
#include "util/NumericText.h"
#include "util/StringUtils.h"
#include "wellmodel/CurveText.h"
#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekParam.h"

namespace lasload {

namespace {

// Only the item's side is folded, so the mnemonic to compare with must be given in upper case.
bool IsMnemonic(const las3::Item& item, const char* mnemonic) {
  return AsciiUpper(item.mnemonic) == mnemonic;
}

// A header value as the design reader takes it: a number by the settings' rules, or none.
bool ParseValue(const ReadSettings& settings, const std::string& text, double& value) {
  const bool exact = settings.exactDigits;
  if (!settings.exponents)
    return (exact ? ParseDoubleExact(value, text.c_str()) : ParseDouble(value, text.c_str())) != 0;
  return (exact ? ParseDoubleWithExponentExact(value, text.c_str())
                : ParseDoubleWithExponent(value, text.c_str())) != 0;
}

void AddText(HuxDekWell& well, const las3::Item& item) {
  well.AddParameter(std::make_unique<HuxDekParam>(item.mnemonic.c_str(), item.unit.c_str(),
                                                  item.value.c_str(), item.description.c_str()));
}

// A numeric item when the value is a number, else a text one; the number, or NaN.
double AddNumberOrText(HuxDekWell& well, const ReadSettings& settings, const las3::Item& item) {
  // NaN is the sign for "stored as text"; callers test it with isnan. The number returned is the
  // full double, while the parameter keeps it as a float.
  double number = 0;
  if (!ParseValue(settings, item.value, number)) {
    AddText(well, item);
    return std::nan("");
  }
  well.AddParameter(std::make_unique<HuxDekParam>(item.mnemonic.c_str(), item.unit.c_str(),
                                                  NarrowToFloat(number), item.description.c_str()));
  return number;
}

// A range item as the design reader makes it: its value the four-decimal text read back.
void AddRangeItem(HuxDekWell& well, const char* mnemonic, const std::string& unit, double value) {
  // The longest finite double in fixed notation has 309 digits before the point; with sign, point
  // and four decimals that is 315 characters, so the buffer holds any value.
  char text[512];
  const auto r = numconv::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
  // to_chars writes no terminating NUL, so the end comes from r.ptr. A step of 0.15244 is written
  // as "0.1524", and that text is what gets read back.
  const std::string written(text, r.ptr);
  double back = 0;
  if (ParseDouble(back, written.c_str())) {
    well.AddParameter(
        std::make_unique<HuxDekParam>(mnemonic, unit.c_str(), NarrowToFloat(back), ""));
  } else {  // an infinity
    well.AddParameter(std::make_unique<HuxDekParam>(mnemonic, unit.c_str(), written.c_str(), ""));
  }
}

// What ~Well gives of the range, as written.
struct WellRange {
  // The flags, not the values, tell whether a number was given: a file may state a number equal to
  // the default.
  double start = kDekNullValue, stop = kDekNullValue, step = kDekNullValue;
  bool startGiven = false, stopGiven = false, stepGiven = false;
  std::string unit;  // the STRT line's
};

// The ~Well items into the well, but STRT, STOP and STEP, which are returned.
WellRange AddWellItems(const las3::Document& doc, const ReadSettings& settings, HuxDekWell& well) {
  WellRange range;
  for (const las3::Item& item : doc.well) {
    if (IsMnemonic(item, "STRT")) {
      // On a repeated STRT the later line decides the flag and the unit. The unit is kept even
      // when the value is not a number.
      range.startGiven = ParseValue(settings, item.value, range.start);
      range.unit = item.unit;
    } else if (IsMnemonic(item, "STOP")) {
      range.stopGiven = ParseValue(settings, item.value, range.stop);
    } else if (IsMnemonic(item, "STEP")) {
      range.stepGiven = ParseValue(settings, item.value, range.step);
    } else if (IsMnemonic(item, "NULL")) {
      // A NULL that is not a number is a text item and leaves the well's null value.
      const double null = AddNumberOrText(well, settings, item);
      if (!std::isnan(null)) well.SetNull(NarrowToFloat(null));
    } else {
      AddText(well, item);
    }
  }
  return range;
}

// One curve of the well: an element of a column.
struct Element {
  // Borrowed from the data set, which must outlive the Element.
  const las3::Column* column;
  int element;
};

// Walks the rows in the same order as the number curves, and appends exactly one entry per row, a
// word or none, so that entry i belongs to sample i also when the log is turned over.
std::unique_ptr<CurveText> TextOf(const Element& e, const las3::DataSet& set, bool flip) {
  const las3::Column& column = *e.column;
  const std::size_t defined = column.definitions.size();
  // An array column can have fewer definitions than elements; the elements beyond them take the
  // column's own format.
  const std::string& format = static_cast<std::size_t>(e.element) < defined
                                  ? column.definitions[static_cast<std::size_t>(e.element)].format
                                  : column.format;
  auto text = std::make_unique<CurveText>(column.kind, format);
  std::vector<double> seconds;
  for (int i = 0; i < set.rows; ++i) {
    const int row = flip ? set.rows - 1 - i : i;
    if (const std::string* word = column.TextAt(row, e.element)) {
      text->Append(*word);
    } else {
      text->AppendNone();
    }
    if (column.kind == CurveKind::DateTime)
      seconds.push_back(column.text.SecondsAt(row * column.dims + e.element));
  }
  if (column.kind == CurveKind::DateTime) text->SetSeconds(std::move(seconds));
  return text;
}

// Each element of the log's columns as a curve, numbered from 1 by data column.
void AddCurves(const las3::DataSet& set, bool flip, HuxDekWell& well) {
  // For each repeated name, the next suffix to try, so that a name repeated many times does not
  // start again from _1.
  std::unordered_map<std::string, int> nextSuffix;
  int index = 1;
  for (const las3::Column& column : set.columns) {
    // The index counts elements, not columns: after the index curve, a column of 3 elements takes
    // 2, 3 and 4, and the next column starts at 5.
    for (int e = 0; e < column.dims; ++e, ++index) {
      const std::size_t at = static_cast<std::size_t>(e);
      const las3::Item* definition =
          at < column.definitions.size() ? &column.definitions[at] : nullptr;
      std::string name = definition && !definition->mnemonic.empty() ? definition->mnemonic
                         : column.dims > 1 ? column.mnemonic + "[" + std::to_string(e + 1) + "]"
                                           : column.mnemonic;
      if (well.GetCurve(name.c_str())) {
        int& n = nextSuffix[name];
        if (n == 0) n = 1;
        std::string named;
        // A suffixed name may itself stand in the file, so it is tested too: GR, GR_1, GR gives
        // the third curve first GR_1, which is taken, then GR_2.
        do {
          named = name + "_" + std::to_string(n++);
        } while (well.GetCurve(named.c_str()));
        name = std::move(named);
      }
      auto curve = std::make_unique<HuxDekCurve>(
          well, set.rows, index, name.c_str(),
          (definition ? definition->unit : column.unit).c_str(),
          definition ? definition->value.c_str() : "",
          (definition ? definition->description : column.description).c_str());
      if (column.kind == CurveKind::Number) {
        float* values = curve->GetDataPointer();
        for (int i = 0; values && i < set.rows; ++i) {
          const double v = column.NumberAt(flip ? set.rows - 1 - i : i, e);
          // A missing number arrives as NaN and must not reach the well as such, where nulls are
          // told by the well's null value.
          values[i] = std::isnan(v) ? well.GetNull() : NarrowToFloat(v);
        }
      } else {
        float* values = curve->GetDataPointer();
        std::fill(values, values + set.rows, well.GetNull());
        curve->SetText(TextOf(Element{&column, e}, set, flip));
      }
      // Added before the next element is named, as the test for a taken name asks the well.
      well.AddCurve(std::move(curve));
    }
  }
}

// The index's first and last values, when the log has a numeric index with both.
bool IndexEnds(const las3::DataSet* set, double& first, double& last) {
  // An index whose first or last value is null counts as having no ends, and the caller then falls
  // back to the header's range. The rows check comes first because row 0 and the last row are read
  // below.
  if (!set || set->rows < 1 || set->columns.empty() || set->columns[0].kind != CurveKind::Number)
    return false;
  first = set->columns[0].NumberAt(0);
  last = set->columns[0].NumberAt(set->rows - 1);
  return !std::isnan(first) && !std::isnan(last);
}

}  // namespace

ReaderState FillLas3Well(const las3::Document& doc, const ReadSettings& settings, bool headerOnly,
                         HuxDekWell& well) {
  ReaderState state;
  state.version = doc.vers;
  state.headerLocated = true;
  for (const las3::Item& item : doc.version)
    if (IsMnemonic(item, "WRAP")) state.wrapped = AsciiUpper(item.value) == "YES";

  const WellRange given = AddWellItems(doc, settings, well);
  // The state keeps the header's values as written, with their order and sign; the well gets the
  // ascending range worked out below.
  state.start = given.start;
  state.stop = given.stop;
  state.step = given.step;
  const las3::DataSet* log = doc.FirstLog();
  double first = 0, last = 0;
  const bool ends = IndexEnds(log, first, last);
  // The index's own direction where it has one, else the header's.
  const bool descending =
      ends ? first > last
           : (given.stepGiven && given.step < 0) ||
                 (given.startGiven && given.stopGiven && given.start > given.stop);
  state.flipped = descending;
  double start = ends ? first : given.start;
  double stop = ends ? last : given.stop;
  if (start > stop) std::swap(start, stop);
  const double step = given.stepGiven ? std::fabs(given.step) : 0;
  well.SetStart(NarrowToFloat(start));
  well.SetStop(NarrowToFloat(stop));
  well.SetStep(NarrowToFloat(step));
  // The STRT unit wins; the index column's unit serves only when STRT has none and the log has
  // columns.
  const std::string& unit =
      !given.unit.empty() || !log || log->columns.empty() ? given.unit : log->columns[0].unit;
  state.depthUnit = unit;
  AddRangeItem(well, "STRT", unit, start);
  AddRangeItem(well, "STOP", unit, stop);
  AddRangeItem(well, "STEP", unit, step);
  if (headerOnly && given.startGiven && given.stopGiven && step != 0) {
    // No rows read: the count the header gives, as a header-only LAS load keeps it.
    const int count = CountSamples(NarrowToFloat(given.start), NarrowToFloat(given.stop),
                                   NarrowToFloat(given.step));
    state.numSamples = count > 0 && count < INT_MAX ? count : 0;
  }
  if (!log) return state;

  for (const las3::Item& item : log->parameters) AddNumberOrText(well, settings, item);
  AddCurves(*log, descending, well);
  well.SetNumSamples(log->rows);
  // In a header-only load the count from the header's range must stand; the document's row count
  // would overwrite it.
  if (!headerOnly) state.numSamples = log->rows;
  state.samplesStored = log->rows;
  return state;
}

std::vector<HeaderItem> Las3HeaderItems(const las3::Document& doc) {
  // Each item is paired with its line number, since the sections are gathered one after the other
  // but may be interleaved in the file.
  std::vector<std::pair<int, HeaderItem>> lines;
  const auto add = [&lines](char section, const std::vector<las3::Item>& items) {
    for (const las3::Item& item : items)
      lines.push_back(
          {item.line, HeaderItem{section, item.mnemonic, item.unit, item.value, item.description}});
  };
  add('V', doc.version);
  add('W', doc.well);
  if (const las3::DataSet* log = doc.FirstLog()) add('P', log->parameters);
  // Stable, so items with the same line number keep the order in which they were gathered.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<HeaderItem> items;
  items.reserve(lines.size());
  for (auto& line : lines) items.push_back(std::move(line.second));
  return items;
}

}  // namespace lasload

// How an edited text's load differs from its file's: the load's shape (status, samples, curves),
// then each curve's kind and values, in the well or, for LAS 3.0, in every data set.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>

#include "editcheck/EditedLoad.h"
#include "reader/CurveFigures.h"
#include "reader/LasTextWriter.h"
#include "util/NumericText.h"

namespace lasload {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// How a load went, as far as an edit of the header may not change it.
std::string Shape(const LoadOutcome& outcome) {
  return std::string(StatusName(outcome.status)) + ", " +
         std::to_string(outcome.well->GetNumSamples()) + " samples, " +
         std::to_string(outcome.well->GetNumCurves()) + " curves";
}

// "1 row", "2 rows".
std::string Count(std::size_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// A sample as a load gives it.
struct Sample {
  enum Kind { Null, Number, Text } kind = Null;
  double number = 0;
  const std::string* text = nullptr;
  double seconds = kNaN;  // a date-time's
};

Sample NumberSample(double v) { return Sample{Sample::Number, v, nullptr, kNaN}; }
Sample TextSample(const std::string* text, double seconds) {
  return text ? Sample{Sample::Text, 0, text, seconds} : Sample{};
}

bool SameSeconds(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool Same(const Sample& a, const Sample& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == Sample::Number) return a.number == b.number;
  if (a.kind == Sample::Text) return *a.text == *b.text && SameSeconds(a.seconds, b.seconds);
  return true;
}

// What an edit of the null value may do: a number equal to the new null (newNull, NaN when the
// null is the file's) becomes a null. In floats for the well, which holds floats.
struct NullEdit {
  double newNull = kNaN;
  bool floats = false;
  bool Allows(const Sample& file, const Sample& edited) const {
    if (edited.kind != Sample::Null || file.kind == Sample::Null || std::isnan(newNull))
      return false;
    double v = file.number;
    if (file.kind == Sample::Text && !ParseDoubleWithExponent(v, file.text->c_str())) return false;
    return floats ? NarrowToFloat(v) == NarrowToFloat(newNull) : v == newNull;
  }
};

// The shortest decimal that reads back as v.
std::string NumberText(double v, bool floats) {
  if (floats) {
    std::string out;
    AppendLasValue(out, static_cast<float>(v));
    return out;
  }
  char text[32];
  for (int digits = 6; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    if (std::strtod(text, nullptr) == v) break;
  }
  return text;
}

std::string Describe(const Sample& s, bool floats) {
  if (s.kind == Sample::Null) return "null";
  if (s.kind == Sample::Number) return NumberText(s.number, floats);
  return '"' + *s.text + '"';
}

// The first sample of count that differs, told with how many do; empty when none does. at(i)
// gives sample i of the file's curve and of the edited text's.
template <typename At>
std::string ValuesDiffer(const std::string& curve, int count, const NullEdit& edit, At at) {
  int differ = 0;
  std::string first;
  for (int i = 0; i < count; ++i) {
    const std::pair<Sample, Sample> s = at(i);
    if (Same(s.first, s.second) || edit.Allows(s.first, s.second)) continue;
    if (differ++ == 0)
      first = "the edited text loads sample " + std::to_string(i + 1) + " of " + curve + " as " +
              Describe(s.second, edit.floats) + ", the file as " + Describe(s.first, edit.floats);
  }
  if (differ == 0) return first;
  return first + " (" + std::to_string(differ) + " of its " + Count(count, "sample") +
         (differ == 1 ? " differs)" : " differ)");
}

std::string KindsDiffer(const std::string& curve, CurveKind file, CurveKind edited) {
  if (file == edited) return std::string();
  return "the edited text loads " + curve + " as " + CurveKindName(edited) + ", the file as " +
         CurveKindName(file);
}

Sample WellSample(const HuxDekCurve& curve, int i) {
  if (const CurveText* text = curve.GetText()) return TextSample(text->At(i), text->SecondsAt(i));
  const float v = curve.GetDataPointer()[i];
  return IsNullValue(v, curve.GetWell().GetNull()) ? Sample{} : NumberSample(v);
}

std::string WellDifference(const HuxDekWell& file, const HuxDekWell& edited) {
  NullEdit edit;
  edit.floats = true;
  if (file.GetNull() != edited.GetNull()) edit.newNull = edited.GetNull();
  for (int c = 0; c < file.GetNumCurves(); ++c) {
    const HuxDekCurve& p = *file.GetCurveAt(c);
    const HuxDekCurve& q = *edited.GetCurveAt(c);
    const std::string curve = std::string("curve ") + q.GetMnem();
    std::string why = KindsDiffer(curve, p.GetKind(), q.GetKind());
    if (why.empty() && p.GetNumSamples() != q.GetNumSamples())
      why = "the edited text loads " + curve + " as " +
            Count(static_cast<std::size_t>(std::max(q.GetNumSamples(), 0)), "sample") +
            ", the file as " +
            Count(static_cast<std::size_t>(std::max(p.GetNumSamples(), 0)), "sample");
    if (why.empty() && p.GetNumSamples() > 0)
      why = ValuesDiffer(curve, p.GetNumSamples(), edit,
                         [&](int i) { return std::make_pair(WellSample(p, i), WellSample(q, i)); });
    if (!why.empty()) return why;
  }
  return std::string();
}

Sample ColumnSample(const las3::Column& column, int index) {
  const int row = index / column.dims;
  const int element = index % column.dims;
  if (column.kind == CurveKind::Number) {
    const double v = column.NumberAt(row, element);
    return std::isnan(v) ? Sample{} : NumberSample(v);
  }
  return TextSample(column.TextAt(row, element), column.text.SecondsAt(index));
}

// A data set by its data section's title word ("~Core_Data").
std::string SetName(const las3::DataSet& set) {
  return set.title.substr(0, set.title.find_first_of(" \t|"));
}

std::string DocumentDifference(const las3::Document& file, const las3::Document& edited) {
  if (file.datasets.size() != edited.datasets.size())
    return "the edited text loads as " + Count(edited.datasets.size(), "data set") +
           ", the file as " + Count(file.datasets.size(), "data set");
  NullEdit edit;
  if (file.null != edited.null) edit.newNull = edited.null;
  const auto shape = [](const las3::DataSet& set) {
    return Count(static_cast<std::size_t>(set.rows), "row") + ", " +
           Count(set.columns.size(), "curve");
  };
  for (std::size_t d = 0; d < file.datasets.size(); ++d) {
    const las3::DataSet& a = file.datasets[d];
    const las3::DataSet& b = edited.datasets[d];
    if (shape(a) != shape(b))
      return "the edited text loads " + SetName(b) + " as " + shape(b) + ", the file as " +
             shape(a);
    for (std::size_t c = 0; c < a.columns.size(); ++c) {
      const las3::Column& p = a.columns[c];
      const las3::Column& q = b.columns[c];
      std::string curve = "curve " + q.mnemonic;
      if (file.datasets.size() > 1) curve += " in " + SetName(b);
      std::string why = KindsDiffer(curve, p.kind, q.kind);
      if (why.empty() && p.dims != q.dims)
        why = "the edited text loads " + curve + " as " + Count(q.dims, "element") +
              ", the file as " + Count(p.dims, "element");
      if (why.empty())
        why = ValuesDiffer(curve, a.rows * p.dims, edit, [&](int i) {
          return std::make_pair(ColumnSample(p, i), ColumnSample(q, i));
        });
      if (!why.empty()) return why;
    }
  }
  return std::string();
}

}  // namespace

std::string LoadDifference(const LoadOutcome& file, const LoadOutcome& edited) {
  const std::string before = Shape(file);
  const std::string after = Shape(edited);
  if (before != after) return "the edited text loads as " + after + ", the file as " + before;
  if (file.las3 && edited.las3) return DocumentDifference(*file.las3, *edited.las3);
  return WellDifference(*file.well, *edited.well);
}

}  // namespace lasload

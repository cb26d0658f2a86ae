// The curves rows of a well: each curve's header, family and canonical unit and, with data, the
// figures of its values.
#include <algorithm>
#include <string>

#include "catalog/CanonicalUnits.h"
#include "catalog/CatalogFigures.h"
#include "catalog/CatalogRows.h"
#include "catalog/CatalogValues.h"
#include "export/Outputs.h"
#include "plot/CurveFamilies.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload_catalog {

namespace {

// Cells are assigned by position, so the row must already have its full width. When no value was
// counted, the five statistics stay null in the database rather than reading as a real zero.
void AddNumberFigures(Row& row, const Figures& figures) {
  if (figures.count == 0) return;
  row[kMean] = Real(figures.mean);
  row[kStd] = Real(figures.std);
  row[kP10] = Real(figures.p10);
  row[kP50] = Real(figures.p50);
  row[kP90] = Real(figures.p90);
}

// A number curve's figures in one pass over its values: nulls, range and the statistics.
lasload::CurveStats NumberFigures(Row& row, const HuxDekCurve& curve, float null) {
  lasload::CurveStats s;
  const float* values = curve.GetDataPointer();
  // A curve without a value array counts as having no samples, so the loop is skipped and both
  // counts stay zero.
  const int n = values ? curve.GetNumSamples() : 0;
  FigureBuilder<float> builder(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float v = values[i];
    if (lasload::IsNullValue(v, null)) {
      ++s.nulls;
      continue;
    }
    // The first value that is not null seeds both ends of the range, so no sentinel is needed. For
    // 5, null, 3 the result is one null, two values, minimum 3 and maximum 5.
    if (s.values++ == 0) {
      s.min = s.max = v;
    } else {
      s.min = std::min(s.min, v);
      s.max = std::max(s.max, v);
    }
    builder.Add(v);
  }
  AddNumberFigures(row, builder);
  return s;
}

// The figures of a curve's values: samples, nulls, range, the statistics of a number curve, the
// depths of its first and last sample where both it and the depth have one, and (of a text
// curve, whose samples with text are its values) the distinct texts.
void AddFigures(Row& row, const HuxDekCurve& curve, const lasload::CurveStats* textStats,
                const HuxDekCurve* depth, float null, long long samplesRead) {
  // For a number curve this call also writes the mean, deviation and percentiles into the row as a
  // side effect; a text curve never gets them.
  const lasload::CurveStats s = textStats ? *textStats : NumberFigures(row, curve, null);
  const float* depths = depth ? depth->GetDataPointer() : nullptr;
  // A negative samplesRead means the caller has no count of its own, and the curve's sample count
  // is used.
  row[kSamplesRead] = Int(samplesRead >= 0 ? samplesRead : curve.GetNumSamples());
  row[kNulls] = Int(s.nulls);
  row[kNonNull] = Int(s.values);
  if (s.values && !s.text) {
    row[kMinimum] = Real(s.min);
    row[kMaximum] = Real(s.max);
  }
  const float* values = curve.GetDataPointer();
  const CurveText* text = curve.GetText();
  // The shorter of the two lengths keeps both indexes in range. If either array is missing, n is
  // 0, neither search below runs and the depths stay null.
  const int n = depths && values ? std::min(curve.GetNumSamples(), depth->GetNumSamples()) : 0;
  const auto valued = [&](int i) {
    const bool value = text ? text->At(i) != nullptr : !lasload::IsNullValue(values[i], null);
    return value && !lasload::IsNullValue(depths[i], null);
  };
  // The backward search needs no check of its own, since it stops at first, which is known to have
  // a value. With five samples valued only at 1 and 3, it ends with first 1 and last 3; with none
  // valued, first reaches n.
  int first = 0, last = n - 1;
  while (first < n && !valued(first)) ++first;
  while (last > first && !valued(last)) --last;
  if (first < n) {
    // These follow sample order, not size, so a curve stored from the bottom up has a first depth
    // greater than its last.
    row[kFirstDepth] = Real(depths[first]);
    row[kLastDepth] = Real(depths[last]);
  }
  if (s.text) row[kDistinct] = Int(s.distinct);
}

}  // namespace

void AddNumberFigures(Row& row, FigureBuilder<float>& builder) {
  AddNumberFigures(row, builder.Finish());
}
void AddNumberFigures(Row& row, FigureBuilder<double>& builder) {
  AddNumberFigures(row, builder.Finish());
}

// Reads the mnemonic and unit back from the row, so both must be set, and the row widened, before
// the call. A cell that holds no text counts as empty.
void AddFamily(Row& row) {
  const auto text = [&](std::size_t column) {
    const std::string* value = std::get_if<std::string>(&row[column]);
    return value ? *value : std::string();
  };
  const std::string mnemonic = text(kMnemonic), unit = text(kUnit);
  const lasload::Family family = lasload::ClassifyCurve(mnemonic.c_str(), unit.c_str()).family;
  if (family != lasload::Family::Other) row[kFamily] = Text(lasload::StyleOf(family).name);
  const std::string canonical = CanonicalUnit(unit.c_str());
  if (!canonical.empty()) row[kCanonicalUnit] = Text(canonical);
}

std::vector<Row> CurveRows(const HuxDekWell& well, bool data, long long samplesRead) {
  std::vector<Row> rows;
  // The text curves' figures are the outputs' own; the number curves' are counted here, with
  // their statistics, in the same pass.
  std::vector<lasload::CurveStats> stats;
  // Left empty when the well has no text curves; below, it is indexed by curve position, and only
  // for a curve that has text.
  if (data && lasload::HasTextCurves(well)) stats = lasload::ComputeCurveStats(well);
  for (int c = 0; c < well.GetNumCurves(); ++c) {
    const HuxDekCurve& curve = *well.GetCurveAt(c);
    // These five values are positional and must match the first five names in CurveColumns.
    Row row{Int(curve.GetIndex()), Header(curve.GetMnem()), Header(curve.GetUnit()),
            Header(curve.GetValueText()), Header(curve.GetDesc())};
    // The added cells are null, and stay so unless filled below; the dataset cell is never filled
    // here.
    row.resize(CurveColumns().size());
    row[kKind] = Text(CurveKindName(curve.GetKind()));
    AddFamily(row);
    if (data)
      AddFigures(row, curve, curve.GetText() ? &stats[static_cast<std::size_t>(c)] : nullptr,
                 well.GetDepthCurve(), well.GetNull(), samplesRead);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace lasload_catalog

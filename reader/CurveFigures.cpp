#include "reader/CurveFigures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "reader/RunOnThreads.h"
#include "wellmodel/HuxDekWell.h"
#include "wellmodel/NullValue.h"

namespace lasload {

namespace {

// Below this many values a thread costs more than it saves.
constexpr long long kValuesPerThread = 1 << 18;

// The figures so far: min and max start at the infinities, which the first value replaces
// (as it would be taken itself), so that the loop has no first-value branch.
struct Running {
  int values = 0;
  int nulls = 0;
  float min = std::numeric_limits<float>::infinity();
  float max = -std::numeric_limits<float>::infinity();

  void Add(const float* data, int from, int to, float wellNull) {
    for (int i = from; i < to; ++i) {
      const float v = data[i];
      if (IsNullValue(v, wellNull)) {
        ++nulls;
        continue;
      }
      ++values;
      if (v < min) min = v;
      if (v > max) max = v;
    }
  }
  // The figures of the values that follow, taken after these: an equal value does not replace.
  void Add(const Running& later) {
    values += later.values;
    nulls += later.nulls;
    if (later.min < min) min = later.min;
    if (later.max > max) max = later.max;
  }
  ValueFigures Figures() const {
    ValueFigures figures;
    figures.values = values;
    figures.nulls = nulls;
    if (values) {
      figures.min = min;
      figures.max = max;
    }
    return figures;
  }
};

struct Column {
  const float* data;
  int count;
};

int PartsFor(long long values, int threads) {
  const long long useful = std::max<long long>(1, values / kValuesPerThread);
  return static_cast<int>(std::min<long long>(std::clamp(threads, 1, 256), useful));
}

// Each part the same share of every column, so that each thread reads its own rows.
std::vector<ValueFigures> FiguresOf(const std::vector<Column>& columns, float wellNull,
                                    int threads) {
  long long total = 0;
  for (const Column& column : columns) total += std::max(column.count, 0);
  const int parts = PartsFor(total, threads);
  std::vector<std::vector<Running>> running(static_cast<std::size_t>(parts),
                                            std::vector<Running>(columns.size()));
  RunOnThreads(parts, [&](int part) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const Column& column = columns[c];
      if (!column.data || column.count <= 0) continue;
      const long long count = column.count;
      const int from = static_cast<int>(count * part / parts);
      const int to = static_cast<int>(count * (part + 1) / parts);
      running[static_cast<std::size_t>(part)][c].Add(column.data, from, to, wellNull);
    }
  });
  std::vector<ValueFigures> figures;
  figures.reserve(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    Running all;
    for (const std::vector<Running>& part : running) all.Add(part[c]);
    figures.push_back(all.Figures());
  }
  return figures;
}

}  // namespace

bool IsNullValue(float value, float wellNull) {
  return std::isnan(value) || value == wellNull || value == kDekNullValue;
}

ValueFigures ComputeValueFigures(const float* data, int count, float wellNull, int threads) {
  return FiguresOf({Column{data, count}}, wellNull, threads).front();
}

std::vector<ValueFigures> ComputeWellFigures(const HuxDekWell& well, int threads) {
  std::vector<Column> columns;
  columns.reserve(static_cast<std::size_t>(well.GetNumCurves()));
  for (int c = 0; c < well.GetNumCurves(); ++c) {
    const HuxDekCurve& curve = *well.GetCurveAt(c);
    columns.push_back(Column{curve.GetDataPointer(), curve.GetNumSamples()});
  }
  return FiguresOf(columns, well.GetNull(), threads);
}

}  // namespace lasload

#include "reader/CurveFigures.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "reader/RunOnThreads.h"
#include "wellmodel/HuxDekWell.h"
#include "wellmodel/NullValue.h"

namespace lasload {

namespace {

// Below this many values a thread costs more than it saves.
constexpr long long kValuesPerThread = 1 << 18;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A float's bits as an int32 ordered as the floats are (but -0 below +0): the int's sign bit is
// the float's, and a negative float's other bits are flipped. Its own inverse.
inline std::int32_t OrderKey(std::int32_t bits) { return bits ^ ((bits >> 31) & INT32_MAX); }

// The least and greatest order keys of a run of values, and its nulls: the keys stay at
// INT32_MAX and INT32_MIN when no value came (no value's key is either: those are NaNs' bits).
struct KeyRange {
  std::int32_t low;
  std::int32_t high;
  std::int32_t nulls;
};

// The least and greatest are taken of the values' order keys, with a null as the key that
// changes neither end: integer compares and masks without a branch, which the compiler puts in
// vector lanes (float ones it keeps in order, for their signed zeros), wider ones where the
// processor has them. The key order loses which of two zeros came first; Figures puts it back.
// Not under ThreadSanitizer, whose runtime is not ready when the choice is made at load time.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
KeyRange
Scan(const float* data, int from, int to, float wellNull) {
  std::int32_t low = INT32_MAX;
  std::int32_t high = INT32_MIN;
  std::int32_t found = 0;
  for (int i = from; i < to; ++i) {
    const float v = data[i];
    std::int32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const std::int32_t key = OrderKey(bits);
    // All ones for a value, zero for a null.
    const std::int32_t keep = -static_cast<std::int32_t>(!IsNullSample(v, wellNull));
    found += 1 + keep;
    const std::int32_t a = (key & keep) | (INT32_MAX & ~keep);
    const std::int32_t b = (key & keep) | (INT32_MIN & ~keep);
    low = a < low ? a : low;
    high = b > high ? b : high;
  }
  return {low, high, found};
}

// The figures so far. min and max start at the infinities, which the first value replaces.
struct Running {
  int values = 0;
  int nulls = 0;
  float min = kInfinity;
  float max = -kInfinity;

  void Add(const float* data, int from, int to, float wellNull) {
    const KeyRange keys = Scan(data, from, to, wellNull);
    nulls += keys.nulls;
    values += to - from - keys.nulls;
    if (keys.low != INT32_MAX) min = std::min(min, FloatOf(keys.low));
    if (keys.high != INT32_MIN) max = std::max(max, FloatOf(keys.high));
  }
  static float FloatOf(std::int32_t key) {
    const std::int32_t bits = OrderKey(key);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  // The figures of the values that follow.
  void Add(const Running& later) {
    values += later.values;
    nulls += later.nulls;
    min = std::min(min, later.min);
    max = std::max(max, later.max);
  }
  // A single pass keeps the first of equal values: of a zero min or max (no value on its far
  // side), the first zero of the column.
  ValueFigures Figures(const float* data, int count, float wellNull) const {
    ValueFigures figures;
    figures.values = values;
    figures.nulls = nulls;
    if (!values) return figures;
    figures.min = min;
    figures.max = max;
    if (min == 0 || max == 0) {
      for (int i = 0; i < count; ++i) {
        if (data[i] != 0 || IsNullValue(data[i], wellNull)) continue;
        if (min == 0) figures.min = data[i];
        if (max == 0) figures.max = data[i];
        break;
      }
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
    figures.push_back(all.Figures(columns[c].data, columns[c].count, wellNull));
  }
  return figures;
}

// The values from to to of one curve made NaN where null; what must be kept aside is added to
// kept.
void NullsToNan(float* data, int from, int to, float null, std::vector<KeptValue>& kept) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Most values have nothing to keep aside: a count, then a select, both vectorised.
  int others = 0;
  for (int i = from; i < to; ++i) {
    const float v = data[i];
    others += (v != v) | (v == kDekNullValue && v != null);
  }
  if (others == 0) {
    for (int i = from; i < to; ++i) {
      const float v = data[i];
      data[i] = v == null || v == kDekNullValue ? nan : v;
    }
    return;
  }
  for (int i = from; i < to; ++i) {
    const float v = data[i];
    if (v == null) {
      data[i] = nan;
    } else if (v == kDekNullValue) {
      kept.push_back({i, v});
      data[i] = nan;
    } else if (std::isnan(v)) {
      kept.push_back({i, v});
    }
  }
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

std::vector<std::vector<KeptValue>> NullsToNan(HuxDekWell& well, int threads) {
  const float null = well.GetNull();
  const std::size_t curves = static_cast<std::size_t>(well.GetNumCurves());
  long long total = 0;
  for (std::size_t c = 0; c < curves; ++c) {
    const HuxDekCurve& curve = *well.GetCurveAt(static_cast<int>(c));
    if (curve.GetDataPointer()) total += std::max(curve.GetNumSamples(), 0);
  }
  const int parts = PartsFor(total, threads);
  // Each part the same share of every curve; what each keeps aside is put together in order.
  std::vector<std::vector<std::vector<KeptValue>>> kept(
      static_cast<std::size_t>(parts), std::vector<std::vector<KeptValue>>(curves));
  RunOnThreads(parts, [&](int part) {
    for (std::size_t c = 0; c < curves; ++c) {
      HuxDekCurve& curve = *well.GetCurveAt(static_cast<int>(c));
      float* data = curve.GetDataPointer();
      const long long count = data ? std::max(curve.GetNumSamples(), 0) : 0;
      const int from = static_cast<int>(count * part / parts);
      const int to = static_cast<int>(count * (part + 1) / parts);
      NullsToNan(data, from, to, null, kept[static_cast<std::size_t>(part)][c]);
    }
  });
  std::vector<std::vector<KeptValue>> all(curves);
  for (std::size_t c = 0; c < curves; ++c) {
    for (std::vector<std::vector<KeptValue>>& part : kept)
      all[c].insert(all[c].end(), part[c].begin(), part[c].end());
  }
  return all;
}

}  // namespace lasload

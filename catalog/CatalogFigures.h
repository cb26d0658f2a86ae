// The statistics of one curve's values for the catalog: count, mean, standard deviation and the
// 10th, 50th and 90th percentiles of the values that are not null, beside the minimum and maximum
// the outputs already give.
//
// Values are copied in the one pass over the curve's values, in their own type (a LAS curve's
// floats, a LAS 3.0 column's doubles), into a buffer of the thread's that the next builder on the
// thread reuses (so one builder at a time on a thread). Sums are in double precision: the mean is
// the values' sum over their count and the standard deviation the population's (numpy's nanstd
// with ddof 0), from the squared differences from the mean, as numpy computes them. Percentiles
// are numpy's default, the "linear" method: for p in [0, 1] over n sorted values x,
// h = (n - 1) p and the percentile is x[floor h] + (h - floor h) (x[floor h + 1] - x[floor h]).
// The order statistics come from selections (std::nth_element) on the copy, each on what lies
// above the one before, not from a full sort.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lasload_catalog {

struct Figures {
  std::int64_t count = 0;  // values that are not null
  double mean = 0;
  double std = 0;
  double p10 = 0;
  double p50 = 0;
  double p90 = 0;
};

// The percentile (p in [0, 1]) of values by the linear method, reordering them; values not empty.
// The values from first on are those not below the order statistic first - 1 (0: any values), as
// an earlier call for a lower percentile leaves them: the selection looks only there.
template <typename T>
double Percentile(std::vector<T>& values, double p, std::size_t first = 0) {
  const double h = static_cast<double>(values.size() - 1) * p;
  const double below = std::floor(h);
  const auto lo = static_cast<std::size_t>(below);
  const auto begin = values.begin();
  std::nth_element(begin + static_cast<std::ptrdiff_t>(std::min(first, lo)),
                   begin + static_cast<std::ptrdiff_t>(lo), values.end());
  const double a = values[lo];
  if (lo + 1 >= values.size()) return a;
  // What follows the lo-th is not below it: the next order statistic is the least of the rest.
  const double b = *std::min_element(begin + static_cast<std::ptrdiff_t>(lo) + 1, values.end());
  const double t = h - below;
  // Interpolated from the nearer end, as numpy does, so that the figures agree to the bit.
  return t >= 0.5 ? b - (b - a) * (1 - t) : a + (b - a) * t;
}

template <typename T>
class FigureBuilder {
 public:
  // Makes room for the values of a curve of n samples.
  explicit FigureBuilder(std::size_t n = 0) : m_values(Buffer()) {
    m_values.clear();
    m_values.reserve(n);
  }
  FigureBuilder(const FigureBuilder&) = delete;
  FigureBuilder& operator=(const FigureBuilder&) = delete;

  void Add(T value) {
    m_values.push_back(value);
    m_sum += value;
  }
  std::int64_t Count() const { return static_cast<std::int64_t>(m_values.size()); }

  // The figures; the copy of the values is reordered. Of no value, a count of 0.
  Figures Finish() {
    Figures figures;
    figures.count = Count();
    if (m_values.empty()) return figures;
    const double n = static_cast<double>(m_values.size());
    figures.mean = m_sum / n;
    double squares = 0;
    for (const T v : m_values) squares += (v - figures.mean) * (v - figures.mean);
    figures.std = std::sqrt(squares / n);
    // Each selection leaves the values above its order statistic after it: the next looks there.
    const auto above = [&](double p) {
      return static_cast<std::size_t>(std::floor((n - 1) * p)) + 1;
    };
    figures.p10 = Percentile(m_values, 0.1);
    figures.p50 = Percentile(m_values, 0.5, above(0.1));
    figures.p90 = Percentile(m_values, 0.9, above(0.5));
    return figures;
  }

 private:
  // The thread's buffer: a large curve's allocation is made once per thread, not once per curve.
  static std::vector<T>& Buffer() {
    static thread_local std::vector<T> buffer;
    return buffer;
  }

  std::vector<T>& m_values;
  double m_sum = 0;
};

}  // namespace lasload_catalog

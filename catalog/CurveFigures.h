// The statistics of one curve's values for the catalog: count, mean, standard deviation and the
// 10th, 50th and 90th percentiles of the values that are not null, beside the minimum and maximum
// the outputs already give.
//
// Values are taken in double precision, one at a time (the mean and the variance by Welford's
// update, in the same pass); the standard deviation is the population's (numpy's nanstd with
// ddof 0). Percentiles are numpy's default, the "linear" method: for p in [0, 1] over n sorted
// values x, h = (n - 1) p and the percentile is x[floor h] + (h - floor h) (x[floor h + 1] -
// x[floor h]). The order statistics come from a selection (std::nth_element) on a copy of the
// values, not from a full sort.
#pragma once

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

class FigureBuilder {
 public:
  // Reserves room for the values of a curve of n samples.
  explicit FigureBuilder(std::size_t n = 0) { m_values.reserve(n); }
  void Add(double value) {
    m_values.push_back(value);
    const double delta = value - m_mean;
    m_mean += delta / static_cast<double>(m_values.size());
    m_m2 += delta * (value - m_mean);
  }
  std::int64_t Count() const { return static_cast<std::int64_t>(m_values.size()); }
  // The figures; the builder's copy of the values is reordered. Of no value, a count of 0.
  Figures Finish();

 private:
  std::vector<double> m_values;
  double m_mean = 0;
  double m_m2 = 0;  // the sum of squared differences from the running mean
};

// The percentile (p in [0, 1]) of values by the linear method, reordering them; values not empty.
double Percentile(std::vector<double>& values, double p);

}  // namespace lasload_catalog

// The statistics of one curve's values for the catalog: count, mean, standard deviation and the
// 10th, 50th and 90th percentiles of the values that are not null, beside the minimum and maximum
// the outputs already give.
//
// Values are taken in double precision in the one pass over the curve's values, which copies
// them; the mean is their sum over their count and the standard deviation the population's
// (numpy's nanstd with ddof 0), from the squared differences from the mean, as numpy computes
// them. Percentiles are numpy's default, the "linear" method: for p in [0, 1] over n sorted
// values x, h = (n - 1) p and the percentile is x[floor h] + (h - floor h) (x[floor h + 1] -
// x[floor h]). The order statistics come from selections (std::nth_element) on the copy, each
// on what lies above the one before, not from a full sort.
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
    m_sum += value;
  }
  std::int64_t Count() const { return static_cast<std::int64_t>(m_values.size()); }
  // The figures; the builder's copy of the values is reordered. Of no value, a count of 0.
  Figures Finish();

 private:
  std::vector<double> m_values;
  double m_sum = 0;
};

// The percentile (p in [0, 1]) of values by the linear method, reordering them; values not empty.
// The values from first on are those not below the order statistic first - 1 (0: any values), as
// an earlier call for a lower percentile leaves them: the selection looks only there.
double Percentile(std::vector<double>& values, double p, std::size_t first = 0);

}  // namespace lasload_catalog

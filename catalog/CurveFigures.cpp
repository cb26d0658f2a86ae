#include "catalog/CurveFigures.h"

#include <algorithm>
#include <cmath>

namespace lasload_catalog {

double Percentile(std::vector<double>& values, double p) {
  const double h = static_cast<double>(values.size() - 1) * p;
  const double below = std::floor(h);
  const auto lo = static_cast<std::ptrdiff_t>(below);
  std::nth_element(values.begin(), values.begin() + lo, values.end());
  const double a = values[static_cast<std::size_t>(lo)];
  if (lo + 1 >= static_cast<std::ptrdiff_t>(values.size())) return a;
  // What follows the lo-th is not below it: the next order statistic is the least of the rest.
  const double b = *std::min_element(values.begin() + lo + 1, values.end());
  const double t = h - below;
  // Interpolated from the nearer end, as numpy does, so that the figures agree to the bit.
  return t >= 0.5 ? b - (b - a) * (1 - t) : a + (b - a) * t;
}

Figures FigureBuilder::Finish() {
  Figures figures;
  figures.count = Count();
  if (m_values.empty()) return figures;
  figures.mean = m_mean;
  figures.std = std::sqrt(m_m2 / static_cast<double>(m_values.size()));
  figures.p10 = Percentile(m_values, 0.1);
  figures.p50 = Percentile(m_values, 0.5);
  figures.p90 = Percentile(m_values, 0.9);
  return figures;
}

}  // namespace lasload_catalog

#include "catalog/CurveFigures.h"

#include <algorithm>
#include <cmath>

namespace lasload_catalog {

double Percentile(std::vector<double>& values, double p, std::size_t first) {
  const double h = static_cast<double>(values.size() - 1) * p;
  const double below = std::floor(h);
  const auto lo = static_cast<std::ptrdiff_t>(below);
  const auto from =
      static_cast<std::ptrdiff_t>(std::min<std::size_t>(first, static_cast<std::size_t>(lo)));
  std::nth_element(values.begin() + from, values.begin() + lo, values.end());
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
  const double n = static_cast<double>(m_values.size());
  figures.mean = m_sum / n;
  double squares = 0;
  for (const double v : m_values) squares += (v - figures.mean) * (v - figures.mean);
  figures.std = std::sqrt(squares / n);
  // Each selection leaves the values above its order statistic after it: the next looks there.
  const auto above = [&](double p) {
    return static_cast<std::size_t>(std::floor(static_cast<double>(m_values.size() - 1) * p)) + 1;
  };
  figures.p10 = Percentile(m_values, 0.1);
  figures.p50 = Percentile(m_values, 0.5, above(0.1));
  figures.p90 = Percentile(m_values, 0.9, above(0.5));
  return figures;
}

}  // namespace lasload_catalog

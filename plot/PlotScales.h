// The scales curves are drawn on: a track's horizontal axis, linear or logarithmic, with its
// grid, and the ticks, autoscales and --scale overrides that make one.
#pragma once

#include <vector>

namespace lasload {

struct AxisScale {
  bool log = false;
  double left = 0;            // value at the track's left edge
  double right = 1;           // value at the track's right edge
  std::vector<double> major;  // grid lines, labelled at the ends
  std::vector<double> minor;  // lighter grid lines
};

// Nice tick positions (1, 2 or 5 times a power of ten apart) covering [lo, hi], about count
// intervals; the first and last tick enclose the range.
std::vector<double> NiceTicks(double lo, double hi, int count);

bool IsResistivityLike(const char* mnem, const char* unit);

// The autoscale of a curve for the given non-null values (those in the plotted depth window).
AxisScale ChooseScale(const std::vector<float>& values, bool resistivityLike);

// A --scale override of one curve: FROM:TO (logarithmic when the curve's family is, else
// linear; FROM may exceed TO for a scale that runs right to left), log (the family's
// logarithmic scale, else decades enclosing the values) or linear (autoscaled linear).
struct ScaleOverride {
  enum Kind { Range, Log, Linear } kind = Range;
  double from = 0;
  double to = 1;
};

}  // namespace lasload

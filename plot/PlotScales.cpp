// The scale maths: ticks, fixed and automatic scales, a value's place on a scale.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "plot/CurveFamilies.h"
#include "plot/PlotLayout.h"
#include "util/StringUtils.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload {

namespace {

// Splits raw into a power of ten and a factor from 1 up to 10, then rounds the factor to 1, 2, 5
// or 10: 37.5 is 3.75 times 10, so the step is 50. raw must be positive, as its logarithm is
// taken; NiceTicks opens a flat range before calling.
double NiceStep(double raw) {
  const double exponent = std::floor(std::log10(raw));
  const double base = std::pow(10.0, exponent);
  const double f = raw / base;
  const double nice = f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10;
  return nice * base;
}

// A scale with given ends: ten equal divisions when linear, the usual cycles when logarithmic.
AxisScale FixedScale(bool log, double left, double right) {
  AxisScale scale;
  scale.log = log;
  scale.left = left;
  scale.right = right;
  // Both ends must be positive, since the major lines multiply up from the lower one: 0.2 to 2000
  // gives 0.2, 2, 20, 200 and 2000. The 1e-9 margin keeps the last line when rounding lands it
  // just past the end.
  if (log) {
    const double lo = std::min(left, right), hi = std::max(left, right);
    for (double m = lo; m <= hi * (1 + 1e-9); m *= 10) scale.major.push_back(m);
    for (double e = std::floor(std::log10(lo)); std::pow(10.0, e) <= hi; ++e) {
      for (int k = 1; k <= 9; ++k) {
        const double v = k * std::pow(10.0, e);
        if (v > lo * (1 + 1e-9) && v < hi * (1 - 1e-9)) scale.minor.push_back(v);
      }
    }
  } else {
    // Steps 0, 5 and 10 are major, so 0 to 150 has them at 0, 75 and 150. Left may exceed right.
    for (int i = 0; i <= 10; ++i)
      (i % 5 ? scale.minor : scale.major).push_back(left + (right - left) * i / 10);
  }
  return scale;
}

bool IsResistivityFamily(Family f) {
  return f == Family::DeepResistivity || f == Family::MediumResistivity ||
         f == Family::ShallowResistivity;
}

AxisScale AutoScale(const std::vector<float>& values, bool allowLog, bool forceLog) {
  AxisScale scale;
  if (values.empty()) {
    scale.major = NiceTicks(0, 1, 4);
  } else {
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    // The ratio is taken in double, where two floats cannot overflow it. Exactly 1000 stays
    // linear, and a minimum of zero or less does so even under forceLog.
    if (allowLog && *lo > 0 && (forceLog || double(*hi) / *lo > 1000)) {
      scale.log = true;
      const double first = std::floor(std::log10(double(*lo)));
      // At least one decade, or values that are all 10 would give equal ends and ScaleX would
      // divide by zero.
      const double last = std::max(first + 1, std::ceil(std::log10(double(*hi))));
      for (double e = first; e <= last; ++e) {
        scale.major.push_back(std::pow(10.0, e));
        for (int k = 2; k <= 9 && e < last; ++k) scale.minor.push_back(k * std::pow(10.0, e));
      }
    } else {
      scale.major = NiceTicks(*lo, *hi, 4);
    }
  }
  if (!scale.log) {
    for (std::size_t i = 0; i + 1 < scale.major.size(); ++i) {
      scale.minor.push_back((scale.major[i] + scale.major[i + 1]) / 2);
    }
  }
  // Each branch above leaves at least two major ticks, so the ends exist and differ.
  scale.left = scale.major.front();
  scale.right = scale.major.back();
  return scale;
}

}  // namespace

AxisScale FixedAxisScale(bool log, double left, double right) {
  return FixedScale(log, left, right);
}

AxisScale ScaleOfKind(const PlotCurve& plotCurve, const CurveClass& kind,
                      const std::vector<float>& values) {
  const HuxDekCurve& curve = *plotCurve.curve;
  if (!plotCurve.scale) {
    if (kind.scale.fixed) return FixedScale(kind.scale.log, kind.scale.left, kind.scale.right);
    return AutoScale(values, IsResistivityLike(curve.GetMnem(), curve.GetUnit()), false);
  }
  const ScaleOverride& o = *plotCurve.scale;
  switch (o.kind) {
    case ScaleOverride::Range:
      // A range with an end at zero or below is drawn linear even for a resistivity family.
      return FixedScale(IsResistivityFamily(kind.family) && o.from > 0 && o.to > 0, o.from, o.to);
    case ScaleOverride::Log:
      if (kind.scale.fixed && kind.scale.log)
        return FixedScale(true, kind.scale.left, kind.scale.right);
      return AutoScale(values, true, true);
    case ScaleOverride::Linear:
      break;
  }
  // Linear skips the family's fixed scale and fits the values instead.
  return AutoScale(values, false, false);
}

double ScaleX(const AxisScale& scale, double v, double left, double width) {
  double f;
  if (scale.log) {
    // Zero and negative values are raised to the lower end before the logarithm; on a reversed
    // scale that is the right edge. On 0.2 to 2000, 20 falls halfway.
    const double low = std::min(scale.left, scale.right);
    f = (std::log10(std::max(v, low)) - std::log10(scale.left)) /
        (std::log10(scale.right) - std::log10(scale.left));
  } else {
    f = (v - scale.left) / (scale.right - scale.left);
  }
  return left + std::clamp(f, 0.0, 1.0) * width;
}

std::vector<double> NiceTicks(double lo, double hi, int count) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {0, 1};
  if (lo > hi) std::swap(lo, hi);
  // The test is relative to hi. A flat 50 opens to 45 to 55, a flat 0 to -1 to 1.
  if (hi - lo <= std::fabs(hi) * 1e-9) {
    // A flat range: open it around the value.
    const double pad = lo == 0 ? 1 : std::fabs(lo) * 0.1;
    lo -= pad;
    hi += pad;
  }
  const double step = NiceStep((hi - lo) / std::max(count, 1));
  const double first = std::floor(lo / step);
  const double last = std::ceil(hi / step);
  std::vector<double> ticks;
  // Multiplying a whole k avoids summing rounding errors. For 3 to 97 and count 4 the step is 20
  // and the ticks run from 0 to 100.
  for (double k = first; k <= last && ticks.size() < 1000; ++k) ticks.push_back(k * step);
  if (ticks.size() < 2) ticks.push_back(ticks.empty() ? lo : ticks.back() + step);
  return ticks;
}

bool IsResistivityLike(const char* mnem, const char* unit) {
  std::string u;
  for (const char c : AsciiUpper(unit)) {
    // Only letters are kept, so "ohm.m" and "OHMM" compare alike.
    if (std::isalpha(static_cast<unsigned char>(c))) u += c;
  }
  if (u.rfind("OHM", 0) == 0) return true;
  const std::string m = AsciiUpper(mnem);
  if (m.find("RES") != std::string::npos) return true;
  static const char* const prefixes[] = {"ILD",  "ILM",   "IDPH", "IMPH", "LLD", "LLS",
                                         "LLM",  "MSFL",  "SFL",  "RXO",  "RT",  "RDEP",
                                         "RMED", "RSHAL", "HDRS", "HMRS"};
  for (const char* p : prefixes) {
    if (m.rfind(p, 0) == 0) return true;
  }
  return false;
}

AxisScale ChooseScale(const std::vector<float>& values, bool resistivityLike) {
  return AutoScale(values, resistivityLike, false);
}

AxisScale CurveScale(const PlotCurve& plotCurve, const std::vector<float>& values) {
  const HuxDekCurve& curve = *plotCurve.curve;
  return ScaleOfKind(plotCurve, ClassifyCurve(curve.GetMnem(), curve.GetUnit()), values);
}

}  // namespace lasload

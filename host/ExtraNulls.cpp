/*
 * Narrows the listed values to floats, then overwrites matching samples in place and counts them.
 */
#include "host/ExtraNulls.h"

#include <algorithm>
#include <cmath>

#include "wellmodel/HuxDekWell.h"

namespace lasload {

std::size_t ApplyExtraNulls(HuxDekWell& well, const std::vector<double>& values) {
  std::vector<float> extra;
  for (const double v : values) {
    // The double 0.1 would not equal a sample stored as 0.1f, so the values are narrowed before
    // comparing.
    if (std::isfinite(v)) extra.push_back(static_cast<float>(v));
  }
  const float null = well.GetNull();
  // The well's null itself changes nothing.
  extra.erase(std::remove(extra.begin(), extra.end(), null), extra.end());
  std::size_t changed = 0;
  if (extra.empty()) return changed;
  // Curve 0 is the index, so its depths survive even when one equals a listed value.
  for (int c = 1; c < well.GetNumCurves(); ++c) {
    HuxDekCurve& curve = *well.GetCurveAt(c);
    float* data = curve.GetDataPointer();
    if (!data || curve.GetKind() != CurveKind::Number) continue;
    for (int i = 0; i < curve.GetNumSamples(); ++i) {
      if (std::find(extra.begin(), extra.end(), data[i]) != extra.end()) {
        data[i] = null;
        ++changed;
      }
    }
  }
  return changed;
}

}  // namespace lasload

// The figures shared by info and json.
#include <algorithm>
#include <cmath>

#include "export/Outputs.h"
#include "wellmodel/HuxDekWell.h"
#include "wellmodel/NullValue.h"

namespace lasload {

bool IsNullValue(float value, float wellNull) {
  return std::isnan(value) || value == wellNull || value == kDekNullValue;
}

int SamplesRead(const lasload::LoadOutcome& outcome) {
  const bool toTheEnd = outcome.status == lasload::LoadStatus::Loaded ||
                        outcome.status == lasload::LoadStatus::LoadedWithErrors;
  return toTheEnd ? outcome.reader.numSamples : outcome.reader.samplesStored;
}

std::vector<CurveStats> ComputeCurveStats(const HuxDekWell& well) {
  std::vector<CurveStats> all;
  all.reserve(static_cast<std::size_t>(well.GetNumCurves()));
  for (int c = 0; c < well.GetNumCurves(); ++c) {
    const HuxDekCurve& curve = *well.GetCurveAt(c);
    CurveStats stats;
    const float* data = curve.GetDataPointer();
    for (int i = 0; data && i < curve.GetNumSamples(); ++i) {
      const float v = data[i];
      if (IsNullValue(v, well.GetNull())) {
        ++stats.nulls;
      } else if (stats.values++ == 0) {
        stats.min = stats.max = v;
      } else {
        stats.min = std::min(stats.min, v);
        stats.max = std::max(stats.max, v);
      }
    }
    all.push_back(stats);
  }
  return all;
}

}  // namespace lasload

// The figures shared by info and json.
#include <cstdint>
#include <vector>

#include "export/Outputs.h"
#include "reader/CurveFigures.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload {

namespace {

// The words a text may keep are those ever interned, some perhaps no longer held by a sample:
// the distinct texts are counted from the samples themselves.
CurveStats TextStats(const CurveText& text, int numSamples) {
  CurveStats stats;
  stats.text = true;
  // One flag per interned word, indexed by the word's code. The size also serves as the bound that
  // the codes are checked against below.
  std::vector<bool> seen(text.GetNumDistinct(), false);
  for (int i = 0; i < numSamples; ++i) {
    // The curve may have more samples than the text has codes. With 3 codes and 5 samples, samples
    // 3 and 4 take kNone and count as nulls instead of reading past the array.
    const std::uint32_t code =
        i < text.GetNumSamples() ? text.GetCodes()[static_cast<std::size_t>(i)] : CurveText::kNone;
    if (code == CurveText::kNone || code >= seen.size()) {
      ++stats.nulls;
      continue;
    }
    ++stats.values;
    // Only the first sight of a code counts: codes 0, 2, 2 give 3 values but 2 distinct.
    if (!seen[code]) ++stats.distinct;
    seen[code] = true;
  }
  return stats;
}

}  // namespace

// A load that reached the end reports the reader's full sample count; any other status reports
// only what was stored before it stopped.
int SamplesRead(const lasload::LoadOutcome& outcome) {
  const bool toTheEnd = outcome.status == lasload::LoadStatus::Loaded ||
                        outcome.status == lasload::LoadStatus::LoadedWithErrors;
  return toTheEnd ? outcome.reader.numSamples : outcome.reader.samplesStored;
}

// The result has one entry per curve in curve order, text curves included, because callers index
// it with the curve's own number.
std::vector<CurveStats> ComputeCurveStats(const HuxDekWell& well, int threads) {
  const std::vector<ValueFigures> figures = ComputeWellFigures(well, threads);
  std::vector<CurveStats> all;
  all.reserve(static_cast<std::size_t>(well.GetNumCurves()));
  for (int c = 0; c < well.GetNumCurves(); ++c) {
    const HuxDekCurve& curve = *well.GetCurveAt(c);
    if (const CurveText* text = curve.GetText()) {
      all.push_back(TextStats(*text, curve.GetNumSamples()));
      continue;
    }
    const ValueFigures& numbers = figures[static_cast<std::size_t>(c)];
    CurveStats stats;
    stats.nulls = numbers.nulls;
    stats.values = numbers.values;
    stats.min = numbers.min;
    stats.max = numbers.max;
    all.push_back(stats);
  }
  return all;
}

bool HasTextCurves(const HuxDekWell& well) {
  for (int c = 0; c < well.GetNumCurves(); ++c) {
    if (well.GetCurveAt(c)->GetText()) return true;
  }
  return false;
}

}  // namespace lasload

// Wells built by hand for the tests of the outputs and of the plot, which write them.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/LoadFile.h"
#include "wellmodel/CurveText.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload_test {

inline HuxDekCurve* AddCurve(HuxDekWell& well, int index, const char* mnem, const char* unit,
                             std::vector<float> values) {
  auto curve = std::make_unique<HuxDekCurve>(well, static_cast<int>(values.size()), index, mnem,
                                             unit, "", "");
  std::copy(values.begin(), values.end(), curve->GetDataPointer());
  HuxDekCurve* raw = curve.get();
  well.AddCurve(std::move(curve));
  return raw;
}

// A load of an empty well, to be filled by the test.
inline lasload::LoadOutcome EmptyLoad(const std::string& path) {
  lasload::LoadOutcome load;
  load.path = path;
  load.well = std::make_unique<HuxDekWell>();
  return load;
}

// Depth, a number curve, a zone curve (a sample without text, a word with a comma and a quote,
// a word that comes back) and a date-time curve with a date it could not read.
inline lasload::LoadOutcome TextLoad() {
  constexpr float kNull = -999.25f;
  lasload::LoadOutcome load = EmptyLoad("w.las");
  HuxDekWell& well = *load.well;
  well.SetNull(kNull);
  well.SetNumSamples(5);
  AddCurve(well, 1, "DEPT", "", {10, 11, 12, 13, 14});
  AddCurve(well, 2, "GR", "", {50, 60, kNull, 70, 80});
  HuxDekCurve* zone = AddCurve(well, 3, "ZONE", "", std::vector<float>(5, kNull));
  auto words = std::make_unique<CurveText>(CurveKind::Text, "S");
  words->Append("SAND");
  words->Append("SAND");
  words->AppendNone();
  words->Append("SH,\"A\"");
  words->Append("SAND");
  zone->SetText(std::move(words));
  HuxDekCurve* time = AddCurve(well, 4, "TIME", "", std::vector<float>(5, kNull));
  auto dates = std::make_unique<CurveText>(CurveKind::DateTime, "YYYY-MM-DD");
  for (const char* d : {"1970-01-02", "1970-01-03", "1970-01-03", "bad", "2000-01-01"})
    dates->Append(d);
  dates->SetSeconds({86400, 172800, 172800, std::nan(""), 946684800});
  time->SetText(std::move(dates));
  return load;
}

}  // namespace lasload_test

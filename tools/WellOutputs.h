// The command's text outputs of a loaded well: the readable summary (info), the JSON document
// (json) and the comma-separated table (csv). Each writes to a stdio stream and reports nothing
// itself: the caller checks the stream for write errors.
//
// A curve value counts as null when it equals the well's null value, the reader's fill -999.25
// (a file may declare another null but the reader fills what it lacks with -999.25), or is NaN.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/BoxRecorder.h"
#include "tools/WellLoad.h"

class HuxDekCurve;
class HuxDekWell;

namespace lasload_tool {

// Everything an output may show: the file, how the load ended, the well, the boxes shown.
struct LoadReport {
  const std::string& path;
  const LoadResult& load;
  const HuxDekWell& well;
  const std::vector<BoxRecord>& boxes;
};

struct CurveStats {
  int nulls = 0;
  int values = 0;  // non-null values
  float min = 0;
  float max = 0;
};

bool IsNullValue(float value, float wellNull);
CurveStats ComputeStats(const HuxDekCurve& curve, float wellNull);

// The well's curves with the depth (column 1) first, the others in the well's order.
std::vector<const HuxDekCurve*> DepthFirstCurves(const HuxDekWell& well);

void WriteInfo(std::FILE* out, const LoadReport& report, bool colour);
void WriteJson(std::FILE* out, const LoadReport& report, bool withValues);
void WriteCsv(std::FILE* out, const HuxDekWell& well);

}  // namespace lasload_tool

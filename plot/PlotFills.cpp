// What a petrophysicist looks for first, drawn in: the gamma ray shaded from its sand line, the
// neutron-density crossover shaded, and the caliper read against the bit size.
#include <algorithm>
#include <cmath>

#include "platform/CString.h"
#include "plot/PlotLayout.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload {

namespace {

const char* const kSandFill = "#e3c16f";
const char* const kCrossoverFill = "#f39c12";

// The sand line: the gamma ray that the cleanest twentieth of the window reads at or below.
constexpr double kSandQuantile = 0.05;

// The values of a curve in the layout's window that the plot draws.
std::vector<float> WindowValues(const PlotLayout& layout, const HuxDekCurve& curve,
                                float wellNull) {
  std::vector<float> values;
  const float* data = curve.GetDataPointer();
  const int n = std::min(curve.GetNumSamples(), static_cast<int>(layout.depths.size()));
  for (int i = 0; data && i < n; ++i) {
    const double d = layout.depths[static_cast<std::size_t>(i)];
    if (!std::isnan(d) && d >= layout.top && d <= layout.bottom && IsDrawnValue(data[i], wellNull))
      values.push_back(data[i]);
  }
  return values;
}

// The first curve of the track of one of the families, drawn on its family's scale; npos if none.
std::size_t FindFamily(const std::vector<CurveDrawing>& track, std::initializer_list<Family> fs) {
  for (const Family f : fs) {
    for (std::size_t i = 0; i < track.size(); ++i) {
      if (track[i].family == f && track[i].familyScale && track[i].hasValues && !track[i].text)
        return i;
    }
  }
  return std::string::npos;
}

// Inches in one unit of a caliper or bit size; 0 for a unit that is not one of theirs.
double InchesPer(const std::string& unit) {
  const std::string u = NormalUnit(unit.c_str());
  if (u == "IN" || u == "INCH" || u == "INCHES") return 1;
  if (u == "MM") return 1 / 25.4;
  if (u == "CM") return 1 / 2.54;
  return 0;
}

// The caliper scale around a bit size, both in one unit: ten steps wide, the bit size a little
// over two steps from the left edge, a step an inch (25 mm, 2.5 cm). An 8.5 in bit gives the
// usual 6 to 16 in; a 6 in slim hole 4 to 14 in.
std::pair<double, double> CaliperEnds(double bitSize, double inchesPerUnit) {
  const double step = inchesPerUnit == 1 ? 1 : inchesPerUnit < 0.1 ? 25 : 2.5;
  // A bit given in another unit (152 mm) is still the bit a round number names (6 in).
  const double left = std::max(0.0, std::floor(bitSize / step + 0.05) * step - 2 * step);
  return {left, left + 10 * step};
}

struct BitSize {
  double inches = 0;  // 0: the well gives none
  bool fromCurve = false;
  std::string label;
};

// The well's bit size: its bit-size curve's median in the window, else its BS parameter (an
// empty unit taken as the caliper's, inches by default).
BitSize FindBitSize(const PlotLayout& layout, const HuxDekWell& well) {
  BitSize bit;
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    const HuxDekCurve& curve = *well.GetCurveAt(i);
    if (ClassifyCurve(curve.GetMnem(), curve.GetUnit()).family != Family::BitSize) continue;
    std::vector<float> values = WindowValues(layout, curve, well.GetNull());
    const double per = InchesPer(curve.GetUnit());
    if (values.empty() || per == 0) continue;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    bit.inches = values[values.size() / 2] * per;
    bit.fromCurve = true;
    return bit;
  }
  for (const char* name : {"BS", "BIT", "BITSIZE"}) {
    const HuxDekParam* item = well.GetParam(name);
    if (!item || !item->IsNumeric() || !(item->GetValue() > 0)) continue;
    const double per = *item->GetUnit() ? InchesPer(item->GetUnit()) : 1;
    if (per == 0) continue;
    CString text;
    item->GetValue(text);
    bit.inches = item->GetValue() * per;
    bit.label = std::string(item->GetMnem()) + " " + text.c_str() +
                (*item->GetUnit() ? std::string(" ") + item->GetUnit() : "");
    return bit;
  }
  return bit;
}

// One point of a shading: the edge it is filled from and the edge it is filled to.
struct FillPoint {
  double y, from, to;
};

// Closed subpaths over the runs of points whose edges differ, each widened by a point at either
// end so that the shading tapers to where the edges meet.
void AppendRun(std::string& d, const std::vector<FillPoint>& run) {
  const std::size_t n = run.size();
  const auto flat = [&](std::size_t k) { return std::fabs(run[k].to - run[k].from) < 0.05; };
  for (std::size_t j = 0; j < n;) {
    if (flat(j)) {
      ++j;
      continue;
    }
    std::size_t k = j;
    while (k + 1 < n && !flat(k + 1)) ++k;
    const std::size_t first = j > 0 ? j - 1 : j, last = k + 1 < n ? k + 1 : k;
    d += (d.empty() ? "M" : " M") + Num(run[first].from) + "," + Num(run[first].y);
    for (std::size_t i = first; i <= last; ++i) d += " L" + Num(run[i].to) + "," + Num(run[i].y);
    for (std::size_t i = last + 1; i-- > first;) d += " L" + Num(run[i].from) + "," + Num(run[i].y);
    d += " Z";
    j = k + 1;
  }
}

}  // namespace

void ScaleFromBitSize(PlotLayout& layout, const HuxDekWell& well) {
  const BitSize bit = FindBitSize(layout, well);
  if (bit.inches <= 0) return;
  for (std::size_t t = 0; t < layout.tracks.size(); ++t) {
    std::vector<CurveDrawing>& track = layout.tracks[t];
    bool bitCurve = false;
    const CurveDrawing* caliper = nullptr;
    for (CurveDrawing& c : track) {
      if (!c.familyScale || (c.family != Family::Caliper && c.family != Family::BitSize)) continue;
      const double per = InchesPer(c.curve->GetUnit());
      const auto [left, right] = CaliperEnds(bit.inches / per, per);
      c.scale = FixedAxisScale(false, left, right);
      bitCurve = bitCurve || c.family == Family::BitSize;
      if (c.family == Family::Caliper && !caliper) caliper = &c;
    }
    if (caliper && !bit.fromCurve && !bitCurve) {
      const double per = InchesPer(caliper->curve->GetUnit());
      layout.bitSizes.push_back({t, bit.inches / per, caliper->scale, bit.label});
    }
  }
}

void AddFills(PlotLayout& layout, float wellNull) {
  for (std::size_t t = 0; t < layout.tracks.size(); ++t) {
    const std::vector<CurveDrawing>& track = layout.tracks[t];
    const std::size_t gamma = FindFamily(track, {Family::GammaRay});
    if (gamma != std::string::npos) {
      std::vector<float> values = WindowValues(layout, *track[gamma].curve, wellNull);
      const auto at = static_cast<std::ptrdiff_t>(kSandQuantile * double(values.size() - 1));
      std::nth_element(values.begin(), values.begin() + at, values.end());
      layout.fills[t].push_back({FillDrawing::Sand, gamma, gamma, values[at], kSandFill});
    }
    const std::size_t neutron = FindFamily(track, {Family::NeutronPorosity});
    const std::size_t density = FindFamily(track, {Family::DensityPorosity, Family::BulkDensity});
    if (neutron != std::string::npos && density != std::string::npos) {
      layout.fills[t].push_back({FillDrawing::Crossover, density, neutron, 0, kCrossoverFill});
    }
  }
}

std::string FillPath(const PlotLayout& layout, std::size_t t, const FillDrawing& fill,
                     float wellNull, double rowsPerPixel) {
  const CurveDrawing& a = layout.tracks[t][fill.curve];
  const CurveDrawing& b = layout.tracks[t][fill.other];
  const double inner = layout.trackLeft[t] + 4, innerWidth = kTrackWidth - 8;
  const float* va = a.curve->GetDataPointer();
  const float* vb = b.curve->GetDataPointer();
  const int n = std::min(
      {a.curve->GetNumSamples(), b.curve->GetNumSamples(), static_cast<int>(layout.depths.size())});
  const double sandX = ScaleX(a.scale, fill.value, inner, innerWidth);
  std::string d;
  std::vector<FillPoint> run;
  long lastRow = 0;
  for (int i = 0; va && vb && i <= n; ++i) {
    const double depth = i < n ? layout.depths[static_cast<std::size_t>(i)] : std::nan("");
    if (std::isnan(depth) || depth < layout.top || depth > layout.bottom ||
        !IsDrawnValue(va[i], wellNull) || !IsDrawnValue(vb[i], wellNull)) {
      AppendRun(d, run);
      run.clear();
      continue;
    }
    const double y = DepthY(layout, depth);
    const long row = std::lround(y * rowsPerPixel);
    if (!run.empty() && row == lastRow) continue;  // a point a pixel row is enough for a shading
    lastRow = row;
    const double x = ScaleX(a.scale, va[i], inner, innerWidth);
    if (fill.kind == FillDrawing::Sand) {
      run.push_back({y, sandX, va[i] > fill.value ? x : sandX});
    } else {
      const double xn = ScaleX(b.scale, vb[i], inner, innerWidth);
      run.push_back({y, xn, std::min(x, xn)});
    }
  }
  return d;
}

}  // namespace lasload

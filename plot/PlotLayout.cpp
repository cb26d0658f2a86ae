// Where everything sits: the depth of each sample, the depth window, the page's geometry and
// each curve's scale, colour and line style.
#include "plot/PlotLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "export/Outputs.h"
#include "platform/CString.h"
#include "plot/CurveFamilies.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload {

namespace {

// Line styles for the second and later curves of one family in a track, so that each stays
// told apart.
const char* const kOtherDashes[] = {"8 3 2 3", "4 2", "1 2"};

// The depth of each sample: the depth curve's values where it has them, else start + i * step.
// A null depth is NaN, and its sample is not drawn.
std::vector<double> SampleDepths(const HuxDekWell& well, int count) {
  std::vector<double> depths(static_cast<std::size_t>(std::max(count, 0)), std::nan(""));
  const HuxDekCurve* depthCurve = well.GetDepthCurve();
  const float* data = depthCurve ? depthCurve->GetDataPointer() : nullptr;
  for (int i = 0; i < count; ++i) {
    if (data && i < depthCurve->GetNumSamples()) {
      if (!IsNullValue(data[i], well.GetNull())) depths[static_cast<std::size_t>(i)] = data[i];
    } else if (!data) {
      depths[static_cast<std::size_t>(i)] = double(well.GetStart()) + double(i) * well.GetStep();
    }
  }
  return depths;
}

// The lowest and highest of the depths that are not null; nullopt when all are.
std::optional<std::pair<double, double>> DepthRange(const std::vector<double>& depths) {
  std::optional<std::pair<double, double>> range;
  for (const double d : depths) {
    if (std::isnan(d)) continue;
    if (!range) range = std::make_pair(d, d);
    range->first = std::min(range->first, d);
    range->second = std::max(range->second, d);
  }
  return range;
}

// The plot's title: the well's name when it has one, and the file's name.
std::string PlotTitle(const HuxDekWell& well, const std::string& path) {
  const std::size_t slash = path.rfind('/');
  std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
  if (const HuxDekParam* name = well.GetInfo("WELL")) {
    CString value;
    name->GetValue(value);
    if (!value.IsEmpty()) title = std::string(value.c_str()) + "  (" + title + ")";
  }
  return title;
}

// The height of the plot body, the edges of the depth track and of each track. The height
// follows the depth scale when one is given and the depths are lengths, else the samples.
void PlaceTracks(PlotLayout& layout, const std::vector<PlotTrack>& tracks,
                 const std::string& depthUnit, double ratio) {
  int inWindow = 0;
  for (const double d : layout.depths) inWindow += d >= layout.top && d <= layout.bottom;
  std::size_t rows = 1;
  for (const PlotTrack& track : tracks) rows = std::max(rows, track.size());
  layout.headerTop = kMargin + kTitleHeight;
  layout.plotTop = layout.headerTop + 10 + kRowHeight * static_cast<double>(rows);
  const double metres = MetresPerDepthUnit(depthUnit);
  if (ratio > 0 && metres > 0) {
    layout.ratio = ratio;
    layout.pixelsPerDepthUnit = metres * kPixelsPerMetre / ratio;
    layout.plotHeight = std::max(1.0, (layout.bottom - layout.top) * layout.pixelsPerDepthUnit);
  } else {
    layout.plotHeight = std::clamp(inWindow * 2.0, kMinPlotHeight, kMaxPlotHeight);
  }
  layout.width = 2 * kMargin + kDepthWidth + kTrackWidth * static_cast<double>(tracks.size());
  layout.height = layout.plotTop + layout.plotHeight + kMargin;
  layout.right = layout.width - kMargin;
  // The depth track between the first track and the second; first when there is one track.
  const bool between = tracks.size() > 1;
  layout.depthLeft = between ? kMargin + kTrackWidth : kMargin;
  layout.tracksLeft = between ? kMargin : kMargin + kDepthWidth;
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    const double before = between && t == 0 ? 0 : kDepthWidth;
    layout.trackLeft.push_back(kMargin + before + kTrackWidth * static_cast<double>(t));
  }
}

// The drawings of one track's curves: each curve's scale, colour and line style.
std::vector<CurveDrawing> TrackDrawings(const PlotLayout& layout, const HuxDekWell& well,
                                        const PlotTrack& track) {
  const std::vector<double>& depths = layout.depths;
  const int count = static_cast<int>(depths.size());
  const double top = layout.top, bottom = layout.bottom;
  std::vector<CurveDrawing> drawings;
  std::vector<Family> families;
  for (const PlotCurve& c : track) {
    const HuxDekCurve& curve = *c.curve;
    std::vector<float> values;
    const float* data = curve.GetDataPointer();
    for (int i = 0; data && i < std::min(curve.GetNumSamples(), count); ++i) {
      const double d = depths[static_cast<std::size_t>(i)];
      if (!std::isnan(d) && d >= top && d <= bottom && IsDrawnValue(data[i], well.GetNull())) {
        values.push_back(data[i]);
      }
    }
    // A text curve's floats are all null: whether it has anything to draw is in its text.
    const CurveText* text = curve.GetText();
    bool hasText = false;
    for (int i = 0; text && !hasText && i < std::min(curve.GetNumSamples(), count); ++i) {
      const double d = depths[static_cast<std::size_t>(i)];
      hasText = !std::isnan(d) && d >= top && d <= bottom && text->At(i);
    }
    const CurveClass kind = ClassifyCurve(curve.GetMnem(), curve.GetUnit());
    const Family family = kind.family;
    const FamilyStyle& style = StyleOf(family);
    const auto same = std::count(families.begin(), families.end(), family);
    families.push_back(family);
    const std::string dash =
        same ? kOtherDashes[(same - 1) % (sizeof kOtherDashes / sizeof kOtherDashes[0])]
             : style.dash;
    drawings.push_back({&curve, ScaleOfKind(c, kind, values), style.colour, dash,
                        text ? hasText : !values.empty(), text, family,
                        kind.scale.fixed && !c.scale});
  }
  return drawings;
}

}  // namespace

bool IsDrawnValue(float value, float wellNull) {
  return !IsNullValue(value, wellNull) && std::isfinite(value);
}

PlotLayout Layout(const lasload::LoadOutcome& outcome, const std::vector<PlotTrack>& tracks,
                  const DepthWindow& window) {
  return Layout(outcome, tracks, window, PlotSettings{});
}

PlotLayout Layout(const lasload::LoadOutcome& outcome, const std::vector<PlotTrack>& tracks,
                  const DepthWindow& window, const PlotSettings& settings) {
  const HuxDekWell& well = *outcome.well;
  PlotLayout layout;
  layout.title = PlotTitle(well, outcome.path);
  int count = well.GetNumSamples();
  for (const PlotTrack& track : tracks) {
    for (const PlotCurve& c : track) count = std::max(count, c.curve->GetNumSamples());
  }
  layout.depths = SampleDepths(well, count);
  const auto range = DepthRange(layout.depths);
  double top = window.from.value_or(range ? range->first : 0);
  double bottom = window.to.value_or(range ? range->second : 1);
  if (top > bottom) std::swap(top, bottom);
  if (bottom - top <= std::fabs(bottom) * 1e-9) {
    top -= 0.5;
    bottom += 0.5;
  }
  layout.top = top;
  layout.bottom = bottom;
  PlaceTracks(layout, tracks, outcome.reader.depthUnit, settings.ratio);
  for (const PlotTrack& track : tracks) layout.tracks.push_back(TrackDrawings(layout, well, track));
  ScaleFromBitSize(layout, well);
  layout.fills.resize(layout.tracks.size());
  if (settings.fills) AddFills(layout, well.GetNull());
  return layout;
}

double MetresPerDepthUnit(const std::string& unit) {
  const std::string u = NormalUnit(unit.c_str());
  if (u == "M") return 1;
  if (u == "FT" || u == "F" || u == "FEET") return 0.3048;
  if (u == "CM") return 0.01;
  if (u == "MM") return 0.001;
  if (u == "IN") return 0.0254;
  return 0;
}

bool ParseDepthRatio(const std::string& text, double& ratio) {
  if (text.rfind("1:", 0) != 0 || text.size() == 2) return false;
  char* end = nullptr;
  const double n = std::strtod(text.c_str() + 2, &end);
  if (*end || !std::isfinite(n) || n <= 0 || std::isspace(static_cast<unsigned char>(text[2])))
    return false;
  ratio = n;
  return true;
}

std::optional<std::pair<double, double>> DataDepthRange(const HuxDekWell& well) {
  int count = well.GetNumSamples();
  for (int i = 0; i < well.GetNumCurves(); ++i)
    count = std::max(count, well.GetCurveAt(i)->GetNumSamples());
  return DepthRange(SampleDepths(well, count));
}

}  // namespace lasload

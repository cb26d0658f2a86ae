// The drawing of a log plot that the SVG file and the HTML page share: the depth window, where
// it sits on the page, and the scale and style of every curve; and what the folder's files share
// to make it (the page's geometry, a scale's maths, the text of labels).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "plot/CurveFamilies.h"
#include "plot/PlotOutput.h"
#include "wellmodel/CurveText.h"

class HuxDekWell;

namespace lasload {

// Page geometry, in pixels.
constexpr double kMargin = 20;
constexpr double kTitleHeight = 34;
constexpr double kRowHeight = 34;  // a curve's lines in its track's header
constexpr double kDepthWidth = 74;
constexpr double kTrackWidth = 160;
constexpr double kMinPlotHeight = 600;
constexpr double kMaxPlotHeight = 2400;

struct CurveDrawing {
  const HuxDekCurve* curve;
  AxisScale scale;
  std::string colour;
  std::string dash;
  bool hasValues;
  const CurveText* text = nullptr;  // a text curve's, drawn as labelled intervals
  Family family = Family::Other;
  bool familyScale = false;  // drawn on its family's conventional scale (no override)
};

// A shading in a track, between two curves of it (by their place in the track) or a curve and
// a constant value: Sand fills the gamma ray from its sand line (the value) toward the curve
// where the curve reads above it; Crossover fills between a density (curve) and a neutron
// (other) where the density's porosity exceeds the neutron's, that is where the density curve
// lies left of the neutron on their shared scales.
struct FillDrawing {
  enum Kind { Sand, Crossover } kind = Sand;
  std::size_t curve = 0;
  std::size_t other = 0;  // Crossover: the neutron
  double value = 0;       // Sand: the sand line, on the curve's scale
  std::string colour;
};

// The well's bit size drawn in its caliper's track: a line at the value on the caliper's scale,
// for a bit size the file gives as a parameter rather than as a curve.
struct BitSizeLine {
  std::size_t track = 0;
  double value = 0;
  AxisScale scale;
  std::string label;  // "BS 6 IN"
};

struct PlotLayout {
  std::string title;
  std::vector<double> depths;
  double top = 0, bottom = 1;  // the depth window
  double headerTop = 0, plotTop = 0, plotHeight = 0, width = 0, height = 0;
  // The depth track's left edge; the leftmost track's left edge; the plot's right edge.
  double depthLeft = 0, tracksLeft = 0, right = 0;
  std::vector<std::vector<CurveDrawing>> tracks;
  // Each track's left edge (the depth track sits between the first track and the second, as
  // logs print it), each track's shadings, the bit-size lines, and the depth scale: ratio N of
  // 1:N when the height follows it (0 when it follows the samples).
  std::vector<double> trackLeft;
  std::vector<std::vector<FillDrawing>> fills;
  std::vector<BitSizeLine> bitSizes;
  double ratio = 0;
  double pixelsPerDepthUnit = 0;  // at ratio; 0 when the depth unit is not a length
};

// What the command's plot options choose beyond the tracks and the window.
struct PlotSettings {
  bool fills = true;  // --no-fill: false
  double ratio = 0;   // --scale 1:N: N; 0 for the height the samples give
};

// Paper pixels (96 to the inch) per metre of depth at 1:1.
constexpr double kPixelsPerMetre = 96 / 0.0254;
// Metres in one depth unit (M, FT, F, CM, MM, IN), 0 for one that is not a length (time).
double MetresPerDepthUnit(const std::string& unit);
// Parses "1:N" with N a number above 0; false when the text is not of that form.
bool ParseDepthRatio(const std::string& text, double& ratio);

// The scale of a curve of the given kind: its override, else its family's, else its autoscale.
AxisScale ScaleOfKind(const PlotCurve& plotCurve, const CurveClass& kind,
                      const std::vector<float>& values);
// Horizontal position within a track for a value of its scale; values beyond the scale (and, on
// a logarithmic one, values not above zero) sit at its edge.
double ScaleX(const AxisScale& scale, double v, double left, double width);

// A scale or depth label: up to six significant digits, no trailing zeros.
std::string Label(double v);
// Whether the plot draws a value: neither null nor infinite.
bool IsDrawnValue(float value, float wellNull);
// Text for XML or HTML: UTF-8, markup escaped, characters XML 1.0 forbids dropped.
std::string Xml(const std::string& text);

PlotLayout Layout(const lasload::LoadOutcome& outcome, const std::vector<PlotTrack>& tracks,
                  const DepthWindow& window);
PlotLayout Layout(const lasload::LoadOutcome& outcome, const std::vector<PlotTrack>& tracks,
                  const DepthWindow& window, const PlotSettings& settings);

// The shadings of the tracks of a layout (its tracks chosen), as PlotSettings.fills asks.
void AddFills(PlotLayout& layout, float wellNull);
// A caliper's scale and a bit size's set from the well's bit size, where the well gives one;
// the bit-size line of a caliper's track when the bit size is a parameter, not a curve.
void ScaleFromBitSize(PlotLayout& layout, const HuxDekWell& well);
// The scale of a family's conventional kind between the given ends, as ScaleOfKind makes one.
AxisScale FixedAxisScale(bool log, double left, double right);
// The SVG path of a shading: a closed subpath per run of samples where it has width, a point a
// pixel row.
std::string FillPath(const PlotLayout& layout, std::size_t track, const FillDrawing& fill,
                     float wellNull, double rowsPerPixel);

// The SVG path of a number curve of track t: a subpath per run of samples with values, the
// rowsPerPixel rows of a pixel each reduced to the first, lowest, highest and last value in it.
std::string CurvePath(const PlotLayout& layout, std::size_t track, const CurveDrawing& curve,
                      float wellNull, double rowsPerPixel);

// The plot as SVG; standalone adds the XML declaration a file has and a page does not.
void DrawSvg(std::FILE* out, const lasload::LoadOutcome& outcome, const PlotLayout& layout,
             double rowsPerPixel, bool standalone);
// The y of a depth in the plot body.
double DepthY(const PlotLayout& layout, double depth);
// The number as SVG writes coordinates: one decimal.
std::string Num(double v);

}  // namespace lasload

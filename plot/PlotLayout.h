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
};

struct PlotLayout {
  std::string title;
  std::vector<double> depths;
  double top = 0, bottom = 1;  // the depth window
  double headerTop = 0, plotTop = 0, plotHeight = 0, width = 0, height = 0;
  double depthLeft = 0, tracksLeft = 0, right = 0;  // the depth track's edge, the tracks' edges
  std::vector<std::vector<CurveDrawing>> tracks;
};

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

// The plot as SVG; standalone adds the XML declaration a file has and a page does not.
void DrawSvg(std::FILE* out, const lasload::LoadOutcome& outcome, const PlotLayout& layout,
             double rowsPerPixel, bool standalone);

}  // namespace lasload

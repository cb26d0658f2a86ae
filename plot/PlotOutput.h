// The log plot: a standalone SVG of a well with depth down the page, a depth track with labelled
// ticks, and tracks of curves, each curve with its mnemonic, unit and scale ends in the track's
// header. A curve of a known family (CurveFamilies.h) is drawn on its family's conventional
// scale, colour and line style, its values beyond the scale at the edge; any other curve is
// autoscaled: logarithmic when it looks like a resistivity (its unit is an ohm unit or its
// mnemonic a usual resistivity name), all its values are positive and they span more than three
// decades, else linear with rounded ends. Null values leave gaps.
//
// Depths come from the well's depth curve when the well has one with values, else from the
// well's start and step. Curves with more samples than the plot has pixel rows are drawn from
// each row's minimum and maximum, so spikes stay visible and the file stays small.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/LoadFile.h"

class HuxDekCurve;
class HuxDekWell;

namespace lasload {

struct AxisScale {
  bool log = false;
  double left = 0;            // value at the track's left edge
  double right = 1;           // value at the track's right edge
  std::vector<double> major;  // grid lines, labelled at the ends
  std::vector<double> minor;  // lighter grid lines
};

// Nice tick positions (1, 2 or 5 times a power of ten apart) covering [lo, hi], about count
// intervals; the first and last tick enclose the range.
std::vector<double> NiceTicks(double lo, double hi, int count);

bool IsResistivityLike(const char* mnem, const char* unit);

// The autoscale of a curve for the given non-null values (those in the plotted depth window).
AxisScale ChooseScale(const std::vector<float>& values, bool resistivityLike);

// A --scale override of one curve: FROM:TO (logarithmic when the curve's family is, else
// linear; FROM may exceed TO for a scale that runs right to left), log (the family's
// logarithmic scale, else decades enclosing the values) or linear (autoscaled linear).
struct ScaleOverride {
  enum Kind { Range, Log, Linear } kind = Range;
  double from = 0;
  double to = 1;
};

// Parses "CURVE=FROM:TO", "CURVE=log" or "CURVE=linear"; false, with error set, otherwise.
bool ParseScaleOverride(const std::string& text, std::string& curve, ScaleOverride& scale,
                        std::string& error);

struct PlotCurve {
  const HuxDekCurve* curve = nullptr;
  std::optional<ScaleOverride> scale;
};
using PlotTrack = std::vector<PlotCurve>;

// The scale a curve is drawn on: its override, else its family's, else its autoscale.
AxisScale CurveScale(const PlotCurve& curve, const std::vector<float>& values);

struct DepthWindow {
  std::optional<double> from;
  std::optional<double> to;
};

// Parses "FROM:TO", either side may be empty; false when the text is not of that form.
bool ParseDepthWindow(const std::string& text, DepthWindow& window);

// Parses --tracks: tracks separated by ';', the curves of each by ','. Empty names are dropped.
std::vector<std::vector<std::string>> ParseTrackGroups(const std::string& text);

// The tracks to draw: the named groups of curves in the order named, or (no groups) the default
// layout: a correlation track (gamma ray, SP, caliper, bit size), a resistivity track, a
// porosity track (neutron, density), then one track per other curve but the depth, at most
// eight tracks. A name matches its mnemonic exactly, else the one mnemonic that differs from it
// in case alone. A name that matches none, or several that way, sets error and gives no tracks.
std::vector<PlotTrack> SelectTracks(const HuxDekWell& well,
                                    const std::vector<std::vector<std::string>>& groups,
                                    std::string& error);

// Sets the override of the curve each "CURVE=..." names; false, with error set, for one that
// does not parse or names no curve of the well. A curve not plotted is no error.
bool ApplyScaleOverrides(const HuxDekWell& well, const std::vector<std::string>& texts,
                         std::vector<PlotTrack>& tracks, std::string& error);

// The depths the well holds values at, lowest first; nullopt when it holds none.
std::optional<std::pair<double, double>> DataDepthRange(const HuxDekWell& well);

// The plot of a load's well, titled with the well's name and the file's, its depths in the unit
// the reader read. rowsPerPixel sets how finely a long log is kept (more for a page that zooms).
void WriteLogPlot(std::FILE* out, const lasload::LoadOutcome& outcome,
                  const std::vector<PlotTrack>& tracks, const DepthWindow& window,
                  double rowsPerPixel = 2);

// The same plot in a self-contained HTML page: the well's header summary above it, and a script
// that shows every curve's value at a depth cursor and zooms and scrolls the depths. The page
// opened with #cursor=DEPTH places the cursor at that depth.
void WriteLogPage(std::FILE* out, const lasload::LoadOutcome& outcome,
                  const std::vector<PlotTrack>& tracks, const DepthWindow& window);

}  // namespace lasload

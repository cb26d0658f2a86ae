// What a plot shows: the curves in each track, each with its --scale override, and the depth
// window, chosen by default or from the command's words.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plot/PlotScales.h"

class HuxDekCurve;
class HuxDekWell;

namespace lasload {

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

}  // namespace lasload

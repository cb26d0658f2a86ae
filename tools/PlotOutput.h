// The log plot: a standalone SVG of a well with depth down the page, a depth track with labelled
// ticks, and one track per curve with its mnemonic, unit and scale at the top. Null values leave
// gaps. A curve gets a logarithmic scale when it looks like a resistivity (its unit is an ohm
// unit or its mnemonic a usual resistivity name), all its values are positive and they span more
// than three decades; every other curve a linear scale with rounded ends.
//
// Depths come from the well's depth curve when the well has one with values, else from the
// well's start and step. Curves with more samples than the plot has pixel rows are drawn from
// each row's minimum and maximum, so spikes stay visible and the file stays small.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/LoadFile.h"

class HuxDekCurve;
class HuxDekWell;

namespace lasload_tool {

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

// The scale of a track for the given non-null values (those in the plotted depth window).
AxisScale ChooseScale(const std::vector<float>& values, bool resistivityLike);

struct DepthWindow {
  std::optional<double> from;
  std::optional<double> to;
};

// Parses "FROM:TO", either side may be empty; false when the text is not of that form.
bool ParseDepthWindow(const std::string& text, DepthWindow& window);

// The tracks to draw: the named curves in the order named, or (no names) every curve but the
// depth, at most eight. A name matches its mnemonic exactly, else the one mnemonic that differs
// from it in case alone. A name that matches none, or several that way, sets error and gives no
// tracks.
std::vector<const HuxDekCurve*> SelectTracks(const HuxDekWell& well,
                                             const std::vector<std::string>& names,
                                             std::string& error);

// The plot of a load's well, titled with the well's name and the file's, its depths in the unit
// the reader read.
void WriteLogPlot(std::FILE* out, const lasload::LoadOutcome& outcome,
                  const std::vector<const HuxDekCurve*>& tracks, const DepthWindow& window);

}  // namespace lasload_tool

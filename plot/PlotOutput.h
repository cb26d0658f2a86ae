// The log plot: a standalone SVG of a well with depth down the page, a depth track with labelled
// ticks, and tracks of curves, each curve with its mnemonic, unit and scale ends in the track's
// header. A curve of a known family (CurveFamilies.h) is drawn on its family's conventional
// scale, colour and line style, its values beyond the scale at the edge; any other curve is
// autoscaled: logarithmic when it looks like a resistivity (its unit is an ohm unit or its
// mnemonic a usual resistivity name), all its values are positive and they span more than three
// decades, else linear with rounded ends. Null values leave gaps.
//
// The gamma ray is shaded from its sand line toward the curve and a neutron-density pair where
// they cross over; a caliper and a bit size are scaled about the well's bit size (its BS curve or
// parameter), the bit size drawn as a line where it is a parameter. The depth track sits between
// the first track and the second. The height follows a depth scale (1:N) when one is given.
//
// Depths come from the well's depth curve when the well has one with values, else from the
// well's start and step. Curves with more samples than the plot has pixel rows are drawn from
// each row's minimum and maximum, so spikes stay visible and the file stays small.
#pragma once

#include <cstdio>
#include <vector>

#include "host/LoadFile.h"
#include "plot/PlotTracks.h"

namespace lasload {

// The plot of a load's well, titled with the well's name and the file's, its depths in the unit
// the reader read. rowsPerPixel sets how finely a long log is kept (more for a page that zooms).
void WriteLogPlot(std::FILE* out, const lasload::LoadOutcome& outcome,
                  const std::vector<PlotTrack>& tracks, const DepthWindow& window,
                  double rowsPerPixel = 2);

// The same with the settings of the plot's options (PlotLayout.h): shadings, a depth scale.
struct PlotSettings;
void WriteLogPlot(std::FILE* out, const lasload::LoadOutcome& outcome,
                  const std::vector<PlotTrack>& tracks, const DepthWindow& window,
                  const PlotSettings& settings, double rowsPerPixel = 2);

// The same plot in a self-contained HTML page: the well's header summary above it, and a script
// that shows every curve's value at a depth cursor and zooms and scrolls the depths. The page
// opened with #cursor=DEPTH places the cursor at that depth. The read-out has every sample of
// the window, or with dataAsDrawn those of the rows the plot keeps (the first of each): a bound
// on the page's size whatever the log's length, for a host that cannot hold a larger page.
void WriteLogPage(std::FILE* out, const lasload::LoadOutcome& outcome,
                  const std::vector<PlotTrack>& tracks, const DepthWindow& window);
void WriteLogPage(std::FILE* out, const lasload::LoadOutcome& outcome,
                  const std::vector<PlotTrack>& tracks, const DepthWindow& window,
                  const PlotSettings& settings, bool dataAsDrawn = false);

}  // namespace lasload

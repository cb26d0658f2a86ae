// The log plot's layout for lasload's Well.plot: the tracks the command draws (its --tracks,
// --depth, --scale 1:N and --no-fill words, its default layout), each curve's family, colour,
// dash and scale, the page's geometry, the shadings and the bit-size lines, so that the
// matplotlib figure and the command's SVG come from one table (plot/PlotLayout.h).
#include <pybind11/numpy.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "plot/CurveFamilies.h"
#include "plot/PlotLayout.h"
#include "plot/PlotScales.h"
#include "python/Module.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload_python {

namespace {

// The rows of a pixel the command's SVG keeps of a curve and a shading; the figure draws the
// same paths, so that a long log is drawn from what its pixels can show.
constexpr double kSvgRowsPerPixel = 2;

py::dict Scale(const lasload::AxisScale& scale) {
  py::dict s;
  s["log"] = scale.log;
  s["left"] = scale.left;
  s["right"] = scale.right;
  s["major"] = scale.major;
  s["minor"] = scale.minor;
  return s;
}

py::dict Drawing(const HuxDekWell& well, const lasload::CurveDrawing& d) {
  py::dict c = Scale(d.scale);
  int index = 0;
  while (index < well.GetNumCurves() && well.GetCurveAt(index) != d.curve) ++index;
  c["curve"] = index;
  c["mnemonic"] = Utf8(d.curve->GetMnem());
  c["unit"] = Utf8(d.curve->GetUnit());
  c["family"] = lasload::StyleOf(d.family).name;
  c["family_scale"] = d.familyScale;
  c["colour"] = d.colour;
  c["dash"] = d.dash;
  c["has_values"] = d.hasValues;
  c["text"] = d.text != nullptr;
  c["text_kind"] = d.text ? Utf8(CurveKindName(d.text->GetKind())) : std::string();
  return c;
}

// Track t's shadings, each with the SVG path the command draws for it.
py::list Fills(const lasload::PlotLayout& layout, std::size_t t, float wellNull) {
  py::list fills;
  for (const lasload::FillDrawing& fill : layout.fills[t]) {
    py::dict f;
    f["kind"] = fill.kind == lasload::FillDrawing::Sand ? "sand" : "crossover";
    f["curve"] = fill.curve;
    f["other"] = fill.other;
    f["value"] = fill.value;
    f["colour"] = fill.colour;
    f["path"] = lasload::FillPath(layout, t, fill, wellNull, kSvgRowsPerPixel);
    fills.append(f);
  }
  return fills;
}

py::list BitSizes(const lasload::PlotLayout& layout) {
  py::list lines;
  for (const lasload::BitSizeLine& bit : layout.bitSizes) {
    py::dict b = Scale(bit.scale);
    b["track"] = bit.track;
    b["value"] = bit.value;
    b["label"] = Utf8(bit.label.c_str());
    lines.append(b);
  }
  return lines;
}

// Where everything sits on the command's page, in its pixels (96 to the inch).
void AddGeometry(py::dict& d, const lasload::PlotLayout& layout) {
  const std::pair<const char*, double> numbers[] = {
      {"width", layout.width},
      {"height", layout.height},
      {"margin", lasload::kMargin},
      {"header_top", layout.headerTop},
      {"plot_top", layout.plotTop},
      {"plot_height", layout.plotHeight},
      {"depth_left", layout.depthLeft},
      {"depth_width", lasload::kDepthWidth},
      {"tracks_left", layout.tracksLeft},
      {"track_width", lasload::kTrackWidth},
      {"right", layout.right},
      {"ratio", layout.ratio},
      {"pixels_per_depth_unit", layout.pixelsPerDepthUnit},
  };
  for (const auto& [name, value] : numbers) d[name] = value;
  d["track_left"] = layout.trackLeft;
  // The depth track's labels, as many as the command's grid has.
  d["depth_ticks"] = lasload::NiceTicks(layout.top, layout.bottom,
                                        std::max(2, static_cast<int>(layout.plotHeight / 60)));
}

// The layout of the load's well for the track groups (the command's --tracks words; none for
// the default layout), the depth window ("FROM:TO", either side empty; "" for the whole well),
// the shadings (--no-fill: false) and the depth scale ("1:N"; "" for the height the samples
// give). A name that matches no curve, or a window or scale that does not parse, raises
// ValueError.
py::dict PlotLayoutOf(const Load& load, const std::vector<std::vector<std::string>>& groups,
                      const std::string& depth, bool fill, const std::string& scale) {
  const lasload::LoadOutcome& outcome = load.outcome;
  const HuxDekWell& well = *outcome.well;
  lasload::DepthWindow window;
  if (!depth.empty() && !lasload::ParseDepthWindow(depth, window))
    throw py::value_error("depth wants \"FROM:TO\" (either may be left out), not \"" + depth +
                          "\"");
  lasload::PlotSettings settings;
  settings.fills = fill;
  if (!scale.empty() && !lasload::ParseDepthRatio(scale, settings.ratio))
    throw py::value_error("scale wants \"1:N\" with N above 0 (1:200, 1:500), not \"" + scale +
                          "\"");
  std::string error;
  const std::vector<lasload::PlotTrack> tracks = lasload::SelectTracks(well, groups, error);
  if (!error.empty()) throw py::value_error(Utf8(error.c_str()));
  const lasload::PlotLayout layout = lasload::Layout(outcome, tracks, window, settings);
  py::dict d;
  d["title"] = Utf8(layout.title.c_str());
  d["depth_unit"] = Utf8(outcome.reader.depthUnit.c_str());
  d["metres_per_depth_unit"] = lasload::MetresPerDepthUnit(outcome.reader.depthUnit);
  d["depths"] =
      py::array_t<double>(static_cast<py::ssize_t>(layout.depths.size()), layout.depths.data());
  d["top"] = layout.top;
  d["bottom"] = layout.bottom;
  AddGeometry(d, layout);
  py::list drawn, fills;
  for (std::size_t t = 0; t < layout.tracks.size(); ++t) {
    py::list curves;
    for (const lasload::CurveDrawing& c : layout.tracks[t]) {
      py::dict curve = Drawing(well, c);
      curve["path"] = c.text ? std::string()
                             : lasload::CurvePath(layout, t, c, well.GetNull(), kSvgRowsPerPixel);
      curves.append(curve);
    }
    drawn.append(curves);
    fills.append(Fills(layout, t, well.GetNull()));
  }
  d["tracks"] = drawn;
  d["fills"] = fills;
  d["bit_sizes"] = BitSizes(layout);
  return d;
}

}  // namespace

void AddPlot(py::module_& m, LoadClass& load) {
  load.def("plot_layout", &PlotLayoutOf, py::arg("groups"), py::arg("depth"),
           py::arg("fill") = true, py::arg("scale") = "",
           "The command's plot layout of the well: title, depths, window, the page's geometry, "
           "per track its curves' drawings (curve index, family, colour, dash, scale, the SVG "
           "path of a number curve) and "
           "shadings (kind, curves, sand line, colour, SVG path), and the bit-size lines.");
  (void)m;
}

}  // namespace lasload_python

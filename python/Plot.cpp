// The log plot's layout for lasload's Well.plot: the tracks the command draws (its --tracks and
// --depth words, its default layout), each curve's family, colour, dash and scale, so that the
// matplotlib figure and the command's SVG come from one table (plot/PlotLayout.h).
#include <pybind11/numpy.h>

#include <string>
#include <vector>

#include "plot/CurveFamilies.h"
#include "plot/PlotLayout.h"
#include "python/Module.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload_python {

namespace {

py::dict Drawing(const HuxDekWell& well, const lasload::CurveDrawing& d) {
  py::dict c;
  int index = 0;
  while (index < well.GetNumCurves() && well.GetCurveAt(index) != d.curve) ++index;
  const lasload::CurveClass kind = lasload::ClassifyCurve(d.curve->GetMnem(), d.curve->GetUnit());
  c["curve"] = index;
  c["mnemonic"] = Utf8(d.curve->GetMnem());
  c["unit"] = Utf8(d.curve->GetUnit());
  c["family"] = lasload::StyleOf(kind.family).name;
  c["colour"] = d.colour;
  c["dash"] = d.dash;
  c["log"] = d.scale.log;
  c["left"] = d.scale.left;
  c["right"] = d.scale.right;
  c["major"] = d.scale.major;
  c["minor"] = d.scale.minor;
  c["has_values"] = d.hasValues;
  c["text"] = d.text != nullptr;
  return c;
}

// The layout of the load's well for the track groups (the command's --tracks words; none for
// the default layout) and the depth window ("FROM:TO", either side empty; "" for the whole
// well). A name that matches no curve, or a window that does not parse, raises ValueError.
py::dict PlotLayoutOf(const Load& load, const std::vector<std::vector<std::string>>& groups,
                      const std::string& depth) {
  const lasload::LoadOutcome& outcome = load.outcome;
  const HuxDekWell& well = *outcome.well;
  lasload::DepthWindow window;
  if (!depth.empty() && !lasload::ParseDepthWindow(depth, window))
    throw py::value_error("depth wants \"FROM:TO\" (either may be left out), not \"" + depth +
                          "\"");
  std::string error;
  const std::vector<lasload::PlotTrack> tracks = lasload::SelectTracks(well, groups, error);
  if (!error.empty()) throw py::value_error(Utf8(error.c_str()));
  const lasload::PlotLayout layout = lasload::Layout(outcome, tracks, window);
  py::dict d;
  d["title"] = Utf8(layout.title.c_str());
  d["depths"] =
      py::array_t<double>(static_cast<py::ssize_t>(layout.depths.size()), layout.depths.data());
  d["top"] = layout.top;
  d["bottom"] = layout.bottom;
  py::list drawn;
  for (const auto& track : layout.tracks) {
    py::list curves;
    for (const lasload::CurveDrawing& c : track) curves.append(Drawing(well, c));
    drawn.append(curves);
  }
  d["tracks"] = drawn;
  return d;
}

}  // namespace

void AddPlot(py::module_& m, LoadClass& load) {
  load.def("plot_layout", &PlotLayoutOf, py::arg("groups"), py::arg("depth"),
           "The command's plot layout of the well: title, depths, window, and per track its "
           "curves' drawings (curve index, family, colour, dash, scale).");
  (void)m;
}

}  // namespace lasload_python

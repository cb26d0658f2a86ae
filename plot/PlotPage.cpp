// The plot page: one HTML file that needs nothing else, so that it opens from a disk or a mail in
// any browser. The SVG is inline; the samples of the depth window ride along as JSON for the
// cursor's read-out, and a plain script (no library) does the cursor, the zoom and the depth link.
// The script (page.js) reads the samples from #plot-data, draws the cursor and the read-out,
// zooms the plot body vertically (the text in it kept upright) and scrolls with the page; it and
// the style (page.css) are compiled in from files of their own.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "export/JsonWriter.h"
#include "export/Outputs.h"
#include "platform/CString.h"
#include "plot/PlotLayout.h"
#include "plot/PlotOutput.h"
#include "plot/page.css.h"
#include "plot/page.js.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload {

namespace {

// The script reads a number that is not finite as null, for which JSON has no number.
void NumberOrNull(JsonWriter& json, double v) {
  if (std::isfinite(v))
    json.Double(v);
  else
    json.Null();
}

void FloatOrNull(JsonWriter& json, float v) {
  if (std::isfinite(v))
    json.Float(v);
  else
    json.Null();
}

void Put(std::FILE* out, const std::string& text) { std::fwrite(text.data(), 1, text.size(), out); }

// The well's header summary: its information items, then what the plot shows.
void WriteSummary(std::FILE* out, const lasload::LoadOutcome& outcome, const PlotLayout& layout) {
  const HuxDekWell& well = *outcome.well;
  Put(out, "<table class=\"summary\">\n");
  auto row = [&](const std::string& name, const std::string& value) {
    Put(out, "<tr><td>" + Xml(name) + "</td><td>" + Xml(value) + "</td></tr>\n");
  };
  for (int i = 0; i < well.GetNumInfo(); ++i) {
    const HuxDekParam& item = *well.GetInfoAt(i);
    CString value;
    item.GetValue(value);
    const std::string desc = item.GetDesc();
    std::string text = value.c_str();
    if (*item.GetUnit()) text += std::string(" ") + item.GetUnit();
    row(std::string(item.GetMnem()) + (desc.empty() ? "" : " (" + desc + ")"), text);
  }
  const std::string unit = outcome.reader.depthUnit.empty() ? "" : " " + outcome.reader.depthUnit;
  row("Plotted", Label(layout.top) + " to " + Label(layout.bottom) + unit);
  row("File", std::to_string(SamplesRead(outcome)) + " samples, " +
                  std::to_string(well.GetNumCurves()) + " curves");
  Put(out, "</table>\n");
}

// The rows of a pixel the page's SVG keeps, finer than a file's two for the zoom.
constexpr double kPageRowsPerPixel = 8;

// The samples of the window as JSON in a script element, for the read-out: the depths, then each
// curve once, as plotted. The keys are those the page's script reads. With asDrawn, only the
// first sample of each of the SVG's rows, so that however long the log the data stay within
// what the plot shows.
void WriteData(std::FILE* out, const lasload::LoadOutcome& outcome, const PlotLayout& layout,
               bool asDrawn) {
  const HuxDekWell& well = *outcome.well;
  std::vector<std::size_t> samples;
  // With no more samples than rows, every sample is kept.
  const double rows = layout.plotHeight * kPageRowsPerPixel + 2;
  const bool bound = asDrawn && rows < static_cast<double>(layout.depths.size());
  std::vector<bool> rowTaken(bound ? static_cast<std::size_t>(rows) : 0);
  for (std::size_t i = 0; i < layout.depths.size(); ++i) {
    const double d = layout.depths[i];
    if (std::isnan(d) || d < layout.top || d > layout.bottom) continue;
    if (bound) {
      const double row = std::round((DepthY(layout, d) - layout.plotTop) * kPageRowsPerPixel);
      const auto r = std::min(static_cast<std::size_t>(std::max(row, 0.0)), rowTaken.size() - 1);
      if (rowTaken[r]) continue;
      rowTaken[r] = true;
    }
    samples.push_back(i);
  }
  const double plotLeft = std::min(layout.depthLeft, layout.tracksLeft);
  const double metres = MetresPerDepthUnit(outcome.reader.depthUnit);
  Put(out, "<script type=\"application/json\" id=\"plot-data\">");
  JsonWriter json(out, JsonStyle{JsonStyle::Compact, true});
  json.BeginObject();
  const std::pair<const char*, double> geometry[] = {{"top", layout.top},
                                                     {"bottom", layout.bottom},
                                                     {"plotTop", layout.plotTop},
                                                     {"plotHeight", layout.plotHeight},
                                                     {"depthLeft", layout.depthLeft},
                                                     {"tracksLeft", layout.tracksLeft},
                                                     {"right", layout.right},
                                                     {"plotLeft", plotLeft},
                                                     {"depthRight", layout.depthLeft + kDepthWidth},
                                                     {"metresPerUnit", metres}};
  for (const auto& [key, value] : geometry) {
    json.Key(key);
    NumberOrNull(json, value);
  }
  json.Key("depthUnit");
  json.Text(outcome.reader.depthUnit.c_str());
  json.Key("depths");
  json.BeginArray();
  for (const std::size_t i : samples) FloatOrNull(json, static_cast<float>(layout.depths[i]));
  json.EndArray();
  json.Key("curves");
  json.BeginArray();
  std::set<const HuxDekCurve*> written;
  for (const std::vector<CurveDrawing>& track : layout.tracks) {
    for (const CurveDrawing& c : track) {
      if (!written.insert(c.curve).second) continue;
      json.BeginObject();
      json.Key("mnem");
      json.Text(c.curve->GetMnem());
      json.Key("unit");
      json.Text(c.curve->GetUnit());
      json.Key("colour");
      json.String(c.colour);
      json.Key("values");
      json.BeginArray();
      const float* data = c.curve->GetDataPointer();
      const auto count = static_cast<std::size_t>(std::max(c.curve->GetNumSamples(), 0));
      const CurveText* text = c.curve->GetText();
      for (const std::size_t i : samples) {
        const std::string* word = text && i < count ? text->At(static_cast<int>(i)) : nullptr;
        if (word)
          json.Text(word->c_str());
        else if (!text && data && i < count && IsDrawnValue(data[i], well.GetNull()))
          json.Float(data[i]);
        else
          json.Null();
      }
      json.EndArray();
      json.EndObject();
    }
  }
  json.EndArray();
  json.EndObject();
  Put(out, "</script>\n");
}

}  // namespace

void WriteLogPage(std::FILE* out, const lasload::LoadOutcome& outcome,
                  const std::vector<PlotTrack>& tracks, const DepthWindow& window) {
  WriteLogPage(out, outcome, tracks, window, PlotSettings{});
}

// The plot first, in a box of its own that scrolls (the page itself does not, so that what is
// in view is the page's top, as a headless browser's screenshot takes it); the header below it,
// folded.
void WriteLogPage(std::FILE* out, const lasload::LoadOutcome& outcome,
                  const std::vector<PlotTrack>& tracks, const DepthWindow& window,
                  const PlotSettings& settings, bool dataAsDrawn) {
  const PlotLayout layout = Layout(outcome, tracks, window, settings);
  Put(out, "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
               Xml(layout.title) + "</title>\n<style>\n" + kPageStyle +
               "</style>\n</head>\n<body>\n");
  Put(out, "<h1>" + Xml(layout.title) + "</h1>\n");
  Put(out,
      "<div class=\"controls\"><button id=\"zoom-in\" title=\"zoom in\">+</button> "
      "<button id=\"zoom-out\" title=\"zoom out\">&#8722;</button> "
      "<button id=\"zoom-reset\" title=\"whole window\">all</button> "
      "<span id=\"zoom-level\">&#215;1</span></div>\n"
      "<div id=\"readout\"></div>\n<div id=\"plot\">\n");
  DrawSvg(out, outcome, layout, kPageRowsPerPixel, false);
  Put(out, "</div>\n<details id=\"header\"><summary>Header</summary>\n");
  WriteSummary(out, outcome, layout);
  Put(out,
      "<p class=\"help\">Point at the plot to read every curve at that depth; click to keep the "
      "depth in the address (a link to it: <code>#cursor=DEPTH</code>). Zoom the depths with the "
      "buttons, the + and - keys or Ctrl and the wheel, by the usual depth scales where the "
      "depths are lengths; the plot's box scrolls them.</p>\n</details>\n");

  WriteData(out, outcome, layout, dataAsDrawn);
  Put(out, "<script>\n");
  Put(out, kPageScript);
  Put(out, "</script>\n</body>\n</html>\n");
}

}  // namespace lasload

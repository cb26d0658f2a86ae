// The plot page: one HTML file that needs nothing else, so that it opens from a disk or a mail in
// any browser. The SVG is inline; the samples of the depth window ride along as JSON for the
// cursor's read-out, and a plain script (no library) does the cursor, the zoom and the depth link.
#include <cmath>
#include <set>

#include "export/Outputs.h"
#include "export/TextOut.h"
#include "platform/CString.h"
#include "plot/PlotLayout.h"
#include "plot/PlotOutput.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload {

namespace {

const char kStyle[] = R"(
body { font-family: Helvetica, Arial, sans-serif; margin: 16px; color: #222; }
h1 { font-size: 18px; margin: 0 0 8px; }
table.summary { border-collapse: collapse; font-size: 12px; margin-bottom: 8px; }
table.summary td { padding: 1px 10px 1px 0; vertical-align: top; }
table.summary td:first-child { color: #666; }
.help { font-size: 12px; color: #666; margin: 4px 0 8px; }
.controls button { font-size: 13px; min-width: 30px; }
#readout { position: fixed; top: 8px; right: 8px; background: rgba(255,255,255,0.94);
  border: 1px solid #999; padding: 6px 10px; font-size: 12px; min-width: 160px; z-index: 1; }
#readout .depth { font-weight: bold; margin-bottom: 3px; }
#readout .mnem { font-weight: bold; display: inline-block; min-width: 64px; }
#readout .unit { color: #666; }
#plot-body * { vector-effect: non-scaling-stroke; }
#plot svg { display: block; cursor: crosshair; }
)";

// The page's script: reads the samples from #plot-data, draws the cursor and the read-out, zooms
// the plot body vertically (the text in it kept upright) and scrolls with the page.
const char kScript[] = R"JS(
(function () {
  "use strict";
  var NS = "http://www.w3.org/2000/svg";
  var data = JSON.parse(document.getElementById("plot-data").textContent);
  var svg = document.querySelector("#plot svg");
  var body = document.getElementById("plot-body");
  var staticGrid = body.querySelector(".depth-grid");
  var baseHeight = Number(svg.getAttribute("height"));
  var width = Number(svg.getAttribute("width"));
  var zoom = 1;
  var current = null;

  var order = data.depths.map(function (d, i) { return i; });
  order.sort(function (a, b) { return data.depths[a] - data.depths[b]; });

  function yOf(depth) {
    return data.plotTop + (depth - data.top) / (data.bottom - data.top) * data.plotHeight * zoom;
  }
  function depthOf(y) {
    return data.top + (y - data.plotTop) / (data.plotHeight * zoom) * (data.bottom - data.top);
  }
  // The sample nearest a depth, or -1 when there is none.
  function nearest(depth) {
    var lo = 0, hi = order.length;
    while (lo < hi) {
      var mid = (lo + hi) >> 1;
      if (data.depths[order[mid]] < depth) lo = mid + 1; else hi = mid;
    }
    var best = -1;
    [lo - 1, lo].forEach(function (k) {
      if (k < 0 || k >= order.length) return;
      var i = order[k];
      if (best < 0 || Math.abs(data.depths[i] - depth) < Math.abs(data.depths[best] - depth)) best = i;
    });
    return best;
  }

  function element(tag, cls, text) {
    var e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  }
  var readout = document.getElementById("readout");
  var depthRow = element("div", "depth");
  var depthValue = element("span", "", "\u2013");
  depthValue.id = "cursor-depth";
  depthRow.appendChild(element("span", "", "Depth "));
  depthRow.appendChild(depthValue);
  depthRow.appendChild(element("span", "unit", " " + data.depthUnit));
  readout.appendChild(depthRow);
  var valueCells = data.curves.map(function (c) {
    var row = element("div", "row");
    var name = element("span", "mnem", c.mnem);
    name.style.color = c.colour;
    var value = element("span", "value", "\u2013");
    value.setAttribute("data-mnem", c.mnem);
    row.appendChild(name);
    row.appendChild(value);
    row.appendChild(element("span", "unit", " " + c.unit));
    readout.appendChild(row);
    return value;
  });

  var cursor = document.createElementNS(NS, "line");
  cursor.setAttribute("x1", data.depthLeft);
  cursor.setAttribute("x2", data.right);
  cursor.setAttribute("stroke", "#e67e22");
  cursor.setAttribute("stroke-width", "1.5");
  cursor.setAttribute("visibility", "hidden");
  var ticks = document.createElementNS(NS, "g");
  svg.appendChild(ticks);
  svg.appendChild(cursor);

  function placeCursor() {
    if (current === null) return;
    cursor.setAttribute("y1", yOf(current));
    cursor.setAttribute("y2", yOf(current));
    cursor.setAttribute("visibility", "visible");
  }
  // Shows the sample nearest the depth; false when the depth is outside the plot.
  function show(depth) {
    if (!(depth >= data.top && depth <= data.bottom)) return false;
    var i = nearest(depth);
    if (i < 0) return false;
    current = data.depths[i];
    depthValue.textContent = String(current);
    data.curves.forEach(function (c, k) {
      valueCells[k].textContent = c.values[i] === null ? "null" : String(c.values[i]);
    });
    placeCursor();
    return true;
  }
  function svgY(clientY) {
    var r = svg.getBoundingClientRect();
    return (clientY - r.top) * (Number(svg.getAttribute("height")) / r.height);
  }
  svg.addEventListener("pointermove", function (e) { show(depthOf(svgY(e.clientY))); });
  svg.addEventListener("click", function (e) {
    if (show(depthOf(svgY(e.clientY)))) history.replaceState(null, "", "#cursor=" + current);
  });

  // Depth ticks for a zoomed plot, about every 60 pixels.
  function drawTicks() {
    while (ticks.firstChild) ticks.removeChild(ticks.firstChild);
    staticGrid.setAttribute("visibility", zoom === 1 ? "visible" : "hidden");
    if (zoom === 1) return;
    var raw = (data.bottom - data.top) / (data.plotHeight * zoom / 60);
    var base = Math.pow(10, Math.floor(Math.log10(raw)));
    var f = raw / base;
    var step = (f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10) * base;
    for (var d = Math.ceil(data.top / step) * step; d <= data.bottom; d += step) {
      var y = yOf(d);
      var line = document.createElementNS(NS, "line");
      line.setAttribute("x1", data.tracksLeft - 8);
      line.setAttribute("x2", data.right);
      line.setAttribute("y1", y);
      line.setAttribute("y2", y);
      line.setAttribute("stroke", "#b0b0b0");
      line.setAttribute("stroke-width", "0.8");
      ticks.appendChild(line);
      var label = document.createElementNS(NS, "text");
      label.setAttribute("x", data.tracksLeft - 10);
      label.setAttribute("y", Math.max(y + 4, data.plotTop + 11));
      label.setAttribute("text-anchor", "end");
      label.textContent = String(Number(d.toPrecision(6)));
      ticks.appendChild(label);
    }
  }
  var keepUpright = Array.prototype.slice.call(body.querySelectorAll("text"));
  var zoomLabel = document.getElementById("zoom-level");
  function setZoom(z) {
    z = Math.min(64, Math.max(1, z));
    var top = svg.getBoundingClientRect().top;
    var anchor = current !== null ? current : depthOf(svgY(window.innerHeight / 2));
    var before = top + yOf(anchor);
    zoom = z;
    body.setAttribute("transform", "translate(0 " + data.plotTop + ") scale(1 " + z +
                      ") translate(0 " + -data.plotTop + ")");
    keepUpright.forEach(function (t) {
      var y = t.getAttribute("y");
      t.setAttribute("transform", "translate(0 " + y + ") scale(1 " + 1 / z + ") translate(0 " +
                     -y + ")");
    });
    var height = baseHeight + data.plotHeight * (z - 1);
    svg.setAttribute("height", height);
    svg.setAttribute("viewBox", "0 0 " + width + " " + height);
    drawTicks();
    placeCursor();
    zoomLabel.textContent = "\u00d7" + Number(z.toPrecision(3));
    window.scrollBy(0, svg.getBoundingClientRect().top + yOf(anchor) - before);
  }
  document.getElementById("zoom-in").addEventListener("click", function () { setZoom(zoom * 2); });
  document.getElementById("zoom-out").addEventListener("click", function () { setZoom(zoom / 2); });
  document.getElementById("zoom-reset").addEventListener("click", function () { setZoom(1); });
  document.addEventListener("keydown", function (e) {
    if (e.key === "+" || e.key === "=") setZoom(zoom * 2);
    else if (e.key === "-") setZoom(zoom / 2);
    else if (e.key === "0") setZoom(1);
  });
  svg.addEventListener("wheel", function (e) {
    if (!e.ctrlKey) return;
    e.preventDefault();
    setZoom(zoom * (e.deltaY < 0 ? 1.25 : 0.8));
  }, { passive: false });

  var link = /cursor=([-+0-9.eE]+)/.exec(location.hash);
  if (link && show(Number(link[1]))) {
    // Scrolled only when out of sight, to the middle of the window.
    var y = svg.getBoundingClientRect().top + yOf(current);
    if (y < 0 || y > window.innerHeight) window.scrollBy(0, y - window.innerHeight / 2);
  }
  document.documentElement.setAttribute("data-ready", "yes");
})();
)JS";

// A JSON string that is also safe inside a script element: no "</script" can close it early.
std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string NumberOrNull(double v) { return std::isfinite(v) ? DoubleText(v) : "null"; }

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

}  // namespace

void WriteLogPage(std::FILE* out, const lasload::LoadOutcome& outcome,
                  const std::vector<PlotTrack>& tracks, const DepthWindow& window) {
  const PlotLayout layout = Layout(outcome, tracks, window);
  const HuxDekWell& well = *outcome.well;
  Put(out, "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
               Xml(layout.title) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n");
  Put(out, "<h1>" + Xml(layout.title) + "</h1>\n");
  WriteSummary(out, outcome, layout);
  Put(out,
      "<p class=\"help\">Point at the plot to read every curve at that depth; click to keep the "
      "depth in the address (a link to it: <code>#cursor=DEPTH</code>). Zoom the depths with the "
      "buttons, the + and - keys or Ctrl and the wheel; the page scrolls them.</p>\n"
      "<div class=\"controls\"><button id=\"zoom-in\" title=\"zoom in\">+</button> "
      "<button id=\"zoom-out\" title=\"zoom out\">&#8722;</button> "
      "<button id=\"zoom-reset\" title=\"whole window\">1:1</button> "
      "<span id=\"zoom-level\">&#215;1</span></div>\n"
      "<div id=\"readout\"></div>\n<div id=\"plot\">\n");
  DrawSvg(out, outcome, layout, 8, false);
  Put(out, "</div>\n");

  // The samples of the window, for the read-out; each curve once, as plotted.
  std::vector<std::size_t> samples;
  for (std::size_t i = 0; i < layout.depths.size(); ++i) {
    const double d = layout.depths[i];
    if (!std::isnan(d) && d >= layout.top && d <= layout.bottom) samples.push_back(i);
  }
  Put(out, "<script type=\"application/json\" id=\"plot-data\">{");
  Put(out, "\"top\":" + NumberOrNull(layout.top) + ",\"bottom\":" + NumberOrNull(layout.bottom) +
               ",\"plotTop\":" + NumberOrNull(layout.plotTop) +
               ",\"plotHeight\":" + NumberOrNull(layout.plotHeight) +
               ",\"depthLeft\":" + NumberOrNull(layout.depthLeft) + ",\"tracksLeft\":" +
               NumberOrNull(layout.tracksLeft) + ",\"right\":" + NumberOrNull(layout.right) +
               ",\"depthUnit\":" + JsonString(ToUtf8(outcome.reader.depthUnit.c_str())) +
               ",\n\"depths\":[");
  for (std::size_t k = 0; k < samples.size(); ++k)
    Put(out, (k ? "," : "") + FloatText(static_cast<float>(layout.depths[samples[k]])));
  Put(out, "],\n\"curves\":[");
  std::set<const HuxDekCurve*> written;
  for (const std::vector<CurveDrawing>& track : layout.tracks) {
    for (const CurveDrawing& c : track) {
      if (!written.insert(c.curve).second) continue;
      Put(out, std::string(written.size() > 1 ? ",\n" : "") +
                   "{\"mnem\":" + JsonString(ToUtf8(c.curve->GetMnem())) +
                   ",\"unit\":" + JsonString(ToUtf8(c.curve->GetUnit())) +
                   ",\"colour\":" + JsonString(c.colour) + ",\"values\":[");
      const float* data = c.curve->GetDataPointer();
      for (std::size_t k = 0; k < samples.size(); ++k) {
        const std::size_t i = samples[k];
        const bool has = data && i < static_cast<std::size_t>(c.curve->GetNumSamples()) &&
                         IsDrawnValue(data[i], well.GetNull());
        Put(out, (k ? "," : "") + (has ? FloatText(data[i]) : std::string("null")));
      }
      Put(out, "]}");
    }
  }
  Put(out, "]}</script>\n<script>");
  Put(out, kScript);
  Put(out, "</script>\n</body>\n</html>\n");
}

}  // namespace lasload

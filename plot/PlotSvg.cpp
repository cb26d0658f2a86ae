// The drawing: the plot as SVG, its text escaped for XML.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "export/TextOut.h"
#include "plot/PlotLayout.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload {

namespace {

// The decimal digits of n, zeros before them up to width.
void AppendDigits(std::string& text, std::uint64_t n, std::size_t width = 1) {
  char digits[20];
  std::size_t count = 0;
  for (; n != 0 || count < width; n /= 10) digits[count++] = static_cast<char>('0' + n % 10);
  while (count > 0) text += digits[--count];
}

// The decimal digits of a whole number of at least 2^53 (every such double is one): its
// significand times a power of two, in limbs of nine digits, least significant first.
std::string WholeDigits(double whole) {
  int exponent = 0;
  const double significand = std::frexp(whole, &exponent);
  std::uint64_t bits = static_cast<std::uint64_t>(std::ldexp(significand, 53));
  std::vector<std::uint32_t> limbs;
  for (; bits != 0; bits /= 1000000000)
    limbs.push_back(static_cast<std::uint32_t>(bits % 1000000000));
  // A limb times 2^29 plus a carry stays within 64 bits.
  for (int shift = exponent - 53; shift > 0; shift -= 29) {
    const int step = std::min(shift, 29);
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
      const std::uint64_t product = (static_cast<std::uint64_t>(limb) << step) + carry;
      limb = static_cast<std::uint32_t>(product % 1000000000);
      carry = product / 1000000000;
    }
    for (; carry != 0; carry /= 1000000000)
      limbs.push_back(static_cast<std::uint32_t>(carry % 1000000000));
  }
  std::string text;
  AppendDigits(text, limbs.back());
  for (std::size_t i = limbs.size() - 1; i-- > 0;) AppendDigits(text, limbs[i], 9);
  return text;
}

}  // namespace

// As "%.1f" writes it, to the byte, without printf (slow where long double is emulated, as in
// the browser build): the exact binary value rounded to one decimal, a tie to the even digit.
std::string Num(double v) {
  std::string text = std::signbit(v) ? "-" : "";
  const double a = std::fabs(v);
  if (std::isnan(a)) return text + "nan";
  if (std::isinf(a)) return text + "inf";
  if (a >= 0x1p53) return text + WholeDigits(a) + ".0";
  std::uint64_t whole = static_cast<std::uint64_t>(a);
  const double fraction = a - static_cast<double>(whole);  // exact
  std::uint64_t tenth = 0;
  // Below 2^-7 the fraction is far from a twentieth; above it, its last bit is 2^-59 or more, so
  // that it is a whole number of 2^-60ths, and ten times that fits 64 bits.
  if (fraction >= 0x1p-7) {
    const std::uint64_t tenths = static_cast<std::uint64_t>(fraction * 0x1p60) * 10;
    const std::uint64_t rest = tenths & ((std::uint64_t{1} << 60) - 1);
    const std::uint64_t half = std::uint64_t{1} << 59;
    tenth = tenths >> 60;
    if (rest > half || (rest == half && (tenth & 1) != 0)) ++tenth;
    if (tenth == 10) {
      ++whole;
      tenth = 0;
    }
  }
  AppendDigits(text, whole);
  text += '.';
  text += static_cast<char>('0' + tenth);
  return text;
}

double DepthY(const PlotLayout& layout, double d) {
  return layout.plotTop + (d - layout.top) / (layout.bottom - layout.top) * layout.plotHeight;
}

namespace {

class Svg {
 public:
  explicit Svg(std::FILE* out) : m_out(out) {}
  void Put(const std::string& text) { std::fwrite(text.data(), 1, text.size(), m_out); }
  void Line(double x1, double y1, double x2, double y2, const char* stroke, double width,
            const std::string& dash = "") {
    Put("<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" +
        Num(y2) + "\" stroke=\"" + stroke + "\" stroke-width=\"" + Num(width) + "\"" +
        (dash.empty() ? "" : " stroke-dasharray=\"" + dash + "\"") + "/>\n");
  }
  void Text(double x, double y, const char* anchor, const std::string& attributes,
            const std::string& text) {
    Put("<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"" + anchor + "\" " +
        attributes + ">" + Xml(text) + "</text>\n");
  }
  void Rect(double x, double y, double w, double h) {
    Put("<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" +
        Num(h) + "\" fill=\"none\" stroke=\"black\"/>\n");
  }

 private:
  std::FILE* m_out;
};

// The path of one curve: a subpath per run of non-null samples, each of the rowsPerPixel rows
// of a pixel reduced to the first, lowest, highest and last value it holds.
std::string CurvePath(const HuxDekCurve& curve, float wellNull, const std::vector<double>& depths,
                      const AxisScale& scale, double left, double width, double top, double bottom,
                      double plotTop, double plotHeight, double rowsPerPixel) {
  std::string d;
  const float* data = curve.GetDataPointer();
  const int n = std::min(curve.GetNumSamples(), static_cast<int>(depths.size()));
  bool open = false;
  long row = 0;
  double rowY = 0;
  double first = 0, low = 0, high = 0, last = 0;
  int inRow = 0;
  auto flush = [&]() {
    if (!inRow) return;
    const double xs[] = {first, low, high, last};
    double previous = std::nan("");
    for (const double x : xs) {
      if (x == previous) continue;
      d += open ? " L" : " M";
      d += Num(x) + "," + (rowsPerPixel > 2 ? Label(std::round(rowY * 100) / 100) : Num(rowY));
      open = true;
      previous = x;
    }
    inRow = 0;
  };
  for (int i = 0; data && i < n; ++i) {
    const double depth = depths[static_cast<std::size_t>(i)];
    const float v = data[i];
    if (std::isnan(depth) || depth < top || depth > bottom || !IsDrawnValue(v, wellNull)) {
      flush();
      open = false;
      continue;
    }
    const double y = plotTop + (depth - top) / (bottom - top) * plotHeight;
    const double x = ScaleX(scale, v, left, width);
    const long r = std::lround(y * rowsPerPixel);
    if (inRow && r != row) flush();
    if (!inRow) {
      row = r;
      rowY = y;
      first = low = high = x;
    }
    low = std::min(low, x);
    high = std::max(high, x);
    last = x;
    ++inRow;
  }
  flush();
  return d;
}

// The title, the window, and the headers: the depth's, then each curve's mnemonic, unit, line
// style and scale ends.
void DrawHeaders(Svg& svg, const PlotLayout& layout, const std::string& depthUnit) {
  const double headerTop = layout.headerTop, plotTop = layout.plotTop;
  const double depthLeft = layout.depthLeft;
  svg.Text(kMargin, kMargin + 16, "start", "font-size=\"15\" font-weight=\"bold\"", layout.title);
  // Under the title, right-aligned, so that a long title over a narrow plot cannot cover it.
  svg.Text(layout.right, kMargin + 29, "end", "fill=\"#777\" font-size=\"10\"",
           "depth " + Label(layout.top) + " to " + Label(layout.bottom) +
               (depthUnit.empty() ? "" : " " + depthUnit) +
               (layout.ratio > 0 ? ", 1:" + Label(layout.ratio) : ""));
  svg.Text(depthLeft + kDepthWidth / 2, headerTop + 20, "middle", "font-weight=\"bold\"", "DEPTH");
  svg.Text(depthLeft + kDepthWidth / 2, headerTop + 36, "middle", "fill=\"#555\"", depthUnit);
  svg.Rect(depthLeft, headerTop, kDepthWidth, plotTop - headerTop);
  for (std::size_t t = 0; t < layout.tracks.size(); ++t) {
    const double left = layout.trackLeft[t];
    const double inner = left + 4, innerWidth = kTrackWidth - 8;
    svg.Put("<g class=\"track-header\">\n");
    double y = headerTop + 4;
    for (const CurveDrawing& c : layout.tracks[t]) {
      svg.Text(left + kTrackWidth / 2, y + 12, "middle",
               "font-weight=\"bold\" font-size=\"12\" fill=\"" + c.colour + "\"",
               c.curve->GetMnem());
      if (c.text) {
        // A text curve has no scale: its kind and unit say what its intervals hold.
        const std::string unit = c.curve->GetUnit();
        svg.Text(left + kTrackWidth / 2, y + 29, "middle", "fill=\"#555\"",
                 CurveKindName(c.text->GetKind()) + (unit.empty() ? "" : " " + unit));
        y += kRowHeight;
        continue;
      }
      if (c.scale.log) svg.Text(inner + innerWidth, y + 12, "end", "fill=\"#555\"", "log");
      svg.Line(inner, y + 17, inner + innerWidth, y + 17, c.colour.c_str(), 2, c.dash);
      svg.Text(inner, y + 29, "start", "", Label(c.scale.left));
      svg.Text(left + kTrackWidth / 2, y + 29, "middle", "fill=\"#555\"", c.curve->GetUnit());
      svg.Text(inner + innerWidth, y + 29, "end", "", Label(c.scale.right));
      y += kRowHeight;
    }
    svg.Put("</g>\n");
    svg.Rect(left, headerTop, kTrackWidth, plotTop - headerTop);
  }
}

// The depth grid across every track, with the depth track's labels: minor lines first so the
// major ones stay on top.
void DrawDepthGrid(Svg& svg, const PlotLayout& layout) {
  const double top = layout.top, bottom = layout.bottom;
  const double plotTop = layout.plotTop, plotBottom = plotTop + layout.plotHeight;
  const double depthLeft = layout.depthLeft, depthRight = depthLeft + kDepthWidth;
  const double plotLeft = std::min(depthLeft, layout.tracksLeft), right = layout.right;
  // A line across the tracks, broken by the depth track but for its ticks at either side.
  const auto across = [&](double y, const char* stroke, double width, double tick) {
    if (plotLeft < depthLeft) svg.Line(plotLeft, y, depthLeft + tick, y, stroke, width);
    if (depthRight < right) svg.Line(depthRight - tick, y, right, y, stroke, width);
  };
  const std::vector<double> ticks =
      NiceTicks(top, bottom, std::max(2, static_cast<int>(layout.plotHeight / 60)));
  const double tickStep = ticks.size() > 1 ? ticks[1] - ticks[0] : bottom - top;
  svg.Put("<g class=\"depth-grid\">\n");
  for (std::size_t i = 0; i + 1 < ticks.size(); ++i) {
    for (int k = 1; k < 5; ++k) {
      const double d = ticks[i] + tickStep * k / 5;
      const double y = DepthY(layout, d);
      if (d > top && d < bottom) across(y, "#e6e6e6", 0.5, 0);
    }
  }
  for (const double d : ticks) {
    if (d < top || d > bottom) continue;
    const double y = DepthY(layout, d);
    across(y, "#b0b0b0", 0.8, 8);
    // Labels at the ends of the window stay inside the track.
    const double labelY = std::clamp(y + 4, plotTop + 11, plotBottom - 3);
    svg.Text(depthLeft + kDepthWidth / 2, labelY, "middle", "class=\"depth-label\"", Label(d));
  }
  svg.Put("</g>\n");
}

// Light fills, one per distinct text (by its code), dark enough apart that neighbours differ.
const char* const kIntervalFills[] = {"#f6d55c", "#9ecae1", "#a1d99b", "#fdae6b",
                                      "#d4b9da", "#c7b299", "#fcbba1", "#bcbddc"};

// The depths where a run of samples first..last begins and ends: halfway to the samples beside
// it, so that the boxes of neighbouring runs meet; a run's own end where there is no neighbour.
std::pair<double, double> RunEdges(const std::vector<double>& depths, int first, int last) {
  const auto at = [&depths](int i) {
    return i >= 0 && static_cast<std::size_t>(i) < depths.size()
               ? depths[static_cast<std::size_t>(i)]
               : std::nan("");
  };
  const double a = at(first), b = at(last), before = at(first - 1), after = at(last + 1);
  return {std::isnan(before) ? a : (a + before) / 2, std::isnan(after) ? b : (b + after) / 2};
}

// A text curve: each run of consecutive samples of one text a box in that text's fill, labelled
// with the text where the box is tall enough to hold it. Samples without text, or off the
// window, end a run and leave a gap.
void DrawIntervals(Svg& svg, const PlotLayout& layout, const HuxDekCurve& curve,
                   const CurveText& text, double left, double width, const std::string& id) {
  const int n = std::min(curve.GetNumSamples(), static_cast<int>(layout.depths.size()));
  const auto code = [&](int i) {
    const double d = layout.depths[static_cast<std::size_t>(i)];
    const bool shown = !std::isnan(d) && d >= layout.top && d <= layout.bottom;
    return shown && i < text.GetNumSamples() ? text.GetCodes()[static_cast<std::size_t>(i)]
                                             : CurveText::kNone;
  };
  svg.Put("<g class=\"intervals\" data-mnem=\"" + Xml(curve.GetMnem()) +
          "\" clip-path=\"url(#clip-" + id + ")\">\n");
  constexpr std::size_t kFills = sizeof kIntervalFills / sizeof kIntervalFills[0];
  for (int first = 0; first < n;) {
    const std::uint32_t word = code(first);
    int last = first;
    while (last + 1 < n && code(last + 1) == word) ++last;
    if (word != CurveText::kNone) {
      const auto [from, to] = RunEdges(layout.depths, first, last);
      const double y1 = DepthY(layout, std::min(from, to)), y2 = DepthY(layout, std::max(from, to));
      svg.Put("<rect x=\"" + Num(left) + "\" y=\"" + Num(y1) + "\" width=\"" + Num(width) +
              "\" height=\"" + Num(std::max(y2 - y1, 0.5)) + "\" fill=\"" +
              kIntervalFills[word % kFills] + "\" stroke=\"#666\" stroke-width=\"0.5\"/>\n");
      if (y2 - y1 >= 12) {
        svg.Text(left + width / 2, (y1 + y2) / 2 + 4, "middle", "class=\"interval-label\"",
                 text.GetWords()[word]);
      }
    }
    first = last + 1;
  }
  svg.Put("</g>\n");
}

// Track t's shadings under its curves (a sand line's dashed line with it), and the bit size's
// line where the well gives the bit size as a parameter.
void DrawShadings(Svg& svg, const PlotLayout& layout, std::size_t t, float wellNull,
                  double rowsPerPixel) {
  const double inner = layout.trackLeft[t] + 4, innerWidth = kTrackWidth - 8;
  const double plotTop = layout.plotTop, plotBottom = plotTop + layout.plotHeight;
  const std::string clip = " clip-path=\"url(#clip-" + std::to_string(t + 1) + ")\"";
  for (const FillDrawing& fill : layout.fills[t]) {
    const CurveDrawing& c = layout.tracks[t][fill.curve];
    const bool sand = fill.kind == FillDrawing::Sand;
    svg.Put(std::string("<path class=\"fill ") + (sand ? "sand" : "crossover") + "\" data-mnem=\"" +
            Xml(c.curve->GetMnem()) +
            (sand ? "" : " " + Xml(layout.tracks[t][fill.other].curve->GetMnem())) + "\" fill=\"" +
            fill.colour + "\" fill-opacity=\"0.55\" stroke=\"none\"" + clip + " d=\"" +
            FillPath(layout, t, fill, wellNull, rowsPerPixel) + "\"/>\n");
    if (sand) {
      const double x = ScaleX(c.scale, fill.value, inner, innerWidth);
      svg.Put("<line class=\"sand-line\" data-value=\"" + Label(fill.value) + "\" x1=\"" + Num(x) +
              "\" y1=\"" + Num(plotTop) + "\" x2=\"" + Num(x) + "\" y2=\"" + Num(plotBottom) +
              "\" stroke=\"#a0782c\" stroke-width=\"0.8\" stroke-dasharray=\"4 3\"/>\n");
    }
  }
  for (const BitSizeLine& bit : layout.bitSizes) {
    if (bit.track != t) continue;
    const double x = ScaleX(bit.scale, bit.value, inner, innerWidth);
    svg.Put("<line class=\"bit-size\" data-value=\"" + Label(bit.value) + "\" x1=\"" + Num(x) +
            "\" y1=\"" + Num(plotTop) + "\" x2=\"" + Num(x) + "\" y2=\"" + Num(plotBottom) +
            "\" stroke=\"#7f7f7f\" stroke-width=\"1.2\" stroke-dasharray=\"2 3\"/>\n");
    svg.Text(x + 3, plotTop + 12, "start", "class=\"bit-size-label\" fill=\"#555\"", bit.label);
  }
}

// Track t's body: its clip, its grid (the first curve's scale), its curves, or "no data".
void DrawTrack(Svg& svg, const PlotLayout& layout, std::size_t t, float wellNull,
               double rowsPerPixel) {
  const std::vector<CurveDrawing>& track = layout.tracks[t];
  const double plotTop = layout.plotTop, plotHeight = layout.plotHeight;
  const double plotBottom = plotTop + plotHeight;
  const double left = layout.trackLeft[t];
  const double inner = left + 4, innerWidth = kTrackWidth - 8;
  std::string mnems;
  for (const CurveDrawing& c : track) mnems += (mnems.empty() ? "" : " ") + Xml(c.curve->GetMnem());
  const std::string id = std::to_string(t + 1);
  svg.Put("<g class=\"track\" id=\"track-" + id + "\" data-mnem=\"" + mnems + "\">\n");
  svg.Put("<clipPath id=\"clip-" + id + "\"><rect x=\"" + Num(left) + "\" y=\"" + Num(plotTop) +
          "\" width=\"" + Num(kTrackWidth) + "\" height=\"" + Num(plotHeight) +
          "\"/></clipPath>\n");
  if (!track.empty() && !track.front().text) {
    const AxisScale& grid = track.front().scale;
    for (const double v : grid.minor) {
      const double x = ScaleX(grid, v, inner, innerWidth);
      svg.Line(x, plotTop, x, plotBottom, "#ececec", 0.5);
    }
    for (const double v : grid.major) {
      const double x = ScaleX(grid, v, inner, innerWidth);
      svg.Line(x, plotTop, x, plotBottom, "#c8c8c8", 0.8);
    }
  }
  DrawShadings(svg, layout, t, wellNull, rowsPerPixel);
  bool any = false;
  for (const CurveDrawing& c : track) {
    if (!c.hasValues) continue;
    any = true;
    if (c.text) {
      DrawIntervals(svg, layout, *c.curve, *c.text, inner, innerWidth, id);
      continue;
    }
    svg.Put("<path class=\"curve\" data-mnem=\"" + Xml(c.curve->GetMnem()) +
            "\" fill=\"none\" stroke=\"" + c.colour + "\" stroke-width=\"1.2\"" +
            (c.dash.empty() ? "" : " stroke-dasharray=\"" + c.dash + "\"") +
            " stroke-linejoin=\"round\" clip-path=\"url(#clip-" + id + ")\" d=\"" +
            CurvePath(layout, t, c, wellNull, rowsPerPixel) + "\"/>\n");
  }
  if (!any) {
    svg.Text(left + kTrackWidth / 2, plotTop + plotHeight / 2, "middle",
             "class=\"no-data\" fill=\"#999\"", "no data");
  }
  svg.Rect(left, plotTop, kTrackWidth, plotHeight);
  svg.Put("</g>\n");
}

}  // namespace

std::string CurvePath(const PlotLayout& layout, std::size_t track, const CurveDrawing& curve,
                      float wellNull, double rowsPerPixel) {
  return CurvePath(*curve.curve, wellNull, layout.depths, curve.scale, layout.trackLeft[track] + 4,
                   kTrackWidth - 8, layout.top, layout.bottom, layout.plotTop, layout.plotHeight,
                   rowsPerPixel);
}

// A scale or depth label: up to six significant digits, no trailing zeros.
std::string Label(double v) {
  if (std::fabs(v) < 1e-12) v = 0;  // no "-0" from rounding
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", v);
  return buffer;
}

// Text for an XML attribute or element: UTF-8, markup escaped, characters XML 1.0 forbids dropped.
std::string Xml(const std::string& text) {
  const std::string utf8 = ToUtf8(text.c_str());
  std::string out;
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        if (c >= 0x20 || c == '\t' || c == '\n') out += ch;
    }
  }
  return out;
}

// The plot as SVG. For the page, rowsPerPixel keeps finer detail for zooming, and the parts
// that zoom are marked: the plot body (id plot-body) and the text in it that must not stretch.
void DrawSvg(std::FILE* out, const lasload::LoadOutcome& outcome, const PlotLayout& layout,
             double rowsPerPixel, bool standalone) {
  Svg svg(out);
  if (standalone) svg.Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  svg.Put("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(layout.width) +
          "\" height=\"" + Num(layout.height) + "\" viewBox=\"0 0 " + Num(layout.width) + " " +
          Num(layout.height) +
          "\" font-family=\"Helvetica, Arial, sans-serif\" font-size=\"11\">\n");
  svg.Put("<title>" + Xml(layout.title) + "</title>\n");
  svg.Put("<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n");
  DrawHeaders(svg, layout, outcome.reader.depthUnit);
  svg.Put("<g id=\"plot-body\">\n");
  DrawDepthGrid(svg, layout);
  svg.Rect(layout.depthLeft, layout.plotTop, kDepthWidth, layout.plotHeight);
  for (std::size_t t = 0; t < layout.tracks.size(); ++t)
    DrawTrack(svg, layout, t, outcome.well->GetNull(), rowsPerPixel);
  svg.Put("</g>\n</svg>\n");
}

void WriteLogPlot(std::FILE* out, const lasload::LoadOutcome& outcome,
                  const std::vector<PlotTrack>& tracks, const DepthWindow& window,
                  double rowsPerPixel) {
  WriteLogPlot(out, outcome, tracks, window, PlotSettings{}, rowsPerPixel);
}

void WriteLogPlot(std::FILE* out, const lasload::LoadOutcome& outcome,
                  const std::vector<PlotTrack>& tracks, const DepthWindow& window,
                  const PlotSettings& settings, double rowsPerPixel) {
  DrawSvg(out, outcome, Layout(outcome, tracks, window, settings), rowsPerPixel, true);
}

}  // namespace lasload

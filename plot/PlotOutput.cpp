/*
 * Turns the curves of a loaded well into a log plot written as SVG text. SelectTracks picks the
 * curves of each track, by name or by family, ApplyScaleOverrides then attaches any scales asked
 * for, and WriteLogPlot passes the result to Layout and DrawSvg. Layout settles the depth window,
 * the geometry and each curve's scale and line style, and DrawSvg only reads them, so the two must
 * run in that order. Tracks and layout hold plain pointers to curves owned by the well, which has
 * to outlive both. The parsers for windows, groups and scales write their result only once the
 * text proves valid or cannot fail.
 */
#include "plot/PlotOutput.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "export/Outputs.h"
#include "export/TextOut.h"
#include "platform/CString.h"
#include "plot/CurveFamilies.h"
#include "plot/PlotLayout.h"
#include "util/StringUtils.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload {

namespace {

// Page geometry, in pixels.
constexpr double kMargin = 20;
constexpr double kTitleHeight = 34;
constexpr double kRowHeight = 34;  // a curve's lines in its track's header
constexpr double kDepthWidth = 74;
constexpr double kTrackWidth = 160;
constexpr double kMinPlotHeight = 600;
constexpr double kMaxPlotHeight = 2400;
// Caps only the automatic choice in SelectTracks; tracks named by the caller are not limited.
constexpr int kDefaultTracks = 8;

// Line styles for the second and later curves of one family in a track, so that each stays
// told apart.
const char* const kOtherDashes[] = {"8 3 2 3", "4 2", "1 2"};

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
}

// Rounds a positive step to 1, 2, 5 or 10 times a power of ten. With raw 18.75 the base is 10 and
// f is 1.875, giving 20. Zero or a negative would break the logarithm, so NiceTicks widens a flat
// range before calling.
double NiceStep(double raw) {
  const double exponent = std::floor(std::log10(raw));
  const double base = std::pow(10.0, exponent);
  const double f = raw / base;
  // The result can be below raw (25 becomes 20), so a caller may get more ticks than it asked for.
  const double nice = f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10;
  return nice * base;
}

// The depth of each sample: the depth curve's values where it has them, else start + i * step.
// A null depth is NaN, and its sample is not drawn.
std::vector<double> SampleDepths(const HuxDekWell& well, int count) {
  // A negative count would wrap to a huge size when cast, hence the floor of zero. Starting from
  // NaN means a sample that nothing below fills in stays undrawn.
  std::vector<double> depths(static_cast<std::size_t>(std::max(count, 0)), std::nan(""));
  const HuxDekCurve* depthCurve = well.GetDepthCurve();
  const float* data = depthCurve ? depthCurve->GetDataPointer() : nullptr;
  for (int i = 0; i < count; ++i) {
    if (data && i < depthCurve->GetNumSamples()) {
      if (!IsNullValue(data[i], well.GetNull())) depths[static_cast<std::size_t>(i)] = data[i];
    } else if (!data) {
      // Computed depths are used only when the depth curve has no data at all. Samples past the
      // end of a shorter depth curve keep NaN. Multiplying by i in double, rather than adding the
      // step repeatedly, keeps rounding from building up.
      depths[static_cast<std::size_t>(i)] = double(well.GetStart()) + double(i) * well.GetStep();
    }
  }
  return depths;
}

// The lowest and highest of the depths that are not null; nullopt when all are.
std::optional<std::pair<double, double>> DepthRange(const std::vector<double>& depths) {
  std::optional<std::pair<double, double>> range;
  for (const double d : depths) {
    // A NaN taken as the first depth would stay in the range, since comparisons with it are false.
    if (std::isnan(d)) continue;
    if (!range) range = std::make_pair(d, d);
    range->first = std::min(range->first, d);
    range->second = std::max(range->second, d);
  }
  return range;
}

// The plot's title: the well's name when it has one, and the file's name.
std::string PlotTitle(const HuxDekWell& well, const std::string& path) {
  const std::size_t slash = path.rfind('/');
  std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
  // For the path /data/a.las and a well named X-1 the title is "X-1  (a.las)"; with no name it is
  // "a.las".
  if (const HuxDekParam* name = well.GetInfo("WELL")) {
    CString value;
    name->GetValue(value);
    if (!value.IsEmpty()) title = std::string(value.c_str()) + "  (" + title + ")";
  }
  return title;
}

// The curve a name on the command line means: the one of that mnemonic, else the only one whose
// mnemonic differs from it in case alone. Null, with error set, when there is none or no one.
const HuxDekCurve* FindCurve(const HuxDekWell& well, const std::string& name, std::string& error) {
  // The exact match comes first so that curves differing only in case can each still be reached by
  // name.
  if (const HuxDekCurve* exact = well.GetCurve(name.c_str())) return exact;
  std::vector<const HuxDekCurve*> alike;
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    if (CString(well.GetCurveAt(i)->GetMnem()).CompareNoCase(name.c_str()) == 0)
      alike.push_back(well.GetCurveAt(i));
  }
  if (alike.size() == 1) return alike.front();
  if (alike.empty()) {
    error = "no curve named '" + name + "'; the curves are:";
    for (int i = 0; i < well.GetNumCurves(); ++i)
      error += std::string(" ") + well.GetCurveAt(i)->GetMnem();
  } else {
    error = "'" + name + "' could be any of the curves";
    for (const HuxDekCurve* curve : alike) error += std::string(" ") + curve->GetMnem();
    error += "; give the mnemonic with its case";
  }
  return nullptr;
}

// Writes SVG elements straight to a stream it neither opens nor closes. Coordinates go through
// Num, and elements appear in call order, so what is written later is painted on top.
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
  // Only the text argument is escaped. The attributes are written as they stand, so anything taken
  // from the well's file belongs in text, or must pass through Xml first.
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

// Horizontal position within a track for a value of its scale; values beyond the scale (and, on
// a logarithmic one, values not above zero) sit at its edge.
double ScaleX(const AxisScale& scale, double v, double left, double width) {
  // The fraction of the way from the left end to the right. The differences are signed, so a
  // reversed scale works too: on 0.45 to -0.15 the value 0.15 gives -0.30 / -0.60 = 0.5. The two
  // ends must differ.
  double f;
  if (scale.log) {
    // Raising v to the lower end keeps zero and negatives out of the logarithm, whichever side
    // that end is on. On 0.2 to 2000 the value 20 is two of four decades along, so f is 0.5.
    const double low = std::min(scale.left, scale.right);
    f = (std::log10(std::max(v, low)) - std::log10(scale.left)) /
        (std::log10(scale.right) - std::log10(scale.left));
  } else {
    f = (v - scale.left) / (scale.right - scale.left);
  }
  return left + std::clamp(f, 0.0, 1.0) * width;
}

// A scale with given ends: ten equal divisions when linear, the usual cycles when logarithmic.
AxisScale FixedScale(bool log, double left, double right) {
  AxisScale scale;
  scale.log = log;
  scale.left = left;
  scale.right = right;
  if (log) {
    const double lo = std::min(left, right), hi = std::max(left, right);
    // Major lines step by decades from the lower end, not from a power of ten: 0.2 to 2000 gives
    // 0.2, 2, 20, 200 and 2000. The tolerance keeps the last one despite rounding. The lower end
    // must be above zero, or m would never grow and the loop would not end.
    for (double m = lo; m <= hi * (1 + 1e-9); m *= 10) scale.major.push_back(m);
    // Minor lines are 1 to 9 times each power of ten, strictly inside the ends. Some fall on a
    // major line (2, 20), which DrawSvg paints over them.
    for (double e = std::floor(std::log10(lo)); std::pow(10.0, e) <= hi; ++e) {
      for (int k = 1; k <= 9; ++k) {
        const double v = k * std::pow(10.0, e);
        if (v > lo * (1 + 1e-9) && v < hi * (1 - 1e-9)) scale.minor.push_back(v);
      }
    }
  } else {
    // Steps 0, 5 and 10 are major, the rest minor: 0 to 150 has majors at 0, 75 and 150 and minors
    // every 15 between them.
    for (int i = 0; i <= 10; ++i)
      (i % 5 ? scale.minor : scale.major).push_back(left + (right - left) * i / 10);
  }
  return scale;
}

// Used to decide whether a FROM:TO override is drawn logarithmically. It goes by the classified
// family, whereas IsResistivityLike goes by the unit and mnemonic and steers the autoscale.
bool IsResistivityFamily(Family f) {
  return f == Family::DeepResistivity || f == Family::MediumResistivity ||
         f == Family::ShallowResistivity;
}

// Makes a scale that covers the values, its ends being the first and last major lines. It is
// logarithmic only if allowLog is set, the lowest value is above zero, and either forceLog is set
// or the highest is over 1000 times the lowest. The values must hold no NaN, which would upset the
// search for the extremes; Layout filters them with IsDrawnValue.
AxisScale AutoScale(const std::vector<float>& values, bool allowLog, bool forceLog) {
  AxisScale scale;
  if (values.empty()) {
    // With no values the scale runs from 0 to 1, so the header still has ends to print.
    scale.major = NiceTicks(0, 1, 4);
  } else {
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    if (allowLog && *lo > 0 && (forceLog || double(*hi) / *lo > 1000)) {
      scale.log = true;
      const double first = std::floor(std::log10(double(*lo)));
      // At least one decade, even when all values are equal to a power of ten. Values from 0.5 to
      // 800 give first -1 and last 3, a scale from 0.1 to 1000.
      const double last = std::max(first + 1, std::ceil(std::log10(double(*hi))));
      for (double e = first; e <= last; ++e) {
        scale.major.push_back(std::pow(10.0, e));
        for (int k = 2; k <= 9 && e < last; ++k) scale.minor.push_back(k * std::pow(10.0, e));
      }
    } else {
      scale.major = NiceTicks(*lo, *hi, 4);
    }
  }
  if (!scale.log) {
    // A linear scale gets one minor line halfway between neighbouring major ones.
    for (std::size_t i = 0; i + 1 < scale.major.size(); ++i) {
      scale.minor.push_back((scale.major[i] + scale.major[i + 1]) / 2);
    }
  }
  scale.left = scale.major.front();
  scale.right = scale.major.back();
  return scale;
}

// The scale of a curve of the given kind: its override, else its family's, else its autoscale.
AxisScale ScaleOfKind(const PlotCurve& plotCurve, const CurveKind& kind,
                      const std::vector<float>& values) {
  const HuxDekCurve& curve = *plotCurve.curve;
  if (!plotCurve.scale) {
    // With no override, a family's fixed scale wins over the data, so the same kind of curve is
    // drawn alike from well to well.
    if (kind.scale.fixed) return FixedScale(kind.scale.log, kind.scale.left, kind.scale.right);
    return AutoScale(values, IsResistivityLike(curve.GetMnem(), curve.GetUnit()), false);
  }
  const ScaleOverride& o = *plotCurve.scale;
  switch (o.kind) {
    case ScaleOverride::Range:
      // A range with an end at or below zero is drawn linearly even for a resistivity, because a
      // logarithmic scale cannot hold it.
      return FixedScale(IsResistivityFamily(kind.family) && o.from > 0 && o.to > 0, o.from, o.to);
    case ScaleOverride::Log:
      // Asking for log on a family whose fixed scale is already logarithmic keeps that scale
      // instead of fitting one to the values.
      if (kind.scale.fixed && kind.scale.log)
        return FixedScale(true, kind.scale.left, kind.scale.right);
      // The log is forced but not guaranteed: AutoScale still turns linear when the lowest value
      // is not above zero.
      return AutoScale(values, true, true);
    case ScaleOverride::Linear:
      // Leaves the switch for the linear autoscale below, which ignores the family's fixed scale.
      break;
  }
  return AutoScale(values, false, false);
}

// The path of one curve: a subpath per run of non-null samples, each of the rowsPerPixel rows
// of a pixel reduced to the first, lowest, highest and last value it holds.
std::string CurvePath(const HuxDekCurve& curve, float wellNull, const std::vector<double>& depths,
                      const AxisScale& scale, double left, double width, double top, double bottom,
                      double plotTop, double plotHeight, double rowsPerPixel) {
  std::string d;
  const float* data = curve.GetDataPointer();
  const int n = std::min(curve.GetNumSamples(), static_cast<int>(depths.size()));
  // Whether a subpath is under way: the next point is joined with L if so and starts a new one
  // with M if not.
  bool open = false;
  long row = 0;
  double rowY = 0;
  double first = 0, low = 0, high = 0, last = 0;
  int inRow = 0;
  // Writes the points of the pending row, all at the y of its first sample. Drawing first, lowest,
  // highest and last keeps spikes visible and joins the neighbouring rows at the right x, however
  // many samples share the row.
  auto flush = [&]() {
    if (!inRow) return;
    const double xs[] = {first, low, high, last};
    // NaN equals nothing, so the first point is written in any case; after it, repeats in a row
    // are skipped and a row with a single sample gives one point.
    double previous = std::nan("");
    for (const double x : xs) {
      if (x == previous) continue;
      d += open ? " L" : " M";
      // Rows closer than half a pixel need a second decimal: at 4 rows per pixel they lie 0.25
      // apart, which one decimal would blur.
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
      // Flush before closing the subpath. The pending row belongs to the run that ends here; with
      // open cleared first it would be cut off from that run.
      flush();
      open = false;
      continue;
    }
    // Divides by the height of the window, which Layout keeps above zero.
    const double y = plotTop + (depth - top) / (bottom - top) * plotHeight;
    const double x = ScaleX(scale, v, left, width);
    // Numbers the row the sample falls in. At 1 row per pixel, y values of 100.2 and 100.4 share
    // row 100 and 100.6 starts row 101.
    const long r = std::lround(y * rowsPerPixel);
    // Tests for a different row rather than a later one, so depths that decrease down the file
    // work as well.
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
  // The last row is still pending when the samples run out.
  flush();
  return d;
}

}  // namespace

// A scale or depth label: up to six significant digits, no trailing zeros.
std::string Label(double v) {
  if (std::fabs(v) < 1e-12) v = 0;  // no "-0" from rounding
  char buffer[32];
  // Six digits hide rounding noise, so 0.30000000000000004 prints as 0.3. From a million up the
  // format changes to an exponent: 1234567 prints as 1.23457e+06.
  std::snprintf(buffer, sizeof buffer, "%.6g", v);
  return buffer;
}

// Layout and CurvePath share this test, so the values that set a scale are the ones that get
// drawn. NaN fails it as well as infinity.
bool IsDrawnValue(float value, float wellNull) {
  return !IsNullValue(value, wellNull) && std::isfinite(value);
}

// Text for an XML attribute or element: UTF-8, markup escaped, characters XML 1.0 forbids dropped.
std::string Xml(const std::string& text) {
  const std::string utf8 = ToUtf8(text.c_str());
  std::string out;
  for (const char ch : utf8) {
    // Without the unsigned cast, bytes of multibyte UTF-8 characters could be negative and would
    // be dropped as control characters below.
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
      // Double quotes are escaped and single quotes are not, so an attribute holding this text
      // must be written in double quotes.
      case '"':
        out += "&quot;";
        break;
      default:
        if (c >= 0x20 || c == '\t' || c == '\n') out += ch;
    }
  }
  return out;
}

// Works out all that DrawSvg needs in dependency order: depths, then the window, then the
// geometry, then each curve's scale, which depends on the samples inside the window. The tracks
// may be empty.
PlotLayout Layout(const lasload::LoadOutcome& outcome, const std::vector<PlotTrack>& tracks,
                  const DepthWindow& window) {
  const HuxDekWell& well = *outcome.well;
  PlotLayout layout;
  layout.title = PlotTitle(well, outcome.path);
  // Curves can be longer than the well's own sample count, so the longest one sets the number of
  // depths.
  int count = well.GetNumSamples();
  for (const PlotTrack& track : tracks) {
    for (const PlotCurve& c : track) count = std::max(count, c.curve->GetNumSamples());
  }
  layout.depths = SampleDepths(well, count);
  const std::vector<double>& depths = layout.depths;

  const auto range = DepthRange(depths);
  // An end the window leaves open takes the data's extreme; without any depth the window is 0 to
  // 1.
  double top = window.from.value_or(range ? range->first : 0);
  double bottom = window.to.value_or(range ? range->second : 1);
  if (top > bottom) std::swap(top, bottom);
  // A window of no height would make the depth mapping divide by zero, so it is opened by half a
  // unit each way: 1500 to 1500 becomes 1499.5 to 1500.5. The tolerance is relative, to catch ends
  // that differ only by rounding.
  if (bottom - top <= std::fabs(bottom) * 1e-9) {
    top -= 0.5;
    bottom += 0.5;
  }
  layout.top = top;
  layout.bottom = bottom;
  int inWindow = 0;
  // Counts the samples in the window; a NaN depth fails both comparisons and adds nothing.
  for (const double d : depths) inWindow += d >= top && d <= bottom;
  // The header is as tall as the fullest track needs, with room for one row even when there are no
  // tracks.
  std::size_t rows = 1;
  for (const PlotTrack& track : tracks) rows = std::max(rows, track.size());
  layout.headerTop = kMargin + kTitleHeight;
  // With three curves in the fullest track, headerTop is 54 and plotTop is 54 + 10 + 3 * 34 = 166.
  layout.plotTop = layout.headerTop + 10 + kRowHeight * static_cast<double>(rows);
  // Two pixels per sample within the limits: 500 samples give 1000 pixels, 100 are raised to 600
  // and 5000 are cut to 2400.
  layout.plotHeight = std::clamp(inWindow * 2.0, kMinPlotHeight, kMaxPlotHeight);
  layout.width = 2 * kMargin + kDepthWidth + kTrackWidth * static_cast<double>(tracks.size());
  layout.height = layout.plotTop + layout.plotHeight + kMargin;
  layout.depthLeft = kMargin;
  layout.tracksLeft = kMargin + kDepthWidth;
  layout.right = layout.width - kMargin;

  for (const PlotTrack& track : tracks) {
    std::vector<CurveDrawing> drawings;
    std::vector<Family> families;
    for (const PlotCurve& c : track) {
      const HuxDekCurve& curve = *c.curve;
      std::vector<float> values;
      const float* data = curve.GetDataPointer();
      for (int i = 0; data && i < std::min(curve.GetNumSamples(), count); ++i) {
        const double d = depths[static_cast<std::size_t>(i)];
        // Only values inside the window shape an autoscale, so zooming in on an interval can
        // change it.
        if (!std::isnan(d) && d >= top && d <= bottom && IsDrawnValue(data[i], well.GetNull())) {
          values.push_back(data[i]);
        }
      }
      const CurveKind kind = ClassifyCurve(curve.GetMnem(), curve.GetUnit());
      const Family family = kind.family;
      const FamilyStyle& style = StyleOf(family);
      // Counted before this curve's family is added, so the first of a family gets 0 and keeps the
      // family's own dash.
      const auto same = std::count(families.begin(), families.end(), family);
      families.push_back(family);
      // Curves of one family share a colour, so the dash tells them apart. The list is cycled: the
      // fifth curve has same = 4, and (4 - 1) % 3 = 0 gives the first entry again.
      const std::string dash =
          same ? kOtherDashes[(same - 1) % (sizeof kOtherDashes / sizeof kOtherDashes[0])]
               : style.dash;
      drawings.push_back(
          {&curve, ScaleOfKind(c, kind, values), style.colour, dash, !values.empty()});
    }
    layout.tracks.push_back(std::move(drawings));
  }
  return layout;
}

// The plot as SVG. For the page, rowsPerPixel keeps finer detail for zooming, and the parts
// that zoom are marked: the plot body (id plot-body) and the text in it that must not stretch.
void DrawSvg(std::FILE* out, const lasload::LoadOutcome& outcome, const PlotLayout& layout,
             double rowsPerPixel, bool standalone) {
  const HuxDekWell& well = *outcome.well;
  const std::string& depthUnit = outcome.reader.depthUnit;
  const double top = layout.top, bottom = layout.bottom;
  const double headerTop = layout.headerTop, plotTop = layout.plotTop;
  const double plotHeight = layout.plotHeight, plotBottom = plotTop + plotHeight;
  const double depthLeft = layout.depthLeft, tracksLeft = layout.tracksLeft, right = layout.right;
  auto depthY = [&](double d) { return plotTop + (d - top) / (bottom - top) * plotHeight; };

  Svg svg(out);
  if (standalone) svg.Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  svg.Put("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(layout.width) +
          "\" height=\"" + Num(layout.height) + "\" viewBox=\"0 0 " + Num(layout.width) + " " +
          Num(layout.height) +
          "\" font-family=\"Helvetica, Arial, sans-serif\" font-size=\"11\">\n");
  svg.Put("<title>" + Xml(layout.title) + "</title>\n");
  svg.Put("<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n");
  svg.Text(kMargin, kMargin + 16, "start", "font-size=\"15\" font-weight=\"bold\"", layout.title);
  svg.Text(
      right, kMargin + 16, "end", "fill=\"#777\" font-size=\"10\"",
      "depth " + Label(top) + " to " + Label(bottom) + (depthUnit.empty() ? "" : " " + depthUnit));

  // Headers: the depth's, then each curve's mnemonic, unit, line style and scale ends.
  svg.Text(depthLeft + kDepthWidth / 2, headerTop + 20, "middle", "font-weight=\"bold\"", "DEPTH");
  svg.Text(depthLeft + kDepthWidth / 2, headerTop + 36, "middle", "fill=\"#555\"", depthUnit);
  svg.Rect(depthLeft, headerTop, kDepthWidth, plotTop - headerTop);
  for (std::size_t t = 0; t < layout.tracks.size(); ++t) {
    const double left = tracksLeft + kTrackWidth * static_cast<double>(t);
    // Curves, grid and header lines share this 4-pixel inset, so the scale ends printed in the
    // header line up with the plot below.
    const double inner = left + 4, innerWidth = kTrackWidth - 8;
    svg.Put("<g class=\"track-header\">\n");
    double y = headerTop + 4;
    for (const CurveDrawing& c : layout.tracks[t]) {
      svg.Text(left + kTrackWidth / 2, y + 12, "middle",
               "font-weight=\"bold\" font-size=\"12\" fill=\"" + c.colour + "\"",
               c.curve->GetMnem());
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

  svg.Put("<g id=\"plot-body\">\n");
  // Depth grid across every track: minor lines first so the major ones stay on top.
  const std::vector<double> ticks =
      NiceTicks(top, bottom, std::max(2, static_cast<int>(plotHeight / 60)));
  // Spacing of the major depth lines, which are aimed at about one per 60 pixels. NiceTicks
  // returns evenly spaced ticks, so the first pair gives it.
  const double tickStep = ticks.size() > 1 ? ticks[1] - ticks[0] : bottom - top;
  svg.Put("<g class=\"depth-grid\">\n");
  for (std::size_t i = 0; i + 1 < ticks.size(); ++i) {
    // Four minor lines split each interval in five. The ticks can lie outside the window, because
    // NiceTicks rounds outwards, so each line is checked against it.
    for (int k = 1; k < 5; ++k) {
      const double d = ticks[i] + tickStep * k / 5;
      if (d > top && d < bottom) svg.Line(tracksLeft, depthY(d), right, depthY(d), "#e6e6e6", 0.5);
    }
  }
  for (const double d : ticks) {
    if (d < top || d > bottom) continue;
    // Starts 8 pixels inside the depth track, which leaves a tick mark beside the label.
    svg.Line(depthLeft + kDepthWidth - 8, depthY(d), right, depthY(d), "#b0b0b0", 0.8);
    // Labels at the ends of the window stay inside the track.
    const double labelY = std::clamp(depthY(d) + 4, plotTop + 11, plotBottom - 3);
    svg.Text(depthLeft + kDepthWidth - 10, labelY, "end", "class=\"depth-label\"", Label(d));
  }
  svg.Put("</g>\n");
  svg.Rect(depthLeft, plotTop, kDepthWidth, plotHeight);

  for (std::size_t t = 0; t < layout.tracks.size(); ++t) {
    const std::vector<CurveDrawing>& track = layout.tracks[t];
    const double left = tracksLeft + kTrackWidth * static_cast<double>(t);
    const double inner = left + 4, innerWidth = kTrackWidth - 8;
    // The mnemonics are escaped here because Put writes the attribute as it stands.
    std::string mnems;
    for (const CurveDrawing& c : track)
      mnems += (mnems.empty() ? "" : " ") + Xml(c.curve->GetMnem());
    const std::string id = std::to_string(t + 1);
    svg.Put("<g class=\"track\" id=\"track-" + id + "\" data-mnem=\"" + mnems + "\">\n");
    // Keeps the curves within their track. The number in the id must match the clip-path reference
    // of the curves below.
    svg.Put("<clipPath id=\"clip-" + id + "\"><rect x=\"" + Num(left) + "\" y=\"" + Num(plotTop) +
            "\" width=\"" + Num(kTrackWidth) + "\" height=\"" + Num(plotHeight) +
            "\"/></clipPath>\n");
    // The grid follows the first curve's scale.
    if (!track.empty()) {
      // Curves on another scale do not line up with this grid; their values are read from the ends
      // in their own header row.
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
    bool any = false;
    for (const CurveDrawing& c : track) {
      // A curve without values keeps its header row but gets no path; the track says "no data"
      // only when none of its curves has values.
      if (!c.hasValues) continue;
      any = true;
      svg.Put("<path class=\"curve\" data-mnem=\"" + Xml(c.curve->GetMnem()) +
              "\" fill=\"none\" stroke=\"" + c.colour + "\" stroke-width=\"1.2\"" +
              (c.dash.empty() ? "" : " stroke-dasharray=\"" + c.dash + "\"") +
              " stroke-linejoin=\"round\" clip-path=\"url(#clip-" + id + ")\" d=\"" +
              CurvePath(*c.curve, well.GetNull(), layout.depths, c.scale, inner, innerWidth, top,
                        bottom, plotTop, plotHeight, rowsPerPixel) +
              "\"/>\n");
    }
    if (!any) {
      svg.Text(left + kTrackWidth / 2, plotTop + plotHeight / 2, "middle",
               "class=\"no-data\" fill=\"#999\"", "no data");
    }
    // Drawn after the grid and curves, so the frame stays on top of them.
    svg.Rect(left, plotTop, kTrackWidth, plotHeight);
    svg.Put("</g>\n");
  }
  svg.Put("</g>\n</svg>\n");
}

// Evenly spaced round values that cover lo to hi, with count as a target rather than a limit. For
// 12 to 87 and count 4 the raw step 18.75 becomes 20, and rounding outwards gives 0, 20, 40, 60,
// 80 and 100.
std::vector<double> NiceTicks(double lo, double hi, int count) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {0, 1};
  if (lo > hi) std::swap(lo, hi);
  if (hi - lo <= std::fabs(hi) * 1e-9) {
    // A flat range: open it around the value.
    const double pad = lo == 0 ? 1 : std::fabs(lo) * 0.1;
    lo -= pad;
    hi += pad;
  }
  const double step = NiceStep((hi - lo) / std::max(count, 1));
  const double first = std::floor(lo / step);
  const double last = std::ceil(hi / step);
  std::vector<double> ticks;
  // Each tick is a multiple of the step, so errors do not add up along the range. The cap bounds
  // the list.
  for (double k = first; k <= last && ticks.size() < 1000; ++k) ticks.push_back(k * step);
  // AutoScale takes the first and last tick as its ends, which must differ, so there have to be at
  // least two.
  if (ticks.size() < 2) ticks.push_back(ticks.empty() ? lo : ticks.back() + step);
  return ticks;
}

// Tells by unit, then by mnemonic, whether a curve may autoscale logarithmically. Only the unit's
// letters count, so "ohm.m" becomes OHMM and matches.
bool IsResistivityLike(const char* mnem, const char* unit) {
  std::string u;
  for (const char c : AsciiUpper(unit)) {
    if (std::isalpha(static_cast<unsigned char>(c))) u += c;
  }
  if (u.rfind("OHM", 0) == 0) return true;
  const std::string m = AsciiUpper(mnem);
  if (m.find("RES") != std::string::npos) return true;
  static const char* const prefixes[] = {"ILD",  "ILM",   "IDPH", "IMPH", "LLD", "LLS",
                                         "LLM",  "MSFL",  "SFL",  "RXO",  "RT",  "RDEP",
                                         "RMED", "RSHAL", "HDRS", "HMRS"};
  for (const char* p : prefixes) {
    if (m.rfind(p, 0) == 0) return true;
  }
  return false;
}

// The autoscale alone, with no family or override considered. A resistivity still needs a spread
// above 1000 to 1 to become logarithmic.
AxisScale ChooseScale(const std::vector<float>& values, bool resistivityLike) {
  return AutoScale(values, resistivityLike, false);
}

// Splits at the first equals sign: "GR=0:150" gives the curve GR and the range 0 to 150. A
// reversed range keeps its order and so flips the scale. On failure scale is untouched, but curve
// may have changed.
bool ParseScaleOverride(const std::string& text, std::string& curve, ScaleOverride& scale,
                        std::string& error) {
  const std::size_t equals = text.find('=');
  const std::string spec = equals == std::string::npos ? "" : text.substr(equals + 1);
  curve = equals == std::string::npos ? "" : text.substr(0, equals);
  ScaleOverride parsed;
  DepthWindow range;
  if (spec == "log") {
    parsed.kind = ScaleOverride::Log;
  } else if (spec == "linear") {
    parsed.kind = ScaleOverride::Linear;
  } else if (ParseDepthWindow(spec, range) && range.from && range.to && *range.from != *range.to) {
    parsed.from = *range.from;
    parsed.to = *range.to;
  } else {
    // Clearing the name sends a bad scale down the same error path as a missing name.
    curve.clear();
  }
  if (curve.empty()) {
    error = "--scale wants CURVE=FROM:TO, CURVE=log or CURVE=linear, not '" + text + "'";
    return false;
  }
  scale = parsed;
  return true;
}

// Classifies the curve and applies the same choice of override, family scale or autoscale that
// Layout uses.
AxisScale CurveScale(const PlotCurve& plotCurve, const std::vector<float>& values) {
  const HuxDekCurve& curve = *plotCurve.curve;
  return ScaleOfKind(plotCurve, ClassifyCurve(curve.GetMnem(), curve.GetUnit()), values);
}

// Accepts exactly one colon and leaves an end unset where its side is empty: "1500:" has only a
// from, and ":" sets neither. The order of the ends is not checked, since Layout swaps them. On
// failure window is unchanged.
bool ParseDepthWindow(const std::string& text, DepthWindow& window) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) return false;
  auto parse = [](const std::string& part, std::optional<double>& out) {
    if (part.empty()) return true;
    char* end = nullptr;
    const double v = std::strtod(part.c_str(), &end);
    // The number must fill its whole side, so "12ft" is refused, as are infinities and NaN, which
    // strtod would accept.
    if (end != part.c_str() + part.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
  };
  DepthWindow parsed;
  if (!parse(text.substr(0, colon), parsed.from) || !parse(text.substr(colon + 1), parsed.to)) {
    return false;
  }
  window = parsed;
  return true;
}

// Commas separate curves and semicolons tracks: "GR,SP; ILD" gives {GR, SP} and {ILD}. Spaces are
// dropped wherever they stand, and empty names or groups are skipped. Text without names gives no
// groups, which SelectTracks takes as a request for its automatic choice.
std::vector<std::vector<std::string>> ParseTrackGroups(const std::string& text) {
  std::vector<std::vector<std::string>> groups(1);
  std::string name;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // A semicolon is supplied past the end so that the last name is stored like the others.
    const char c = i < text.size() ? text[i] : ';';
    if (c == ',' || c == ';') {
      if (!name.empty()) groups.back().push_back(name);
      name.clear();
      if (c == ';' && !groups.back().empty()) groups.emplace_back();
    } else if (c != ' ') {
      name += c;
    }
  }
  // The closing semicolon opens a group that nothing fills.
  if (groups.back().empty()) groups.pop_back();
  return groups;
}

// With no groups it chooses the tracks by family; otherwise it makes one track per group, in the
// order given. An unknown or ambiguous name returns no tracks and sets error. A well with nothing
// but a depth curve also gives no tracks but leaves error alone, so the caller must look at error
// to tell them apart.
std::vector<PlotTrack> SelectTracks(const HuxDekWell& well,
                                    const std::vector<std::vector<std::string>>& groups,
                                    std::string& error) {
  std::vector<PlotTrack> tracks;
  if (groups.empty()) {
    // Correlation, resistivity and porosity tracks, each curve in its family's order; then the
    // others in the file's order.
    // Each curve classified once, its family kept for the sort.
    std::vector<std::pair<Family, const HuxDekCurve*>> grouped[3];
    std::vector<PlotTrack> own;
    const HuxDekCurve* depth = well.GetDepthCurve();
    for (int i = 0; i < well.GetNumCurves(); ++i) {
      const HuxDekCurve* curve = well.GetCurveAt(i);
      // The depth curve is left out of the automatic choice only; a group that names it gets it
      // plotted.
      if (curve == depth) continue;
      const Family family = ClassifyCurve(curve->GetMnem(), curve->GetUnit()).family;
      const TrackGroup group = StyleOf(family).group;
      if (group == TrackGroup::Own) {
        own.push_back({{curve, std::nullopt}});
      } else {
        // The group's enum value is the index, so groups other than Own must keep values 0 to 2,
        // and the order of those values is the order of the tracks.
        grouped[static_cast<int>(group)].emplace_back(family, curve);
      }
    }
    for (auto& members : grouped) {
      // The order of the Family enum decides the order within a track; the stable sort keeps
      // curves of one family as the file has them.
      std::stable_sort(members.begin(), members.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      PlotTrack track;
      for (const auto& member : members) track.push_back({member.second, std::nullopt});
      if (!track.empty()) tracks.push_back(std::move(track));
    }
    for (PlotTrack& track : own) tracks.push_back(std::move(track));
    // The curves with a track of their own come last, so they are the first to go.
    if (tracks.size() > kDefaultTracks) tracks.resize(kDefaultTracks);
    return tracks;
  }
  for (const std::vector<std::string>& names : groups) {
    PlotTrack track;
    for (const std::string& name : names) {
      const HuxDekCurve* curve = FindCurve(well, name, error);
      if (!curve) return {};
      track.push_back({curve, std::nullopt});
    }
    tracks.push_back(std::move(track));
  }
  return tracks;
}

// Runs after SelectTracks and before Layout, which reads the scales. Texts are applied in order,
// so a later one for the same curve wins. A curve that is in no track is accepted without effect.
// On a bad text the overrides before it stay applied.
bool ApplyScaleOverrides(const HuxDekWell& well, const std::vector<std::string>& texts,
                         std::vector<PlotTrack>& tracks, std::string& error) {
  for (const std::string& text : texts) {
    std::string name;
    ScaleOverride scale;
    if (!ParseScaleOverride(text, name, scale, error)) return false;
    const HuxDekCurve* curve = FindCurve(well, name, error);
    if (!curve) return false;
    for (PlotTrack& track : tracks) {
      for (PlotCurve& c : track) {
        // Compares pointers, so the well must be the one the tracks were selected from. A curve
        // plotted in several tracks gets the scale in each.
        if (c.curve == curve) c.scale = scale;
      }
    }
  }
  return true;
}

// Considers the curves of the whole well, plotted or not, so the range can be asked for before
// tracks are chosen. Returns nullopt when no sample has a depth.
std::optional<std::pair<double, double>> DataDepthRange(const HuxDekWell& well) {
  int count = well.GetNumSamples();
  for (int i = 0; i < well.GetNumCurves(); ++i)
    count = std::max(count, well.GetCurveAt(i)->GetNumSamples());
  return DepthRange(SampleDepths(well, count));
}

// Writes a complete SVG document, XML declaration included. A higher rowsPerPixel keeps more
// points per curve and makes a larger file.
void WriteLogPlot(std::FILE* out, const lasload::LoadOutcome& outcome,
                  const std::vector<PlotTrack>& tracks, const DepthWindow& window,
                  double rowsPerPixel) {
  DrawSvg(out, outcome, Layout(outcome, tracks, window), rowsPerPixel, true);
}

}  // namespace lasload

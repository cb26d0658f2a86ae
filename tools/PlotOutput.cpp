/*
 * Draws a loaded well as one SVG page, written to the stream from the top of the markup to its
 * end. WriteLogPlot gives each sample index a depth, settles the depth window, and lays down the
 * grid and the depth track. For each track it then gathers the visible values, has ChooseScale fit
 * an axis to them, and has CurvePath turn the samples into a path on that axis. The depths vector
 * is shared by index: sample i of a track sits at depths[i]. ParseDepthWindow and SelectTracks
 * prepare the arguments and report bad input to their caller without touching the stream.
 */
#include "tools/PlotOutput.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/CString.h"
#include "tools/Outputs.h"
#include "tools/TextOut.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload_tool {

namespace {

// Page geometry, in pixels.
constexpr double kMargin = 20;
constexpr double kTitleHeight = 34;
constexpr double kHeaderHeight = 74;
constexpr double kDepthWidth = 74;
constexpr double kTrackWidth = 160;
// The plot gets two pixels per sample in the window, held between these limits: 100 samples still
// fill 600 pixels, 500 take 1000, and from 1200 samples on the height stays at 2400.
constexpr double kMinPlotHeight = 600;
constexpr double kMaxPlotHeight = 2400;
// Applies when no curves are named; a list of names is drawn whole, however long.
constexpr int kDefaultTracks = 8;

// Tracks take these in turn by index modulo the list's length, so the ninth track has the first
// one's colour again.
const char* const kColours[] = {"#1f5fa8", "#c0392b", "#1e8449", "#7d3c98",
                                "#d35400", "#6e4b2a", "#b03a7a", "#138d90"};

// Rounds to a tenth of a pixel, finer than the half-pixel rows of CurvePath, and keeps the path
// text short: 103.27 becomes "103.3".
std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  return buffer;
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
  // Conversion comes before escaping, so the loop sees UTF-8. The bytes of a multi-byte character
  // are all 0x80 or above; they match no case and pass through unchanged.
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
        // Of the control characters below 0x20 just tab and newline survive; a carriage return is
        // dropped as well.
        if (c >= 0x20 || c == '\t' || c == '\n') out += ch;
    }
  }
  return out;
}

// Rounds a raw interval to 1, 2, 5 or 10 times its power of ten. A raw 37 has base 10 and f 3.7,
// giving 50; a raw 0.8 has base 0.1 and f 8, giving 1. The input must be above zero, since its
// logarithm is taken.
double NiceStep(double raw) {
  const double exponent = std::floor(std::log10(raw));
  const double base = std::pow(10.0, exponent);
  const double f = raw / base;
  const double nice = f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10;
  return nice * base;
}

// The cast to unsigned char matters: toupper is undefined for the negative values that bytes above
// 127 have where char is signed.
std::string Upper(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p)
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return out;
}

// The depth of each sample: the depth curve's values where it has them, else start + i * step.
// A null depth is NaN, and its sample is not drawn.
std::vector<double> SampleDepths(const HuxDekWell& well, int count) {
  // Starting from NaN means that a sample skipped below counts as having no depth. The max keeps a
  // negative count from turning into a huge size.
  std::vector<double> depths(static_cast<std::size_t>(std::max(count, 0)), std::nan(""));
  const HuxDekCurve* depthCurve = well.GetDepthCurve();
  const float* data = depthCurve ? depthCurve->GetDataPointer() : nullptr;
  for (int i = 0; i < count; ++i) {
    // The source is chosen for the whole well, not sample by sample. Once the depth curve has
    // data, a null in it or an index past its end stays NaN and is not filled in from start and
    // step.
    if (data && i < depthCurve->GetNumSamples()) {
      if (!IsNullValue(data[i], well.GetNull())) depths[static_cast<std::size_t>(i)] = data[i];
    } else if (!data) {
      // Worked out from the index in double, so rounding does not pile up down the well: start
      // 1000 and step 0.5 put sample 4 at 1002.
      depths[static_cast<std::size_t>(i)] = double(well.GetStart()) + double(i) * well.GetStep();
    }
  }
  return depths;
}

// The plot's title: the well's name when it has one, and the file's name.
std::string PlotTitle(const HuxDekWell& well, const std::string& path) {
  const std::size_t slash = path.rfind('/');
  std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
  if (const HuxDekParam* name = well.GetInfo("WELL")) {
    CString value;
    name->GetValue(value);
    // A well named "Alpha 1" loaded from /data/a1.las is titled "Alpha 1  (a1.las)"; with no name
    // or an empty one the title is a1.las alone.
    if (!value.IsEmpty()) title = std::string(value.c_str()) + "  (" + title + ")";
  }
  return title;
}

// The curve a name on the command line means: the one of that mnemonic, else the only one whose
// mnemonic differs from it in case alone. Null, with error set, when there is none or no one.
const HuxDekCurve* FindCurve(const HuxDekWell& well, const std::string& name, std::string& error) {
  // A hit here ends the search, so mnemonics that differ in case alone can still each be asked for
  // by their own spelling.
  if (const HuxDekCurve* exact = well.GetCurve(name.c_str())) return exact;
  std::vector<const HuxDekCurve*> alike;
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    if (Upper(well.GetCurveAt(i)->GetMnem()) == Upper(name.c_str()))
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

// Writes markup to a stream that stays the caller's: nothing here closes it. Put sends its text as
// it is, so values from the file must go through Xml first. Text escapes its content itself but
// not its attributes argument.
class Svg {
 public:
  explicit Svg(std::FILE* out) : m_out(out) {}
  void Put(const std::string& text) { std::fwrite(text.data(), 1, text.size(), m_out); }
  void Line(double x1, double y1, double x2, double y2, const char* stroke, double width) {
    Put("<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" +
        Num(y2) + "\" stroke=\"" + stroke + "\" stroke-width=\"" + Num(width) + "\"/>\n");
  }
  void Text(double x, double y, const char* anchor, const std::string& attributes,
            const std::string& text) {
    Put("<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"" + anchor + "\" " +
        attributes + ">" + Xml(text) + "</text>\n");
  }

 private:
  std::FILE* m_out;
};

// Horizontal position within a track for a value of its scale.
double ScaleX(const AxisScale& scale, double v, double left, double width) {
  // The fraction runs from 0 at the scale's left value to 1 at its right and is not clamped. On a
  // log scale from 0.1 to 1000 the value 10 gives (1 + 1) / (3 + 1) = 0.5, the middle of the
  // track. The two ends must differ, and on a log scale v must be positive.
  double f;
  if (scale.log) {
    f = (std::log10(v) - std::log10(scale.left)) /
        (std::log10(scale.right) - std::log10(scale.left));
  } else {
    f = (v - scale.left) / (scale.right - scale.left);
  }
  return left + f * width;
}

// The path of one curve: a subpath per run of non-null samples, each pixel row reduced to the
// first, lowest, highest and last value it holds.
std::string CurvePath(const HuxDekCurve& curve, float wellNull, const std::vector<double>& depths,
                      const AxisScale& scale, double left, double width, double top, double bottom,
                      double plotTop, double plotHeight) {
  std::string d;
  const float* data = curve.GetDataPointer();
  const int n = std::min(curve.GetNumSamples(), static_cast<int>(depths.size()));
  // True while a subpath is under way: the next point is then joined with L, otherwise it starts a
  // new one with M.
  bool open = false;
  // The row being gathered; row, rowY and the four x values mean something just while inRow is
  // above zero.
  long row = 0;
  double rowY = 0;
  double first = 0, low = 0, high = 0, last = 0;
  int inRow = 0;
  // Emits the gathered row as at most four points, all at the height of the row's first sample.
  // Repeated neighbours are left out: 10, 10, 30, 20 gives three points. NaN equals nothing, so
  // the first point is kept whatever its value.
  auto flush = [&]() {
    if (!inRow) return;
    const double xs[] = {first, low, high, last};
    double previous = std::nan("");
    for (const double x : xs) {
      if (x == previous) continue;
      d += open ? " L" : " M";
      d += Num(x) + "," + Num(rowY);
      open = true;
      previous = x;
    }
    inRow = 0;
  };
  for (int i = 0; data && i < n; ++i) {
    const double depth = depths[static_cast<std::size_t>(i)];
    const float v = data[i];
    // A sample that cannot be drawn ends the subpath. The pending row is flushed before open is
    // cleared; the other way round, its points would break away from the line they belong to.
    if (std::isnan(depth) || depth < top || depth > bottom || IsNullValue(v, wellNull) ||
        !std::isfinite(v) || (scale.log && v <= 0)) {
      flush();
      open = false;
      continue;
    }
    // Maps the window onto the plot: with top 1000, bottom 1100 and a height of 600, depth 1025
    // lies 150 pixels below plotTop.
    const double y = plotTop + (depth - top) / (bottom - top) * plotHeight;
    const double x = ScaleX(scale, v, left, width);
    // Samples at y 128.3 and 128.6 both round to row 257 and are merged. A change of row in either
    // direction flushes, so the depths may run up or down.
    const long r = std::lround(y * 2);  // half-pixel rows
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
  // The last row has no successor to trigger its flush.
  flush();
  return d;
}

}  // namespace

// Rounds the step first, then moves both ends outward to multiples of it. For 3 to 97 and count 4
// the raw step 23.5 becomes 20, and the ticks run 0, 20, 40, 60, 80, 100: five intervals, since
// count is a target and not a limit.
std::vector<double> NiceTicks(double lo, double hi, int count) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {0, 1};
  if (lo > hi) std::swap(lo, hi);
  // Without this a single repeated value would give a step of zero. A flat 50 becomes 45 to 55,
  // and a flat 0 becomes -1 to 1.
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
  // Each tick is a multiple of the step instead of a running sum, which would gather rounding
  // error. The cap bounds the list if the range and step ever disagree.
  for (double k = first; k <= last && ticks.size() < 1000; ++k) ticks.push_back(k * step);
  // Callers use the front and back as the two ends of a scale, so at least two ticks are returned.
  if (ticks.size() < 2) ticks.push_back(ticks.empty() ? lo : ticks.back() + step);
  return ticks;
}

bool IsResistivityLike(const char* mnem, const char* unit) {
  // Keeping the letters alone lets "ohm.m", "OHM-M" and "ohmm" all be recognised by one prefix.
  std::string u;
  for (const char c : Upper(unit)) {
    if (std::isalpha(static_cast<unsigned char>(c))) u += c;
  }
  if (u.rfind("OHM", 0) == 0) return true;
  const std::string m = Upper(mnem);
  // RES counts anywhere in the mnemonic, while the names listed below must begin it: RT90 matches
  // RT, but ART does not.
  if (m.find("RES") != std::string::npos) return true;
  static const char* const prefixes[] = {"ILD",  "ILM",   "IDPH", "IMPH", "LLD", "LLS",
                                         "LLM",  "MSFL",  "SFL",  "RXO",  "RT",  "RDEP",
                                         "RMED", "RSHAL", "HDRS", "HMRS"};
  for (const char* p : prefixes) {
    if (m.rfind(p, 0) == 0) return true;
  }
  return false;
}

AxisScale ChooseScale(const std::vector<float>& values, bool resistivityLike) {
  AxisScale scale;
  if (values.empty()) {
    scale.major = NiceTicks(0, 1, 4);
  } else {
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    // The test for a positive minimum comes first, which protects both the division and the
    // logarithms. Values from 0.5 to 2000 have a ratio of 4000 and get decades from 0.1 to 10000;
    // a ratio of exactly 1000 stays linear.
    if (resistivityLike && *lo > 0 && double(*hi) / *lo > 1000) {
      scale.log = true;
      const double first = std::floor(std::log10(double(*lo)));
      const double last = std::ceil(std::log10(double(*hi)));
      for (double e = first; e <= last; ++e) {
        scale.major.push_back(std::pow(10.0, e));
        // Lines at 2 to 9 times each decade. The last decade is the right edge, so its multiples
        // would fall outside the track.
        for (int k = 2; k <= 9 && e < last; ++k) scale.minor.push_back(k * std::pow(10.0, e));
      }
    } else {
      scale.major = NiceTicks(*lo, *hi, 4);
    }
  }
  if (!scale.log) {
    // A linear scale gets one lighter line halfway between neighbouring ticks, such as 10 between
    // 0 and 20.
    for (std::size_t i = 0; i + 1 < scale.major.size(); ++i) {
      scale.minor.push_back((scale.major[i] + scale.major[i + 1]) / 2);
    }
  }
  // The ticks enclose the data, so taking the outermost ones as edges keeps the given values
  // inside the track.
  scale.left = scale.major.front();
  scale.right = scale.major.back();
  return scale;
}

// Needs exactly one colon. "1000:" sets from and leaves to empty, and ":" is accepted with both
// empty. The ends may come in either order, because WriteLogPlot swaps them.
bool ParseDepthWindow(const std::string& text, DepthWindow& window) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) return false;
  auto parse = [](const std::string& part, std::optional<double>& out) {
    if (part.empty()) return true;
    char* end = nullptr;
    const double v = std::strtod(part.c_str(), &end);
    // The number must use up the whole part, so "1000m" is refused. The finite test turns away
    // "inf", "nan" and overflowing input such as "1e999", which strtod accepts.
    if (end != part.c_str() + part.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
  };
  DepthWindow parsed;
  if (!parse(text.substr(0, colon), parsed.from) || !parse(text.substr(colon + 1), parsed.to)) {
    return false;
  }
  // Assigned once both sides have parsed, so a failure leaves the caller's window as it was.
  window = parsed;
  return true;
}

std::vector<const HuxDekCurve*> SelectTracks(const HuxDekWell& well,
                                             const std::vector<std::string>& names,
                                             std::string& error) {
  std::vector<const HuxDekCurve*> tracks;
  if (names.empty()) {
    const HuxDekCurve* depth = well.GetDepthCurve();
    for (int i = 0; i < well.GetNumCurves() && tracks.size() < kDefaultTracks; ++i) {
      // The depth curve is recognised by its address, not its name; a well without one offers all
      // its curves.
      if (well.GetCurveAt(i) != depth) tracks.push_back(well.GetCurveAt(i));
    }
    return tracks;
  }
  for (const std::string& name : names) {
    const HuxDekCurve* curve = FindCurve(well, name, error);
    // One bad name discards the tracks already found, and error describes the first name that
    // failed. An empty result with error still empty therefore means something else: a well with
    // no curves to draw.
    if (!curve) return {};
    tracks.push_back(curve);
  }
  return tracks;
}

void WriteLogPlot(std::FILE* out, const lasload::LoadOutcome& outcome,
                  const std::vector<const HuxDekCurve*>& tracks, const DepthWindow& window) {
  // The outcome must hold a well; it is dereferenced before anything is written.
  const HuxDekWell& well = *outcome.well;
  const std::string title = PlotTitle(well, outcome.path);
  const std::string& depthUnit = outcome.reader.depthUnit;
  int count = well.GetNumSamples();
  // A track may have more samples than the well states, so depths is sized for the longest; the
  // loops below index it by sample number.
  for (const HuxDekCurve* curve : tracks) count = std::max(count, curve->GetNumSamples());
  const std::vector<double> depths = SampleDepths(well, count);

  double lowest = std::nan(""), highest = std::nan("");
  for (const double d : depths) {
    if (std::isnan(d)) continue;
    lowest = std::isnan(lowest) ? d : std::min(lowest, d);
    highest = std::isnan(highest) ? d : std::max(highest, d);
  }
  // Each side of the window is settled on its own: the given value if there is one, else the
  // extreme depth found, else 0 to 1 when no sample has a depth.
  double top = window.from.value_or(std::isnan(lowest) ? 0 : lowest);
  double bottom = window.to.value_or(std::isnan(highest) ? 1 : highest);
  if (top > bottom) std::swap(top, bottom);
  // Depth positions divide by bottom - top, so a window of one depth is widened: 1500 becomes
  // 1499.5 to 1500.5.
  if (bottom - top <= std::fabs(bottom) * 1e-9) {
    top -= 0.5;
    bottom += 0.5;
  }
  int inWindow = 0;
  // Comparisons with NaN are false, so samples without a depth add nothing.
  for (const double d : depths) inWindow += d >= top && d <= bottom;
  const double plotHeight = std::clamp(inWindow * 2.0, kMinPlotHeight, kMaxPlotHeight);
  const double plotTop = kMargin + kTitleHeight + kHeaderHeight;
  const double plotBottom = plotTop + plotHeight;
  const double width = 2 * kMargin + kDepthWidth + kTrackWidth * static_cast<double>(tracks.size());
  const double height = plotBottom + kMargin + 16;
  const double depthLeft = kMargin;
  const double tracksLeft = kMargin + kDepthWidth;
  const double right = width - kMargin;
  // The same mapping as in CurvePath. The two must stay alike, or curves would shift against the
  // depth grid.
  auto depthY = [&](double d) { return plotTop + (d - top) / (bottom - top) * plotHeight; };

  Svg svg(out);
  svg.Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  svg.Put("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" +
          Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) +
          "\" font-family=\"Helvetica, Arial, sans-serif\" font-size=\"11\">\n");
  svg.Put("<title>" + Xml(title) + "</title>\n");
  // SVG paints in document order, so the background has to come before everything that is drawn.
  svg.Put("<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n");
  svg.Text(kMargin, kMargin + 16, "start", "font-size=\"15\" font-weight=\"bold\"", title);

  // Depth grid across every track: minor lines first so the major ones stay on top.
  const std::vector<double> ticks =
      NiceTicks(top, bottom, std::max(2, static_cast<int>(plotHeight / 60)));
  // The ticks aim at one interval per 60 pixels, 10 for the smallest plot and 40 for the tallest.
  // They are evenly spaced, so the first pair gives the step.
  const double tickStep = ticks.size() > 1 ? ticks[1] - ticks[0] : bottom - top;
  svg.Put("<g class=\"depth-grid\">\n");
  for (std::size_t i = 0; i + 1 < ticks.size(); ++i) {
    // Four lighter lines cut each interval into fifths: between 1000 and 1010 they fall at 1002,
    // 1004, 1006 and 1008.
    for (int k = 1; k < 5; ++k) {
      const double d = ticks[i] + tickStep * k / 5;
      if (d > top && d < bottom) svg.Line(tracksLeft, depthY(d), right, depthY(d), "#e6e6e6", 0.5);
    }
  }
  for (const double d : ticks) {
    // The outermost ticks enclose the window and often lie beyond it.
    if (d < top || d > bottom) continue;
    svg.Line(depthLeft + kDepthWidth - 8, depthY(d), right, depthY(d), "#b0b0b0", 0.8);
    // Labels at the ends of the window stay inside the track.
    const double labelY = std::clamp(depthY(d) + 4, plotTop + 11, plotBottom - 3);
    svg.Text(depthLeft + kDepthWidth - 10, labelY, "end", "", Label(d));
  }
  svg.Put("</g>\n");

  // Depth track header.
  const double headerTop = kMargin + kTitleHeight;
  svg.Text(depthLeft + kDepthWidth / 2, headerTop + 20, "middle", "font-weight=\"bold\"", "DEPTH");
  svg.Text(depthLeft + kDepthWidth / 2, headerTop + 36, "middle", "fill=\"#555\"", depthUnit);
  svg.Put("<rect x=\"" + Num(depthLeft) + "\" y=\"" + Num(headerTop) + "\" width=\"" +
          Num(kDepthWidth) + "\" height=\"" + Num(plotBottom - headerTop) +
          "\" fill=\"none\" stroke=\"black\"/>\n");

  for (std::size_t t = 0; t < tracks.size(); ++t) {
    const HuxDekCurve& curve = *tracks[t];
    const char* colour = kColours[t % (sizeof kColours / sizeof kColours[0])];
    const double left = tracksLeft + kTrackWidth * static_cast<double>(t);
    // The curve is inset four pixels on each side, so a value at the end of the scale stays clear
    // of the border.
    const double inner = left + 4;
    const double innerWidth = kTrackWidth - 8;

    std::vector<float> values;
    const float* data = curve.GetDataPointer();
    for (int i = 0; data && i < std::min(curve.GetNumSamples(), count); ++i) {
      const double d = depths[static_cast<std::size_t>(i)];
      // Leaves out what CurvePath leaves out, so the scale is fitted to the samples that get
      // drawn. A narrower depth window can therefore change a track's scale, even from logarithmic
      // to linear.
      if (!std::isnan(d) && d >= top && d <= bottom && !IsNullValue(data[i], well.GetNull()) &&
          std::isfinite(data[i])) {
        values.push_back(data[i]);
      }
    }
    const AxisScale scale =
        ChooseScale(values, IsResistivityLike(curve.GetMnem(), curve.GetUnit()));

    svg.Put("<g class=\"track\" id=\"track-" + std::to_string(t + 1) + "\" data-mnem=\"" +
            Xml(curve.GetMnem()) + "\">\n");
    svg.Put("<title>" + Xml(std::string(curve.GetMnem()) + " " + curve.GetDesc()) + "</title>\n");
    // The path below refers to this id, so both must be built from the same track number.
    svg.Put("<clipPath id=\"clip-" + std::to_string(t + 1) + "\"><rect x=\"" + Num(left) +
            "\" y=\"" + Num(plotTop) + "\" width=\"" + Num(kTrackWidth) + "\" height=\"" +
            Num(plotHeight) + "\"/></clipPath>\n");
    for (const double v : scale.minor) {
      const double x = ScaleX(scale, v, inner, innerWidth);
      svg.Line(x, plotTop, x, plotBottom, "#ececec", 0.5);
    }
    for (const double v : scale.major) {
      const double x = ScaleX(scale, v, inner, innerWidth);
      svg.Line(x, plotTop, x, plotBottom, "#c8c8c8", 0.8);
    }
    // Header: mnemonic, unit, and the scale with its end values.
    svg.Text(left + kTrackWidth / 2, headerTop + 20, "middle",
             std::string("font-weight=\"bold\" font-size=\"13\" fill=\"") + colour + "\"",
             curve.GetMnem());
    svg.Text(left + kTrackWidth / 2, headerTop + 36, "middle", "fill=\"#555\"", curve.GetUnit());
    svg.Line(inner, headerTop + 50, inner + innerWidth, headerTop + 50, colour, 2);
    svg.Text(inner, headerTop + 66, "start", "", Label(scale.left));
    svg.Text(inner + innerWidth, headerTop + 66, "end", "", Label(scale.right));
    if (scale.log)
      svg.Text(left + kTrackWidth / 2, headerTop + 66, "middle", "fill=\"#555\"", "log");
    svg.Put("<rect x=\"" + Num(left) + "\" y=\"" + Num(headerTop) + "\" width=\"" +
            Num(kTrackWidth) + "\" height=\"" + Num(plotBottom - headerTop) +
            "\" fill=\"none\" stroke=\"black\"/>\n");
    svg.Line(left, plotTop, left + kTrackWidth, plotTop, "black", 1);
    // The header and grid are drawn all the same, on the 0 to 1 scale that ChooseScale gives for
    // no values.
    if (values.empty()) {
      svg.Text(left + kTrackWidth / 2, plotTop + plotHeight / 2, "middle", "fill=\"#999\"",
               "no data");
    } else {
      // An SVG path is filled black unless told otherwise, hence the explicit fill of none.
      svg.Put("<path fill=\"none\" stroke=\"" + std::string(colour) +
              "\" stroke-width=\"1.2\" stroke-linejoin=\"round\" clip-path=\"url(#clip-" +
              std::to_string(t + 1) + ")\" d=\"" +
              CurvePath(curve, well.GetNull(), depths, scale, inner, innerWidth, top, bottom,
                        plotTop, plotHeight) +
              "\"/>\n");
    }
    svg.Put("</g>\n");
  }
  svg.Line(depthLeft, plotTop, depthLeft + kDepthWidth, plotTop, "black", 1);
  // States the window as drawn, after any swap or widening, which may differ from the one asked
  // for.
  svg.Text(
      right, height - kMargin + 6, "end", "fill=\"#777\" font-size=\"10\"",
      "depth " + Label(top) + " to " + Label(bottom) + (depthUnit.empty() ? "" : " " + depthUnit));
  svg.Put("</svg>\n");
}

}  // namespace lasload_tool

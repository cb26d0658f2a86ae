// The plot from wells built by hand: its scales and depth window, the SVG's tracks, families,
// headers and curves, and the page's data. The command's plot is tested end to end in
// tests/tools/.
#include <expat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "plot/CurveFamilies.h"
#include "plot/PlotLayout.h"
#include "plot/PlotOutput.h"
#include "tests/support/BuiltWells.h"
#include "tests/support/CaptureOutput.h"
#include "wellmodel/HuxDekWell.h"

using namespace lasload;
using nlohmann::json;

using lasload_test::AddCurve;
using lasload_test::Capture;
using lasload_test::EmptyLoad;

TEST(PlotScale, NiceTicksEncloseTheRange) {
  struct Case {
    double lo, hi;
    int count;
    std::vector<double> ticks;
  };
  const Case cases[] = {
      {0.3, 9.7, 4, {0, 2, 4, 6, 8, 10}},
      {1669, 1670, 4, {1669, 1669.2, 1669.4, 1669.6, 1669.8, 1670}},
      {-3, 3, 3, {-4, -2, 0, 2, 4}},
      {5, 5, 4, {4.4, 4.6, 4.8, 5, 5.2, 5.4, 5.6}},  // a flat range is opened around its value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
    const std::vector<double> ticks = NiceTicks(c.lo, c.hi, c.count);
    ASSERT_EQ(ticks.size(), c.ticks.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9);
  }
}

TEST(PlotScale, LogarithmicOnlyForPositiveResistivityOverThreeDecades) {
  struct Case {
    const char* mnem;
    const char* unit;
    std::vector<float> values;
    bool log;
    double left, right;
  };
  const Case cases[] = {
      {"ILD", "OHMM", {0.2f, 1500}, true, 0.1, 10000},
      {"AT90", "ohm.m", {0.5f, 2000}, true, 0.1, 10000},
      {"ILD", "OHMM", {1, 900}, false, 0, 1000},        // under three decades
      {"ILD", "OHMM", {-1, 5000}, false, -1000, 5000},  // not all positive
      {"GR", "GAPI", {0.2f, 1500}, false, 0, 1500},     // not a resistivity
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mnem) + " " + c.unit);
    const AxisScale scale = ChooseScale(c.values, IsResistivityLike(c.mnem, c.unit));
    EXPECT_EQ(scale.log, c.log);
    EXPECT_NEAR(scale.left, c.left, 1e-9);
    EXPECT_NEAR(scale.right, c.right, 1e-9);
  }
}

TEST(PlotDepth, ParsesAWindowWithOpenEnds) {
  DepthWindow w;
  ASSERT_TRUE(ParseDepthWindow("1000:1200.5", w));
  EXPECT_EQ(*w.from, 1000);
  EXPECT_EQ(*w.to, 1200.5);
  ASSERT_TRUE(ParseDepthWindow(":50", w));
  EXPECT_FALSE(w.from.has_value());
  EXPECT_EQ(*w.to, 50);
  for (const char* bad : {"", "1000", "a:b", "1:2:3", "1e999:2"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseDepthWindow(bad, w));
  }
}

namespace {

// What the plot's XML holds, as expat reads it.
struct SvgFacts {
  std::string root;
  std::vector<std::string> trackMnems;
  std::vector<std::string> paths;  // the curves'; not the shadings
  std::vector<std::string> texts;
  std::vector<std::vector<std::string>> headers;  // the texts of each track's header
  std::map<std::string, std::string> curvePaths;  // by mnemonic
  bool inHeader = false;
  std::string text;  // the text of the element being read
};

SvgFacts ParseSvg(const std::string& svg) {
  SvgFacts facts;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &facts);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto& f = *static_cast<SvgFacts*>(data);
        if (f.root.empty()) f.root = name;
        std::map<std::string, std::string> a;
        for (int i = 0; attributes[i]; i += 2) a[attributes[i]] = attributes[i + 1];
        if (std::string(name) == "g" && a["class"] == "track")
          f.trackMnems.push_back(a["data-mnem"]);
        if (std::string(name) == "path" && a["class"] == "curve") f.paths.push_back(a["d"]);
        if (std::string(name) == "path" && a["class"] == "curve")
          f.curvePaths[a["data-mnem"]] = a["d"];
        if (std::string(name) == "g" && a["class"] == "track-header") {
          f.headers.emplace_back();
          f.inHeader = true;
        }
        f.text.clear();
      },
      [](void* data, const XML_Char* name) {
        auto& f = *static_cast<SvgFacts*>(data);
        if (std::string(name) == "text") f.texts.push_back(f.text);
        if (std::string(name) == "text" && f.inHeader) f.headers.back().push_back(f.text);
        if (std::string(name) == "g") f.inHeader = false;
      });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* s, int len) {
    static_cast<SvgFacts*>(data)->text.append(s, static_cast<std::size_t>(len));
  });
  const bool ok = XML_Parse(parser, svg.data(), static_cast<int>(svg.size()), 1) == XML_STATUS_OK;
  const std::string error = ok ? "" : XML_ErrorString(XML_GetErrorCode(parser));
  XML_ParserFree(parser);
  EXPECT_TRUE(ok) << error;
  return facts;
}

// The x coordinates of a path's points.
std::vector<double> PathXs(const std::string& d) {
  std::vector<double> xs;
  for (std::size_t i = 0; (i = d.find_first_of("ML", i)) != std::string::npos; ++i)
    xs.push_back(std::strtod(d.c_str() + i + 1, nullptr));
  return xs;
}

int CountSubpaths(const std::string& d) {
  int n = 0;
  for (const char c : d) n += c == 'M';
  return n;
}

// The text of a plot page's data element, the JSON its script reads.
std::string PageData(const std::string& page) {
  const std::string open = "<script type=\"application/json\" id=\"plot-data\">";
  const std::size_t start = page.find(open);
  const std::size_t end = page.find("</script>", start);
  if (start == std::string::npos || end == std::string::npos) return std::string();
  return page.substr(start + open.size(), end - start - open.size());
}

}  // namespace

TEST(PlotOutput, IsWellFormedSvgWithATrackPerCurveAndGapsAtNulls) {
  lasload::LoadOutcome load = EmptyLoad("/data/w1.las");
  HuxDekWell& well = *load.well;
  well.SetNull(-999.25f);
  well.AddParameter(std::make_unique<HuxDekParam>("WELL", "", "W-1 & co", ""));
  load.reader.depthUnit = "M";
  AddCurve(well, 1, "DEPT", "M", {10, 11, 12, 13, 14, 15});
  AddCurve(well, 2, "GR", "GAPI", {50, 60, -999.25f, 70, 80, 90});
  AddCurve(well, 3, "ILD", "OHMM", {0.5f, 5, 50, 500, 5000, 2});
  AddCurve(well, 4, "R&D<1>", "\xB5s", {1, 2, 3, 4, 5, 6});  // markup and Latin-1 in names
  std::string error;
  const auto tracks = SelectTracks(well, {{"GR"}, {"ILD"}, {"R&D<1>"}}, error);
  ASSERT_EQ(error, "");
  const SvgFacts svg =
      ParseSvg(Capture([&](std::FILE* out) { WriteLogPlot(out, load, tracks, DepthWindow{}); }));
  EXPECT_EQ(svg.root, "svg");
  EXPECT_EQ(svg.trackMnems, (std::vector<std::string>{"GR", "ILD", "R&D<1>"}));
  ASSERT_EQ(svg.paths.size(), 3u);
  EXPECT_EQ(CountSubpaths(svg.paths[0]), 2);  // the null splits GR
  EXPECT_EQ(CountSubpaths(svg.paths[1]), 1);
  const auto has = [&](const std::string& t) {
    return std::find(svg.texts.begin(), svg.texts.end(), t) != svg.texts.end();
  };
  EXPECT_TRUE(has("W-1 & co  (w1.las)"));
  EXPECT_TRUE(has("\xC2\xB5s"));
  EXPECT_TRUE(has("log"));
}

TEST(PlotOutput, ChoosesTracks) {
  HuxDekWell well;
  AddCurve(well, 1, "DEPT", "M", {1});
  for (int i = 2; i <= 11; ++i) AddCurve(well, i, ("C" + std::to_string(i)).c_str(), "", {1});
  std::string error;
  const auto all = SelectTracks(well, {}, error);
  ASSERT_EQ(all.size(), 8u);  // the depth is the axis, not a track; at most eight by default
  EXPECT_STREQ(all.front().front().curve->GetMnem(), "C2");
  EXPECT_TRUE(SelectTracks(well, {{"C3", "NOPE"}}, error).empty());
  EXPECT_NE(error.find("'NOPE'"), std::string::npos);

  // A name differing in case alone finds its curve when no other is as near.
  AddCurve(well, 12, "Gr", "", {1});
  AddCurve(well, 13, "GR", "", {1});
  AddCurve(well, 14, "RHOB", "", {1});
  error.clear();
  const auto named = SelectTracks(well, {{"rhob", "GR"}, {"c5"}}, error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(named.size(), 2u);
  ASSERT_EQ(named[0].size(), 2u);
  EXPECT_STREQ(named[0][0].curve->GetMnem(), "RHOB");
  EXPECT_STREQ(named[0][1].curve->GetMnem(), "GR");  // the exact match before the others
  EXPECT_STREQ(named[1][0].curve->GetMnem(), "C5");
  EXPECT_TRUE(SelectTracks(well, {{"gr"}}, error).empty());  // Gr or GR: not for the tool to guess
  EXPECT_NE(error.find("Gr GR"), std::string::npos) << error;
}

TEST(CurveFamilies, TellsTheFamilyAndItsScaleByMnemonicAndUnit) {
  struct Case {
    const char* mnem;
    const char* unit;
    Family family;
    bool fixed;
    double left, right;
    bool log;
  };
  const Case cases[] = {
      {"GR", "GAPI", Family::GammaRay, true, 0, 150, false},
      {"gr_edtc", "gAPI", Family::GammaRay, true, 0, 150, false},  // a suffix, any case
      {"GR", "CPS", Family::GammaRay, false, 0, 1, false},  // a unit it does not know: autoscale
      {"GRD", "API", Family::GammaRay, true, 0, 150, false},
      {"SP", "MV", Family::SpontaneousPotential, false, 0, 1, false},
      {"CALI", "in", Family::Caliper, true, 6, 16, false},
      {"CAL1", "MM", Family::Caliper, true, 150, 400, false},
      {"BS", "IN", Family::BitSize, true, 6, 16, false},
      {"ILD", "OHMM", Family::DeepResistivity, true, 0.2, 2000, true},
      {"RDEP", "ohm.m", Family::DeepResistivity, true, 0.2, 2000, true},
      {"AT90", "OHM-M", Family::DeepResistivity, true, 0.2, 2000, true},
      {"ILM", "OHMM", Family::MediumResistivity, true, 0.2, 2000, true},
      {"MSFL", "OHMM", Family::ShallowResistivity, true, 0.2, 2000, true},
      {"RXOZ", "ohm.m", Family::ShallowResistivity, true, 0.2, 2000, true},
      {"ILD", "MMHO/M", Family::DeepResistivity, false, 0, 1, false},  // a conductivity unit
      {"NPHI", "V/V", Family::NeutronPorosity, true, 0.45, -0.15, false},
      {"NPHI_LIM", "m3/m3", Family::NeutronPorosity, true, 0.45, -0.15, false},
      {"NEU", "%", Family::NeutronPorosity, true, 45, -15, false},
      {"NPOR", "PU", Family::NeutronPorosity, true, 45, -15, false},
      {"DPHI_SAN", "m3/m3", Family::DensityPorosity, true, 0.45, -0.15, false},
      {"RHOB", "G/CC", Family::BulkDensity, true, 1.95, 2.95, false},
      {"DEN", "g/cm3", Family::BulkDensity, true, 1.95, 2.95, false},
      {"RHOZ", "KG/M3", Family::BulkDensity, true, 1950, 2950, false},
      {"PEF", "B/E", Family::PhotoelectricFactor, true, 0, 10, false},
      {"DT", "US/F", Family::Sonic, true, 140, 40, false},
      {"DTCO", "\xB5s/ft", Family::Sonic, true, 140, 40, false},  // a Latin-1 micro sign
      {"AC", "us/m", Family::Sonic, true, 460, 130, false},
      {"DRHO", "G/CC", Family::Other, false, 0, 1, false},  // a correction, not a density
      {"RHOC", "G/CC", Family::Other, false, 0, 1, false},
      {"GRAIN", "", Family::Other, false, 0, 1, false},  // GR followed by a letter
      {"POTA", "gAPI", Family::Other, false, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mnem) + " " + c.unit);
    const lasload::CurveClass kind = ClassifyCurve(c.mnem, c.unit);
    EXPECT_EQ(StyleOf(kind.family).name, StyleOf(c.family).name);
    EXPECT_EQ(kind.scale.fixed, c.fixed);
    if (!c.fixed) continue;
    EXPECT_EQ(kind.scale.left, c.left);
    EXPECT_EQ(kind.scale.right, c.right);
    EXPECT_EQ(kind.scale.log, c.log);
  }
}

TEST(PlotOutput, GroupsFamiliesIntoTracksWithTheirScalesAndClipsAtTheEdge) {
  lasload::LoadOutcome load = EmptyLoad("w.las");
  HuxDekWell& well = *load.well;
  well.SetNull(-999.25f);
  AddCurve(well, 1, "DEPT", "M", {10, 11, 12});
  AddCurve(well, 2, "DT", "US/F", {80, 90, 100});
  AddCurve(well, 3, "ILD", "OHMM", {2, 20, 200});
  AddCurve(well, 4, "GR", "GAPI", {-10, 75, 400});  // beyond both ends of 0-150
  AddCurve(well, 5, "RHOB", "G/CC", {2.3f, 2.4f, 2.5f});
  AddCurve(well, 6, "MSFL", "OHMM", {1, 2, 3});
  AddCurve(well, 7, "CALI", "IN", {8, 9, 10});
  AddCurve(well, 8, "NPHI", "V/V", {0.1f, 0.2f, 0.3f});
  AddCurve(well, 9, "PEF", "B/E", {2, 3, 4});
  AddCurve(well, 10, "SP", "MV", {-20, -30, -40});
  AddCurve(well, 11, "ILM", "OHMM", {3, 4, 5});
  AddCurve(well, 12, "XYZ", "", {1, 2, 3});
  std::string error;
  const auto tracks = SelectTracks(well, {}, error);
  const SvgFacts svg =
      ParseSvg(Capture([&](std::FILE* out) { WriteLogPlot(out, load, tracks, DepthWindow{}); }));
  EXPECT_EQ(svg.trackMnems, (std::vector<std::string>{"GR SP CALI", "ILD ILM MSFL", "NPHI RHOB",
                                                      "DT", "PEF", "XYZ"}));
  // Each curve's header: mnemonic, "log" for a logarithmic scale, left end, unit, right end.
  using Texts = std::vector<std::string>;
  ASSERT_EQ(svg.headers.size(), 6u);
  EXPECT_EQ(svg.headers[0],
            (Texts{"GR", "0", "GAPI", "150", "SP", "-40", "MV", "-20", "CALI", "6", "IN", "16"}));
  EXPECT_EQ(svg.headers[1], (Texts{"ILD", "log", "0.2", "OHMM", "2000", "ILM", "log", "0.2", "OHMM",
                                   "2000", "MSFL", "log", "0.2", "OHMM", "2000"}));
  EXPECT_EQ(svg.headers[2],
            (Texts{"NPHI", "0.45", "V/V", "-0.15", "RHOB", "1.95", "G/CC", "2.95"}));
  EXPECT_EQ(svg.headers[3], (Texts{"DT", "140", "US/F", "40"}));
  EXPECT_EQ(svg.headers[4], (Texts{"PEF", "0", "B/E", "10"}));
  EXPECT_EQ(svg.headers[5], (Texts{"XYZ", "1", "", "3"}));  // autoscaled

  // GR's first track, left of the depth track, runs from x 24 to 176 (margin, a track's inset):
  // the values beyond the scale sit on its edges, the one inside in the middle.
  const std::vector<double> xs = PathXs(svg.curvePaths.at("GR"));
  ASSERT_FALSE(xs.empty());
  EXPECT_DOUBLE_EQ(*std::min_element(xs.begin(), xs.end()), 24);
  EXPECT_DOUBLE_EQ(*std::max_element(xs.begin(), xs.end()), 176);
  EXPECT_NE(std::find(xs.begin(), xs.end(), 100), xs.end());
}

TEST(PlotOutput, ScaleOverridesSetEndsOrKind) {
  HuxDekWell well;
  AddCurve(well, 1, "DEPT", "M", {1, 2});
  AddCurve(well, 2, "GR", "GAPI", {10, 20});
  AddCurve(well, 3, "ILD", "OHMM", {3, 40});
  AddCurve(well, 4, "XRES", "", {3, 40});
  std::string error;
  std::vector<PlotTrack> tracks = SelectTracks(well, {{"GR"}, {"ILD"}, {"XRES"}}, error);
  ASSERT_TRUE(ApplyScaleOverrides(well, {"GR=200:0", "ILD=1:1000", "XRES=log"}, tracks, error))
      << error;
  const auto scaleOf = [&](std::size_t t) {
    std::vector<float> values = {3, 40};
    return CurveScale(tracks[t][0], values);
  };
  EXPECT_FALSE(scaleOf(0).log);
  EXPECT_EQ(scaleOf(0).left, 200);  // reversed, as asked
  EXPECT_EQ(scaleOf(0).right, 0);
  EXPECT_TRUE(scaleOf(1).log);  // a resistivity keeps its logarithmic scale with new ends
  EXPECT_EQ(scaleOf(1).right, 1000);
  EXPECT_TRUE(scaleOf(2).log);  // decades enclosing the values
  EXPECT_EQ(scaleOf(2).left, 1);
  EXPECT_EQ(scaleOf(2).right, 100);

  for (const char* bad : {"GR", "GR=", "GR=5:5", "GR=a:b", "=0:1", "NOPE=0:1"}) {
    SCOPED_TRACE(bad);
    error.clear();
    EXPECT_FALSE(ApplyScaleOverrides(well, {bad}, tracks, error));
    EXPECT_NE(error, "");
  }
  EXPECT_EQ(ParseTrackGroups("GR, CALI;ILD,ILM;;NPHI"),
            (std::vector<std::vector<std::string>>{{"GR", "CALI"}, {"ILD", "ILM"}, {"NPHI"}}));
}

// The page's data, as its script reads it: the window's depths and each plotted curve's values,
// null where the plot draws none; names that hold markup cannot end the script element early.
TEST(PlotPage, CarriesTheWindowsSamplesAsJsonTheScriptElementKeepsWhole) {
  lasload::LoadOutcome load = EmptyLoad("w.las");
  HuxDekWell& well = *load.well;
  well.SetNull(-999.25f);
  load.reader.depthUnit = "M";
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  AddCurve(well, 1, "DEPT", "M", {10, 11, 12, 13});
  AddCurve(well, 2, "GR", "GAPI", {50.5f, -999.25f, nan, inf});
  AddCurve(well, 3, "</script><b>", "a&b\xB5", {1, 2, 3, 4});  // markup, Latin-1
  std::string error;
  const auto tracks = SelectTracks(well, {{"GR", "</script><b>"}, {"GR"}}, error);
  ASSERT_EQ(error, "");
  DepthWindow window;
  window.to = 12;
  const std::string page =
      Capture([&](std::FILE* out) { WriteLogPage(out, load, tracks, window); });

  const std::string text = PageData(page);
  ASSERT_NE(text, "");
  EXPECT_EQ(text.find_first_of("<>&"), std::string::npos) << text;
  // The page's own script follows, whole, and the style is in the head.
  EXPECT_NE(page.find(text + "</script>\n<script>\n(function"), std::string::npos);
  EXPECT_NE(page.find("})();\n</script>\n</body>\n</html>\n"), std::string::npos);
  EXPECT_NE(page.find("<style>\nbody {"), std::string::npos);

  const json data = json::parse(text);
  EXPECT_EQ(data["top"], 10);
  EXPECT_EQ(data["bottom"], 12);
  for (const char* key : {"plotTop", "plotHeight", "depthLeft", "tracksLeft", "right", "plotLeft",
                          "depthRight", "metresPerUnit"})
    EXPECT_TRUE(data[key].is_number()) << key;
  EXPECT_EQ(data["depthUnit"], "M");
  EXPECT_EQ(data["depths"], json::parse("[10, 11, 12]"));
  ASSERT_EQ(data["curves"].size(), 2u);  // GR once, though in two tracks
  EXPECT_EQ(data["curves"][0]["mnem"], "GR");
  EXPECT_EQ(data["curves"][0]["values"], json::parse("[50.5, null, null]"));
  EXPECT_TRUE(data["curves"][0]["colour"].is_string());
  EXPECT_EQ(data["curves"][1]["mnem"], "</script><b>");
  EXPECT_EQ(data["curves"][1]["unit"], "a&b\xC2\xB5");
  EXPECT_EQ(data["curves"][1]["values"], json::parse("[1, 2, 3]"));
}

// For a host that cannot hold a page of every sample, the read-out keeps the first sample of each
// of the SVG's rows (8 a pixel, 2400 pixels at most): a long log's page follows its pixels.
TEST(PlotPage, KeepsTheReadoutToThePlotsRowsWhenAsked) {
  for (const int count : {3, 30000}) {
    SCOPED_TRACE(count);
    lasload::LoadOutcome load = EmptyLoad("long.las");
    HuxDekWell& well = *load.well;
    well.SetNull(-999.25f);
    std::vector<float> depths, values;
    for (int i = 0; i < count; ++i) {
      depths.push_back(1000 + 0.5f * static_cast<float>(i));
      values.push_back(static_cast<float>(i % 37));
    }
    AddCurve(well, 1, "DEPT", "M", depths);
    AddCurve(well, 2, "GR", "GAPI", values);
    std::string error;
    const auto tracks = SelectTracks(well, {}, error);
    const auto data = [&](bool asDrawn) {
      return json::parse(PageData(Capture([&](std::FILE* out) {
        WriteLogPage(out, load, tracks, DepthWindow{}, PlotSettings{}, asDrawn);
      })));
    };
    const json every = data(false), drawn = data(true);
    EXPECT_EQ(every["depths"].size(), static_cast<std::size_t>(count));
    const std::size_t kept = drawn["depths"].size();
    EXPECT_EQ(kept, count == 3 ? 3 : 8 * 2400 + 1);
    ASSERT_EQ(drawn["curves"][0]["values"].size(), kept);
    EXPECT_EQ(drawn["depths"][0], 1000);      // from the window's first sample
    for (std::size_t k = 0; k < kept; ++k) {  // each depth with its own sample's value
      const auto i = std::lround((drawn["depths"][k].get<double>() - 1000) * 2);
      ASSERT_EQ(drawn["curves"][0]["values"][k], i % 37) << k;
    }
  }
}

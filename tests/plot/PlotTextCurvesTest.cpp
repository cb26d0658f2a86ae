// Text and date-time curves in the plot of a well built by hand: the SVG's interval tracks and the
// page's data.
#include <expat.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "plot/PlotOutput.h"
#include "tests/support/BuiltWells.h"
#include "tests/support/CaptureOutput.h"
#include "wellmodel/HuxDekWell.h"

using namespace lasload;
using lasload_test::Capture;
using lasload_test::TextLoad;
using nlohmann::json;

namespace {

// The intervals of the SVG's text tracks: each box's fill, and the labels.
struct Intervals {
  std::vector<std::string> fills;
  std::vector<std::string> labels;
  std::vector<std::string> paths;  // the mnemonics of the curves drawn as lines
  int depth = 0;                   // inside an intervals group
  bool inLabel = false;
  std::string text;
};

// Expat calls the three handlers from inside XML_Parse, so the pointer to the local facts stays
// valid for as long as they use it.
Intervals ParseIntervals(const std::string& svg) {
  Intervals facts;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &facts);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto& f = *static_cast<Intervals*>(data);
        std::map<std::string, std::string> a;
        // Expat passes attributes as one flat array of names and values in turn, ended by a null;
        // hence the step of two.
        for (int i = 0; attributes[i]; i += 2) a[attributes[i]] = attributes[i + 1];
        const std::string element = name;
        // A flag more than a count: the first closing g resets it, so boxes are gathered only up
        // to the end of any group nested in the intervals.
        if (element == "g" && a["class"] == "intervals") f.depth = 1;
        if (f.depth && element == "rect") f.fills.push_back(a["fill"]);
        if (element == "path" && a["class"] == "curve") f.paths.push_back(a["data-mnem"]);
        f.inLabel = element == "text" && a["class"] == "interval-label";
        // Drops what came before this tag, such as whitespace between elements, so a label holds
        // its own text alone.
        f.text.clear();
      },
      [](void* data, const XML_Char* name) {
        auto& f = *static_cast<Intervals*>(data);
        if (f.inLabel) f.labels.push_back(f.text);
        f.inLabel = false;
        if (std::string(name) == "g") f.depth = 0;
      });
  // Expat may hand over one run of text in several pieces, for instance around an escaped quote or
  // ampersand, so the pieces are appended.
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* s, int len) {
    static_cast<Intervals*>(data)->text.append(s, static_cast<std::size_t>(len));
  });
  // An EXPECT, since a fatal assertion cannot return from a function with a result; the parser is
  // then freed on failure too.
  EXPECT_EQ(XML_Parse(parser, svg.data(), static_cast<int>(svg.size()), 1), XML_STATUS_OK);
  XML_ParserFree(parser);
  return facts;
}

}  // namespace

TEST(TextCurves, PlotDrawsRunsOfOneTextAsLabelledBoxesAndThePageReadsTheTexts) {
  const lasload::LoadOutcome load = TextLoad();
  std::string error;
  // The order of the groups matters below: ZONE, the second, is read as curves[1] in the page's
  // data.
  const auto tracks = SelectTracks(*load.well, {{"GR"}, {"ZONE"}}, error);
  ASSERT_EQ(error, "");
  const Intervals svg = ParseIntervals(
      Capture([&](std::FILE* out) { WriteLogPlot(out, load, tracks, DepthWindow{}); }));
  EXPECT_EQ(svg.paths, std::vector<std::string>{"GR"});
  // SAND, the gap, SH,"A", SAND again: a box per run, one fill per word.
  ASSERT_EQ(svg.fills.size(), 3u);
  EXPECT_NE(svg.fills[0], svg.fills[1]);
  EXPECT_EQ(svg.fills[0], svg.fills[2]);
  EXPECT_EQ(svg.labels, (std::vector<std::string>{"SAND", "SH,\"A\"", "SAND"}));

  const std::string page =
      Capture([&](std::FILE* out) { WriteLogPage(out, load, tracks, DepthWindow{}); });
  const std::string open = "<script type=\"application/json\" id=\"plot-data\">";
  const std::size_t start = page.find(open);
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = page.find("</script>", start);
  const json data = json::parse(page.substr(start + open.size(), end - start - open.size()));
  // The page keeps one entry per sample, five here with null at the gap, where the plot merges the
  // first two SANDs into one box.
  EXPECT_EQ(data["curves"][1]["values"], json::parse(R"(["SAND","SAND",null,"SH,\"A\"","SAND"])"));
}

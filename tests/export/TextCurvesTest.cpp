// Text and date-time curves through every output of a well built by hand: json, csv, info, the
// SVG plot and the page's data. A well of numbers alone is written as before (OutputsTest.cpp).
#include <expat.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "export/Outputs.h"
#include "plot/PlotOutput.h"
#include "tests/export/CaptureOutput.h"
#include "wellmodel/HuxDekWell.h"

using namespace lasload;
using nlohmann::json;

namespace {

using lasload_test::Capture;

// -999.25 has an exact float value, so a sample set to it compares equal to the well's null, and
// the csv test can expect the very text -999.25 back.
constexpr float kNull = -999.25f;

HuxDekCurve* AddCurve(HuxDekWell& well, int index, const char* mnem, std::vector<float> values) {
  // The sample count is the length of values, so the copy below fills the curve exactly. The index
  // is the curve's 1-based place in the well.
  auto curve =
      std::make_unique<HuxDekCurve>(well, static_cast<int>(values.size()), index, mnem, "", "", "");
  std::copy(values.begin(), values.end(), curve->GetDataPointer());
  // Taken before the move empties the unique_ptr. The well owns the curve from then on, so the
  // pointer must not be deleted and is good only while the well lives.
  HuxDekCurve* raw = curve.get();
  well.AddCurve(std::move(curve));
  return raw;
}

// Depth, a number curve, a zone curve (a sample without text, a word with a comma and a quote,
// a word that comes back) and a date-time curve with a date it could not read.
lasload::LoadOutcome TextLoad() {
  lasload::LoadOutcome load;
  load.path = "w.las";
  load.well = std::make_unique<HuxDekWell>();
  HuxDekWell& well = *load.well;
  well.SetNull(kNull);
  well.SetNumSamples(5);
  AddCurve(well, 1, "DEPT", {10, 11, 12, 13, 14});
  AddCurve(well, 2, "GR", {50, 60, kNull, 70, 80});
  // The words sit beside the float samples, which stay null for the whole curve. Five of them keep
  // the curve as long as the well's sample count.
  HuxDekCurve* zone = AddCurve(well, 3, "ZONE", std::vector<float>(5, kNull));
  auto words = std::make_unique<CurveText>(CurveKind::Text, "S");
  words->Append("SAND");
  words->Append("SAND");
  // A sample without text still takes its place. Without this call the later words would move up
  // one row, and SH,"A" would stand at depth 12 in place of 13.
  words->AppendNone();
  words->Append("SH,\"A\"");
  words->Append("SAND");
  zone->SetText(std::move(words));
  HuxDekCurve* time = AddCurve(well, 4, "TIME", std::vector<float>(5, kNull));
  auto dates = std::make_unique<CurveText>(CurveKind::DateTime, "YYYY-MM-DD");
  for (const char* d : {"1970-01-02", "1970-01-03", "1970-01-03", "bad", "2000-01-01"})
    dates->Append(d);
  // One entry per date, in the same order, as seconds since 1970-01-01: 1970-01-02 is one day,
  // 86400, and 2000-01-01 is 10957 days, 946684800. The unreadable date keeps its text and gets
  // NaN.
  dates->SetSeconds({86400, 172800, 172800, std::nan(""), 946684800});
  time->SetText(std::move(dates));
  return load;
}

}  // namespace

TEST(TextCurves, JsonGivesKindsTextsSecondsAndDistinctCounts) {
  const lasload::LoadOutcome load = TextLoad();
  // Parsing the captured output compares values, not layout, and also fails the test if the quotes
  // in SH,"A" are not escaped properly.
  const json doc = json::parse(Capture([&](std::FILE* out) { WriteJson(out, load, true); }));
  const json& curves = doc["well"]["curves"];
  ASSERT_EQ(curves.size(), 4u);
  EXPECT_EQ(curves[1]["kind"], "number");  // every curve says its kind once one is text
  // The null sample stays out of the range: from 50, 60, null, 70, 80 the least is 50, not
  // -999.25.
  EXPECT_EQ(curves[1]["min"], 50);
  EXPECT_FALSE(curves[1].contains("distinct"));

  const json& zone = curves[2];
  EXPECT_EQ(zone["kind"], "text");
  EXPECT_EQ(zone["values"], json::parse(R"(["SAND","SAND",null,"SH,\"A\"","SAND"])"));
  EXPECT_EQ(zone["nulls"], 1);
  // SAND occurs three times and SH,"A" once, which makes 2. The sample without text adds to nulls
  // and not to distinct.
  EXPECT_EQ(zone["distinct"], 2);
  // Reading a key of a const json needs the key to be there, so min and max are expected as
  // present with a null value. Keys that must be absent are asked for with contains.
  EXPECT_TRUE(zone["min"].is_null());
  EXPECT_TRUE(zone["max"].is_null());
  EXPECT_FALSE(zone.contains("seconds"));

  const json& time = curves[3];
  EXPECT_EQ(time["kind"], "datetime");
  EXPECT_EQ(time["values"][3], "bad");
  EXPECT_EQ(time["seconds"], json::parse("[86400, 172800, 172800, null, 946684800]"));
  // 1970-01-02, 1970-01-03, bad and 2000-01-01: the count goes by the text, so the date that could
  // not be read is one of the four.
  EXPECT_EQ(time["distinct"], 4);

  // Without text the curves carry no kind, as the document always was.
  lasload::LoadOutcome numbers;
  numbers.well = std::make_unique<HuxDekWell>();
  AddCurve(*numbers.well, 1, "DEPT", {1, 2});
  const json plain = json::parse(Capture([&](std::FILE* out) { WriteJson(out, numbers, true); }));
  EXPECT_FALSE(plain["well"]["curves"][0].contains("kind"));
}

TEST(TextCurves, CsvQuotesTextsAndWritesANullWhereASampleHasNone) {
  const lasload::LoadOutcome load = TextLoad();
  // The word with a comma and quotes is wrapped in quotes and its own quotes are doubled. The
  // missing word at depth 12 is written as the well's null, while the unreadable date is still
  // text and goes out as bad.
  EXPECT_EQ(Capture([&](std::FILE* out) { WriteCsv(out, load); }),
            "DEPT,GR,ZONE,TIME\n"
            "10,50,SAND,1970-01-02\n"
            "11,60,SAND,1970-01-03\n"
            "12,-999.25,-999.25,1970-01-03\n"
            "13,70,\"SH,\"\"A\"\"\",bad\n"
            "14,80,SAND,2000-01-01\n");
}

TEST(TextCurves, InfoShowsTheKindAndTheDistinctCountWhereNumbersShowTheirRange) {
  const lasload::LoadOutcome load = TextLoad();
  const std::string info = Capture([&](std::FILE* out) { WriteInfo(out, load, false); });
  // ZONE counts its missing word as a null, but TIME has none, since an unreadable date still has
  // text. The table is searched for as one block, so its column widths count while whatever
  // surrounds it does not.
  EXPECT_NE(info.find("  #  MNEM  UNIT  DESCRIPTION  MIN       MAX         NULLS\n"
                      "  1  DEPT                     10        14          0\n"
                      "  2  GR                       50        80          1\n"
                      "  3  ZONE                     text      2 distinct  1\n"
                      "  4  TIME                     datetime  4 distinct  0\n"),
            std::string::npos)
      << info;
}

namespace {

// The intervals of the SVG's text tracks: each box's fill, and the labels.
struct Intervals {
  std::vector<std::string> fills;
  std::vector<std::string> labels;
  std::vector<std::string> paths;  // the mnemonics of the curves drawn as lines
  // Works as a flag: 1 from the start of an intervals group, back to 0 at the next closing g. A
  // group nested inside would end it early, so the boxes must come before any such closing tag.
  int depth = 0;                   // inside an intervals group
  bool inLabel = false;
  std::string text;
};

// Expat hands facts to each callback as user data, because a lambda passed as a C function pointer
// can't capture. The lists fill in document order, so the test can compare places.
Intervals ParseIntervals(const std::string& svg) {
  Intervals facts;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &facts);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto& f = *static_cast<Intervals*>(data);
        std::map<std::string, std::string> a;
        // Expat gives names and values in turn, ended by a null pointer, hence the step of two.
        // Asking the map for an attribute that is absent gives an empty string, which matches no
        // class below.
        for (int i = 0; attributes[i]; i += 2) a[attributes[i]] = attributes[i + 1];
        const std::string element = name;
        if (element == "g" && a["class"] == "intervals") f.depth = 1;
        if (f.depth && element == "rect") f.fills.push_back(a["fill"]);
        if (element == "path" && a["class"] == "curve") f.paths.push_back(a["data-mnem"]);
        f.inLabel = element == "text" && a["class"] == "interval-label";
        // Cleared at every start tag, so that a label holds only the characters after its own tag
        // and not those of earlier elements.
        f.text.clear();
      },
      [](void* data, const XML_Char* name) {
        auto& f = *static_cast<Intervals*>(data);
        if (f.inLabel) f.labels.push_back(f.text);
        f.inLabel = false;
        if (std::string(name) == "g") f.depth = 0;
      });
  // Expat may deliver one text in several pieces, for instance around an escaped quote, so the
  // pieces are appended. They are not null-terminated, and the length must be used.
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* s, int len) {
    static_cast<Intervals*>(data)->text.append(s, static_cast<std::size_t>(len));
  });
  // The whole SVG goes in as one final piece, so an element left open fails here as well as a
  // syntax error.
  EXPECT_EQ(XML_Parse(parser, svg.data(), static_cast<int>(svg.size()), 1), XML_STATUS_OK);
  XML_ParserFree(parser);
  return facts;
}

}  // namespace

TEST(TextCurves, PlotDrawsRunsOfOneTextAsLabelledBoxesAndThePageReadsTheTexts) {
  const lasload::LoadOutcome load = TextLoad();
  std::string error;
  // Two tracks with one curve each: GR to be drawn as a line, ZONE as boxes. An unknown mnemonic
  // would show in error, which must stay empty.
  const auto tracks = SelectTracks(*load.well, {{"GR"}, {"ZONE"}}, error);
  ASSERT_EQ(error, "");
  const Intervals svg = ParseIntervals(
      Capture([&](std::FILE* out) { WriteLogPlot(out, load, tracks, DepthWindow{}); }));
  EXPECT_EQ(svg.paths, std::vector<std::string>{"GR"});
  // SAND, the gap, SH,"A", SAND again: a box per run, one fill per word.
  ASSERT_EQ(svg.fills.size(), 3u);
  // The samples SAND, SAND, none, SH,"A", SAND make boxes 0, 1 and 2. Boxes 0 and 2 are both SAND
  // and must share a fill, and box 1 must differ from them.
  EXPECT_NE(svg.fills[0], svg.fills[1]);
  EXPECT_EQ(svg.fills[0], svg.fills[2]);
  EXPECT_EQ(svg.labels, (std::vector<std::string>{"SAND", "SH,\"A\"", "SAND"}));

  const std::string page =
      Capture([&](std::FILE* out) { WriteLogPage(out, load, tracks, DepthWindow{}); });
  const std::string open = "<script type=\"application/json\" id=\"plot-data\">";
  const std::size_t start = page.find(open);
  ASSERT_NE(start, std::string::npos);
  // The search begins at the data's own opening tag, so the end of an earlier script can't be
  // taken for it. The JSON is what lies between, without the tag's length.
  const std::size_t end = page.find("</script>", start);
  const json data = json::parse(page.substr(start + open.size(), end - start - open.size()));
  // ZONE is the well's third curve but the second one chosen for the tracks, so the page has it at
  // place 1. The gap arrives as null, not as an empty word.
  EXPECT_EQ(data["curves"][1]["values"], json::parse(R"(["SAND","SAND",null,"SH,\"A\"","SAND"])"));
}

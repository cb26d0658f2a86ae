// The command's outputs from wells built by hand: the JSON document and the CSV table (the plot's
// are in tests/plot/). The command itself is tested end to end in LasloadCommandTest.cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "export/Outputs.h"
#include "tests/support/BuiltWells.h"
#include "tests/support/CaptureOutput.h"
#include "wellmodel/HuxDekWell.h"

using namespace lasload;
using nlohmann::json;

namespace {

using lasload_test::AddCurve;
using lasload_test::Capture;
using lasload_test::EmptyLoad;

// A small well as the header loader leaves it: NULL, STRT, STOP, STEP, one parameter, two text
// items (one in Latin-1), depth and two curves.
void FillWell(HuxDekWell& well) {
  // The well's range ascends from 100 to 100.2, while StoppedLoad gives the reader the same range
  // descending, so a mix-up of the two shows in the JSON.
  well.SetStart(100);
  well.SetStop(100.2f);
  well.SetStep(0.1f);
  well.SetNull(-999.25f);
  well.SetNumSamples(3);
  well.AddParameter(std::make_unique<HuxDekParam>("NULL", "", -999.25f, "NULL VALUE"));
  well.AddParameter(std::make_unique<HuxDekParam>("STRT", "M", 100.0f, ""));
  well.AddParameter(std::make_unique<HuxDekParam>("STOP", "M", 100.2f, ""));
  well.AddParameter(std::make_unique<HuxDekParam>("STEP", "M", 0.1f, ""));
  well.AddParameter(std::make_unique<HuxDekParam>("BHT", "DEGC", 35.5f, "BOTTOM \"HOLE\" TEMP"));
  well.AddParameter(std::make_unique<HuxDekParam>("WELL", "", "W-1", "WELL NAME"));
  well.AddParameter(
      std::make_unique<HuxDekParam>("LOC", "", "K\xF6ln", "LOCATION"));  // Latin-1 o-umlaut
  AddCurve(well, 1, "DEPT", "M", {100, 100.1f, 100.2f});
  // One plain value, the well's null and a NaN: the last two both count as nulls but are written
  // differently.
  AddCurve(well, 2, "GR", "GAPI", {0.1f, -999.25f, std::numeric_limits<float>::quiet_NaN()});
  // The comma in the name makes the CSV quote it; infinity and 1e-7 try the number format at its
  // edges.
  AddCurve(well, 3, "R,X", "OHMM", {std::numeric_limits<float>::infinity(), 1e-7f, 3});
}

lasload::LoadOutcome StoppedLoad() {
  lasload::LoadOutcome load = EmptyLoad("w.las");
  FillWell(*load.well);
  load.status = lasload::LoadStatus::Stopped;
  load.thrown = -10;
  // The reader's fields are set by hand to values that differ from the defaults or from each other
  // where they could be confused, such as 3 samples promised and 2 stored.
  lasload::ReaderState& reader = load.reader;
  reader.start = 100.2;
  reader.stop = 100;
  reader.step = -0.1;
  reader.numSamples = 3;
  reader.samplesStored = 2;
  reader.flipped = true;
  reader.version1 = true;
  reader.headerLocated = true;
  reader.depthUnit = "M";
  reader.size = 4000;
  reader.dataStart = 300;
  // The style is given in hexadecimal and comes out in decimal: 0x14 is 20. The absent caption
  // becomes a JSON null, not an empty string.
  load.boxes = {{lasload::BoxKind::Prompt, "Continue?", std::nullopt, 0x14, 7}};
  return load;
}

}  // namespace

TEST(JsonOutput, HoldsTheSchemaWithShortestNumbersAndTextAsUtf8) {
  const lasload::LoadOutcome load = StoppedLoad();
  const json doc = json::parse(Capture([&](std::FILE* out) { WriteJson(out, load, true); }));

  EXPECT_EQ(doc["format"], "las");
  EXPECT_EQ(doc["status"], "stopped");
  EXPECT_EQ(doc["thrown"], -10);
  EXPECT_TRUE(doc["error"].is_null());
  EXPECT_EQ(doc["messages"], json::parse(R"([{"kind":"prompt","text":"Continue?","caption":null,
                                              "style":20,"answer":7}])"));
  EXPECT_EQ(doc["reader"], json::parse(R"({"start":100.2,"stop":100,"step":-0.1,"num_samples":3,
      "samples_read":2,"flipped":true,"wrapped":false,"version1":true,"depth_unit":"M","header_located":true,
      "size":4000,"data_start":300})"));
  EXPECT_TRUE(doc["shortfall"].is_null());

  const json& w = doc["well"];
  // 100.2f is not 100.2; its shortest float text is, and reads back to the same float.
  EXPECT_EQ(w["stop"].dump(), "100.2");
  // Widened to double, 0.1f would print as 0.10000000149011612, so the writer has to format it as
  // a float.
  EXPECT_EQ(w["step"].dump(), "0.1");
  EXPECT_EQ(w["num_samples"], 3);
  // Of the seven items added, the five with a number land in params and the two with a text in
  // info, each in the order added; that makes BHT params[4].
  ASSERT_EQ(w["params"].size(), 5u);
  EXPECT_EQ(w["params"][4], json::parse(R"({"mnem":"BHT","unit":"DEGC","value":35.5,
                                             "desc":"BOTTOM \"HOLE\" TEMP"})"));
  ASSERT_EQ(w["info"].size(), 2u);
  EXPECT_EQ(w["info"][0]["value"], "W-1");
  // The single Latin-1 byte F6 becomes the two UTF-8 bytes C3 B6; left as it was, it would make
  // the document invalid for the parser.
  EXPECT_EQ(w["info"][1]["value"], "K\xC3\xB6ln");

  ASSERT_EQ(w["curves"].size(), 3u);
  EXPECT_EQ(w["curves"][0]["mnem"], "DEPT");
  EXPECT_EQ(w["curves"][0]["index"], 1);
  // JSON has no number for NaN or infinity, so they are written as the strings "nan" and "inf",
  // while the well's null stays a number.
  EXPECT_EQ(w["curves"][1]["values"].dump(), R"([0.1,-999.25,"nan"])");
  EXPECT_EQ(w["curves"][1]["nulls"], 2);
  EXPECT_EQ(w["curves"][2]["values"].dump(), R"(["inf",1e-07,3])");
  EXPECT_EQ(w["curves"][2]["num_samples"], 3);
}

TEST(JsonOutput, LeavesValuesOutOnRequestAndReportsAFileError) {
  lasload::LoadOutcome load = EmptyLoad("missing.bin");
  AddCurve(*load.well, 1, "DEPT", "M", {1, 2});
  load.format = lasload::InputFormat::Binary;
  load.status = lasload::LoadStatus::FileError;
  load.error = lasload::FileError{2, 2, "the file was not found"};
  const json doc = json::parse(Capture([&](std::FILE* out) { WriteJson(out, load, false); }));
  EXPECT_EQ(doc["format"], "binary");
  EXPECT_EQ(doc["status"], "file-error");
  EXPECT_EQ(doc["error"],
            json::parse(R"({"cause":2,"os_error":2,"message":"the file was not found"})"));
  EXPECT_FALSE(doc["well"]["curves"][0].contains("values"));
  // The figures are still taken from the samples when the values themselves are left out.
  EXPECT_EQ(doc["well"]["curves"][0]["min"], 1);
}

// The figures are taken on the load's threads, a part of each curve on each: the document is the
// one a single thread gives.
TEST(JsonOutput, IsTheSameWhateverTheThreadsOfTheLoad) {
  lasload::LoadOutcome load = EmptyLoad("w.las");
  load.well->SetNull(-999.25f);
  std::vector<float> values(std::size_t{1} << 20);
  // Every fifth value is the null. The others are multiples of 1/8, exact in a float, and the
  // least of them is 0.125, so -7.5 is the minimum once it is set below.
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = i % 5 == 0 ? -999.25f : static_cast<float>(i % 1000) / 8;
  values.back() = -7.5f;  // the least, in the last part
  AddCurve(*load.well, 1, "GR", "GAPI", values);
  // A curve of nulls alone: its count is right only if the counts of the parts add up to the whole
  // 1 << 20.
  AddCurve(*load.well, 2, "SP", "MV", std::vector<float>(values.size(), -999.25f));
  std::string one, four;
  // The same load is written twice with nothing but the thread count changed, so the two texts
  // must agree byte for byte.
  load.settings.threads = 1;
  WriteJson(one, load, false);
  load.settings.threads = 4;
  WriteJson(four, load, false);
  EXPECT_EQ(four, one);
  const json doc = json::parse(one);
  EXPECT_EQ(doc["well"]["curves"][0]["min"], -7.5);
  EXPECT_EQ(doc["well"]["curves"][1]["nulls"], 1 << 20);
}

TEST(CsvOutput, PutsDepthFirstQuotesNamesAndLeavesShortCurvesEmpty) {
  lasload::LoadOutcome load = EmptyLoad("w.las");
  HuxDekWell& well = *load.well;
  // GR is added before DEPT on purpose: the table must put the depth first, not the curve added
  // first.
  AddCurve(well, 2, "GR", "GAPI", {0.1f, 2.5f, -999.25f});
  AddCurve(well, 1, "DEPT", "M", {100, 100.5f, 101});
  AddCurve(well, 3, "R,X", "OHMM", {7});  // built before the range was known: fewer samples
  // The single sample of R,X fills the first row, and the next two end in an empty field. A stored
  // -999.25 is written as the number it is, not left empty.
  EXPECT_EQ(Capture([&](std::FILE* out) { WriteCsv(out, load); }),
            "DEPT,GR,\"R,X\"\n"
            "100,0.1,7\n"
            "100.5,2.5,\n"
            "101,-999.25,\n");
}

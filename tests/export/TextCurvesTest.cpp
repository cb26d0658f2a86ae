// Text and date-time curves through the outputs of a well built by hand: json, csv and info (the
// plot's in tests/plot/PlotTextCurvesTest.cpp). A well of numbers alone is written as before
// (OutputsTest.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "export/Outputs.h"
#include "tests/support/BuiltWells.h"
#include "tests/support/CaptureOutput.h"
#include "wellmodel/HuxDekWell.h"

using namespace lasload;
using lasload_test::AddCurve;
using lasload_test::Capture;
using lasload_test::TextLoad;
using nlohmann::json;

TEST(TextCurves, JsonGivesKindsTextsSecondsAndDistinctCounts) {
  const lasload::LoadOutcome load = TextLoad();
  const json doc = json::parse(Capture([&](std::FILE* out) { WriteJson(out, load, true); }));
  const json& curves = doc["well"]["curves"];
  ASSERT_EQ(curves.size(), 4u);
  EXPECT_EQ(curves[1]["kind"], "number");  // every curve says its kind once one is text
  EXPECT_EQ(curves[1]["min"], 50);
  // Distinct counts belong to text and date-time curves; a number curve gives its range instead.
  EXPECT_FALSE(curves[1].contains("distinct"));

  const json& zone = curves[2];
  EXPECT_EQ(zone["kind"], "text");
  // The third sample has no text and is null here; it adds to nulls and is left out of distinct,
  // which counts SAND and SH,"A" and so gives 2.
  EXPECT_EQ(zone["values"], json::parse(R"(["SAND","SAND",null,"SH,\"A\"","SAND"])"));
  EXPECT_EQ(zone["nulls"], 1);
  EXPECT_EQ(zone["distinct"], 2);
  EXPECT_TRUE(zone["min"].is_null());
  EXPECT_TRUE(zone["max"].is_null());
  EXPECT_FALSE(zone.contains("seconds"));

  const json& time = curves[3];
  EXPECT_EQ(time["kind"], "datetime");
  // A text that cannot be read as a date is kept as written, and its place in seconds is null.
  EXPECT_EQ(time["values"][3], "bad");
  // Seconds count from 1970-01-01: 1970-01-02 is one day, 86400, and 2000-01-01 is 10957 days,
  // 946684800.
  EXPECT_EQ(time["seconds"], json::parse("[86400, 172800, 172800, null, 946684800]"));
  // Five samples with one date repeated give 4; the unreadable "bad" counts as a text of its own.
  EXPECT_EQ(time["distinct"], 4);

  // Without text the curves carry no kind, as the document always was.
  lasload::LoadOutcome numbers;
  numbers.well = std::make_unique<HuxDekWell>();
  AddCurve(*numbers.well, 1, "DEPT", "", {1, 2});
  const json plain = json::parse(Capture([&](std::FILE* out) { WriteJson(out, numbers, true); }));
  EXPECT_FALSE(plain["well"]["curves"][0].contains("kind"));
}

TEST(TextCurves, CsvQuotesTextsAndWritesANullWhereASampleHasNone) {
  const lasload::LoadOutcome load = TextLoad();
  // At depth 12 the missing ZONE text is written as -999.25, the same as the GR beside it, where
  // the CSV of a LAS 3.0 data set leaves a null empty.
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
  // A text curve puts its kind under MIN and its distinct count under MAX. TIME shows 0 nulls
  // although one of its texts is no date, since that sample still has a text.
  EXPECT_NE(info.find("  #  MNEM  UNIT  DESCRIPTION  MIN       MAX         NULLS\n"
                      "  1  DEPT                     10        14          0\n"
                      "  2  GR                       50        80          1\n"
                      "  3  ZONE                     text      2 distinct  1\n"
                      "  4  TIME                     datetime  4 distinct  0\n"),
            std::string::npos)
      << info;
}

// A LAS 3.0 load's data sets in info, json and csv, from a document built by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "export/Outputs.h"
#include "tests/las3/Las3TestDocument.h"
#include "tests/support/CaptureOutput.h"
#include "wellmodel/HuxDekWell.h"

using nlohmann::json;

namespace {

using lasload_test::Capture;

// Both variants share the path and a curveless well and differ in las3 alone, so a test can lay
// their outputs side by side and put any difference down to the document.
lasload::LoadOutcome Las3Load(bool withDocument) {
  lasload::LoadOutcome load;
  load.path = "w3.las";
  load.well = std::make_unique<HuxDekWell>();
  if (withDocument) load.las3 = std::make_shared<las3::Document>(las3_test::TwoDataSets());
  return load;
}

TEST(Las3Outputs, InfoListsTheDataSetsAfterTheCurvesOnlyForALas3Load) {
  const std::string info =
      Capture([](std::FILE* out) { lasload::WriteInfo(out, Las3Load(true), false); });
  const std::size_t curves = info.find("\nCurves (0)\n");
  const std::size_t sets = info.find(
      "\nData sets (2)\n"
      "  NAME  COLUMNS  ROWS  LINE\n"
      "  Log   5        3     20\n"
      "  Core  3        2     30\n");
  ASSERT_NE(sets, std::string::npos) << info;
  // A missing curves heading gives npos, the largest size_t, so this comparison fails in that case
  // too.
  EXPECT_LT(curves, sets);
  const std::string plain =
      Capture([](std::FILE* out) { lasload::WriteInfo(out, Las3Load(false), false); });
  EXPECT_EQ(plain.find("Data sets"), std::string::npos);
  // The plain output must be an exact prefix of the other: the data sets come last and change
  // nothing before them.
  EXPECT_EQ(info.substr(0, plain.size()), plain);
}

TEST(Las3Outputs, JsonGivesEveryDataSetWithItsParametersColumnsAndValues) {
  std::string text;
  lasload::WriteJson(text, Las3Load(true), true);
  const json doc = json::parse(text);
  ASSERT_EQ(doc["datasets"].size(), 2u);
  const json& log = doc["datasets"][0];
  EXPECT_EQ(log["name"], "Log");
  EXPECT_EQ(log["line"], 20);
  EXPECT_EQ(log["rows"], 3);
  // Each inner pair starts with a string, so nlohmann builds an object here; the flat lists of
  // strings further down become arrays.
  EXPECT_EQ(log["parameters"][0], json({{"mnem", "BS"},
                                        {"unit", "MM"},
                                        {"value", "200"},
                                        {"desc", "Bit size"},
                                        {"format", "F"},
                                        {"association", "Run[1]"}}));
  // Three columns here against the 5 that info prints: NMR is one column with dims [3] in JSON,
  // while info counts its elements, 1 + 3 + 1.
  ASSERT_EQ(log["columns"].size(), 3u);
  EXPECT_EQ(log["columns"][0]["values"], json::parse("[1500, 1500.5, 1501]"));
  EXPECT_FALSE(log["columns"][0].contains("dims"));
  const json& nmr = log["columns"][1];
  EXPECT_EQ(nmr["kind"], "number");
  EXPECT_EQ(nmr["dims"], json::parse("[3]"));
  EXPECT_EQ(nmr["values"], json::parse("[[1, 2.5, 3], [4, null, 6], [7, 8, 9]]"));
  EXPECT_EQ(log["columns"][2]["kind"], "text");
  EXPECT_EQ(log["columns"][2]["values"], json({"SAND, FINE", nullptr, "SHALE \"GREY\""}));
  const json& date = doc["datasets"][1]["columns"][1];
  EXPECT_EQ(date["kind"], "datetime");
  EXPECT_EQ(date["format"], "DD/MM/YYYY");
  EXPECT_EQ(date["values"], json({"13/12/1986", "14/12/1986"}));

  std::string bare;
  lasload::WriteJson(bare, Las3Load(true), false);
  // Without values the column itself must stay, so the check looks inside it.
  EXPECT_FALSE(json::parse(bare)["datasets"][0]["columns"][1].contains("values"));
  std::string plain;
  lasload::WriteJson(plain, Las3Load(false), true);
  EXPECT_FALSE(json::parse(plain).contains("datasets"));
}

TEST(Las3Outputs, CsvOfADataSetNamesArrayElementsAndQuotesText) {
  const las3::Document doc = las3_test::TwoDataSets();
  // A null is an empty field, in the middle of an array (1500.5,4,,6) as at the end of a line,
  // where it leaves a trailing comma. Quotes inside a text are doubled.
  EXPECT_EQ(Capture([&](std::FILE* out) { lasload::WriteCsv(out, doc.datasets[0]); }),
            "DEPT,NMR[1],NMR[2],NMR[3],CDES\n"
            "1500,1,2.5,3,\"SAND, FINE\"\n"
            "1500.5,4,,6,\n"
            "1501,7,8,9,\"SHALE \"\"GREY\"\"\"\n");
  EXPECT_EQ(Capture([&](std::FILE* out) { lasload::WriteCsv(out, doc.datasets[1]); }),
            "CDEP,CDAT,LITH\n1500.25,13/12/1986,SS\n1500.75,14/12/1986,LS\n");
}

}  // namespace

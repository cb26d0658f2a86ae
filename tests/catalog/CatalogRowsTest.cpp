// The catalog's rows without the command: the JSON line's exact bytes, and the option words
// every host hands in.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalog/CanonicalUnits.h"
#include "catalog/CatalogDb.h"
#include "catalog/CatalogEncoding.h"
#include "catalog/CatalogFigures.h"
#include "catalog/CatalogRecords.h"
#include "catalog/CatalogRows.h"
#include "catalog/WellLocation.h"
#include "tests/las3/Las3TestDocument.h"
#include "tests/support/TempFile.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload_catalog {
namespace {

// One line, ", " between items and ": " after keys, every kind of value, an unread file's well as
// null and empty lists as [].
TEST(CatalogRows, JsonLineBytes) {
  FileRows rows;
  rows.file = {std::string("/a/\"q\"\xc3\xa9.las"),
               std::int64_t{12},
               std::monostate{},
               std::string("las"),
               std::string("design"),
               std::string("no"),
               std::int64_t{0},
               std::int64_t{0},
               std::string("file-error"),
               std::int64_t{1},
               std::string("line\tone"),
               std::monostate{},
               std::monostate{}};
  const std::string file =
      "{\"file\": {\"path\": \"/a/\\\"q\\\"\xc3\xa9.las\", \"size\": 12, \"mtime_ns\": null, "
      "\"format\": \"las\", \"profile\": \"design\", \"answer\": \"no\", \"data\": 0, "
      "\"checked\": 0, \"status\": \"file-error\", \"messages\": 1, \"first_message\": "
      "\"line\\tone\", \"errors\": null, \"warnings\": null}";
  EXPECT_EQ(JsonLine(rows), file +
                                ", \"well\": null, \"items\": [], \"curves\": [], "
                                "\"findings\": []}\n");

  rows.well = Row(WellColumns().size());
  // The identity columns after fields_found, null here.
  std::string identity;
  for (std::size_t c = 17; c < WellColumns().size(); ++c)
    identity += std::string(", \"") + WellColumns()[c] + "\": null";
  rows.well[12] = 0.5;
  rows.well[13] = -999.25;
  rows.items = {{std::int64_t{1}, std::string("V"), std::string("VERS"), std::string(""),
                 std::string("2.0"), std::monostate{}},
                {std::int64_t{2}, std::string("W"), std::string("WELL"), std::string(""),
                 std::string("X"), std::string("")}};
  EXPECT_EQ(JsonLine(rows),
            file +
                ", \"well\": {\"well\": null, \"company\": null, \"field\": null, "
                "\"location\": null, \"province\": null, \"county\": null, \"country\": null, "
                "\"uwi\": null, \"service_company\": null, \"log_date\": null, \"strt\": null, "
                "\"stop\": null, \"step\": 0.5, \"null_value\": -999.25, \"depth_unit\": null, "
                "\"samples\": null, \"fields_found\": null" +
                identity +
                "}, \"items\": [{\"seq\": 1, "
                "\"section\": \"V\", \"mnemonic\": \"VERS\", \"unit\": \"\", \"value\": "
                "\"2.0\", \"description\": null}, {\"seq\": 2, \"section\": \"W\", "
                "\"mnemonic\": \"WELL\", \"unit\": \"\", \"value\": \"X\", \"description\": "
                "\"\"}], \"curves\": [], \"findings\": []}\n");
}

// A word no host takes is refused, with the words that are taken, before any file is read.
TEST(CatalogRows, OptionWords) {
  struct Case {
    const char* profile;
    const char* answer;
    const char* format;
    const char* error;
  };
  const Case cases[] = {
      {"design", "no", "auto", ""},
      {"lenient", "yes", "binary", ""},
      {"standard", "no", "LAS", "unknown format \"LAS\" (las, las3, binary or auto)"},
      {"design", "ask", "las", "unknown answer \"ask\" (yes or no)"},
      {"", "no", "auto", "unknown profile \"\" (design, standard or lenient)"},
  };
  TempFile las("~VERSION\nVERS. 2.0 :\n~WELL\nWELL. X :\n~A\n");
  for (const Case& c : cases) {
    const CatalogOptions options{c.profile, c.answer, c.format, false, false};
    EXPECT_EQ(OptionsError(options), c.error);
    if (*c.error == '\0') {
      EXPECT_EQ(std::get<std::string>(BuildRows(las.Path(), options).file[kProfile]), c.profile);
      continue;
    }
    try {
      BuildRows(las.Path(), options);
      ADD_FAILURE() << c.error << ": not refused";
    } catch (const std::invalid_argument& refused) {
      EXPECT_STREQ(refused.what(), c.error);
    }
  }
}

// A curve's kind in every row; with data, a text curve's samples with text are its values, its
// distinct texts counted, and no range.
TEST(CatalogRows, CurveKindsAndATextCurvesFigures) {
  HuxDekWell well;
  well.SetNull(-999.25f);
  const auto add = [&well](int index, const char* mnem, std::vector<float> values) {
    auto curve = std::make_unique<HuxDekCurve>(well, static_cast<int>(values.size()), index, mnem,
                                               "", "", "");
    std::copy(values.begin(), values.end(), curve->GetDataPointer());
    HuxDekCurve* raw = curve.get();
    well.AddCurve(std::move(curve));
    return raw;
  };
  add(1, "DEPT", {10, 11, 12, 13});
  add(2, "GR", {50, -999.25f, 70, 80});
  auto zones = std::make_unique<CurveText>();
  for (const char* zone : {"", "SAND", "SH,\"A\"", "SAND"}) zones->Append(zone);
  zones->SetNone(0);
  add(3, "ZONE", std::vector<float>(4, -999.25f))->SetText(std::move(zones));
  add(4, "TIME", std::vector<float>(4, -999.25f))
      ->SetText(std::make_unique<CurveText>(CurveKind::DateTime));

  const std::vector<Row> plain = CurveRows(well, false);
  ASSERT_EQ(plain.size(), 4u);
  const std::size_t kind = 11, distinct = 12;
  EXPECT_EQ(plain[0][kind], Value{std::string("number")});
  EXPECT_EQ(plain[2][kind], Value{std::string("text")});
  EXPECT_EQ(plain[3][kind], Value{std::string("datetime")});
  EXPECT_EQ(plain[2][6], Value{});  // no figures without data

  const std::vector<Row> rows = CurveRows(well, true);
  EXPECT_EQ(rows[1][7], Value{50.0});
  EXPECT_EQ(rows[1][distinct], Value{});
  const Row& zone = rows[2];
  EXPECT_EQ(zone[6], Value{std::int64_t{1}});  // nulls: the sample without text
  EXPECT_EQ(zone[7], Value{});                 // no minimum
  EXPECT_EQ(zone[9], Value{11.0});             // first and last depth with text
  EXPECT_EQ(zone[10], Value{13.0});
  EXPECT_EQ(zone[distinct], Value{std::int64_t{2}});
  EXPECT_EQ(rows[3][6], Value{std::int64_t{4}});
  EXPECT_EQ(rows[3][9], Value{});
}

// A LAS 3.0 file's data sets: a datasets row each, and every column of each (an array's elements
// each) a curves row numbered over the file, with its data set's name and, with data, its figures
// over the data set's own index; written to a database and read back.
TEST(CatalogRows, DataSetsAndTheirColumnsAsCurves) {
  const las3::Document doc = las3_test::TwoDataSets();
  const std::vector<Row> sets = DataSetRows(doc);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0], (Row{std::string("Log"), std::int64_t{3}, std::int64_t{5}, std::int64_t{20}}));
  EXPECT_EQ(sets[1],
            (Row{std::string("Core"), std::int64_t{2}, std::int64_t{3}, std::int64_t{30}}));

  const std::vector<Row> curves = DataSetCurveRows(doc, true);
  ASSERT_EQ(curves.size(), 8u);
  std::vector<std::string> names;
  for (const Row& row : curves) names.push_back(std::get<std::string>(row[1]));
  EXPECT_EQ(names, (std::vector<std::string>{"DEPT", "NMR[1]", "NMR[2]", "NMR[3]", "CDES", "CDEP",
                                             "CDAT", "LITH"}));
  const Row& nmr2 = curves[2];
  EXPECT_EQ(nmr2[0], Value{std::int64_t{3}});
  EXPECT_EQ(nmr2[6], Value{std::int64_t{1}});  // the null of its second row
  EXPECT_EQ(nmr2[7], Value{2.5});
  EXPECT_EQ(nmr2[8], Value{8.0});
  EXPECT_EQ(nmr2[9], Value{1500.0});
  EXPECT_EQ(nmr2[10], Value{1501.0});
  EXPECT_EQ(nmr2[13], Value{std::string("Log")});
  const Row& cdes = curves[4];
  EXPECT_EQ(cdes[11], Value{std::string("text")});
  EXPECT_EQ(cdes[12], Value{std::int64_t{2}});
  EXPECT_EQ(cdes[10], Value{1501.0});
  const Row& date = curves[6];
  EXPECT_EQ(date[11], Value{std::string("datetime")});
  EXPECT_EQ(date[9], Value{1500.25});
  EXPECT_EQ(date[13], Value{std::string("Core")});
  EXPECT_EQ(DataSetCurveRows(doc, false)[2][6], Value{});

  FileRows rows;
  rows.file = Row(FileColumns().size());
  rows.file[kPath] = std::string("/w3.las");
  rows.file[kStatus] = std::string("loaded");
  rows.well = Row(WellColumns().size());
  // The identity columns after fields_found, null here.
  std::string identity;
  for (std::size_t c = 17; c < WellColumns().size(); ++c)
    identity += std::string(", \"") + WellColumns()[c] + "\": null";
  rows.curves = curves;
  rows.datasets = sets;
  const std::string line = JsonLine(rows);
  EXPECT_NE(line.find("\"datasets\": [{\"name\": \"Log\", \"rows\": 3, \"columns\": 5, "
                      "\"line\": 20}, "),
            std::string::npos)
      << line;
  EXPECT_NE(line.find("\"distinct_values\": null, \"dataset\": \"Log\", \"family\""),
            std::string::npos);

  TempFile db("");
  {
    CatalogDb catalog;
    std::string error;
    ASSERT_TRUE(catalog.Open(db.Path(), error)) << error;
    bool loaded = false;
    ASSERT_TRUE(catalog.Write(Encode(rows), loaded, error)) << error;
    ASSERT_TRUE(catalog.Commit(error)) << error;
  }
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open(db.Path().c_str(), &handle), SQLITE_OK);
  std::string found;
  sqlite3_exec(
      handle,
      "SELECT d.name || ':' || d.rows || ':' || d.columns || ':' || count(c.idx) FROM datasets d "
      "JOIN curves c ON c.file_id = d.file_id AND c.dataset = d.name GROUP BY d.line ORDER BY "
      "d.line",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += std::string(values[0]) + ";";
        return 0;
      },
      &found, nullptr);
  sqlite3_close(handle);
  EXPECT_EQ(found, "Log:3:5:5;Core:2:3:3;");
}

// The figures against numpy's (nanmean, nanstd with ddof 0, nanpercentile "linear"), worked out
// by numpy for each row.
TEST(CatalogFigures, AsNumpyGivesThem) {
  struct Case {
    std::vector<double> values;
    double mean, std, p10, p50, p90;
  };
  const Case cases[] = {
      {{7}, 7, 0, 7, 7, 7},
      {{1, 2}, 1.5, 0.5, 1.1, 1.5, 1.9},
      {{5, 1, 9, 3, 7, 2, 8, 4, 6, 10}, 5.5, 2.8722813232690143, 1.9, 5.5, 9.1},
      // Ties and a negative: the order statistics around h, not the distinct values.
      {{3, 3, 3, -1, 3}, 2.2, 1.6, 0.6, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values.size());
    FigureBuilder<double> builder;
    for (const double v : c.values) builder.Add(v);
    const Figures f = builder.Finish();
    EXPECT_EQ(f.count, static_cast<std::int64_t>(c.values.size()));
    EXPECT_DOUBLE_EQ(f.mean, c.mean);
    EXPECT_NEAR(f.std, c.std, 1e-12);
    EXPECT_DOUBLE_EQ(f.p10, c.p10);
    EXPECT_DOUBLE_EQ(f.p50, c.p50);
    EXPECT_DOUBLE_EQ(f.p90, c.p90);
  }
  EXPECT_EQ(FigureBuilder<double>().Finish().count, 0);
}

// Latitudes and longitudes as files write them; none where the text could be read two ways.
TEST(WellLocation, DegreesOf) {
  struct Case {
    const char* text;
    bool latitude;
    std::optional<double> degrees;
  };
  const Case cases[] = {
      {"39.6137073", true, 39.6137073},
      {"-95.980802", false, -95.980802},
      {"37.5 N", true, 37.5},
      {"37\xb0 42' 55\" N", true, 37 + 42 / 60.0 + 55 / 3600.0},  // Latin-1 degree
      {"101\xc2\xb0 55' 10.591\" W", false, -(101 + 55 / 60.0 + 10.591 / 3600.0)},  // UTF-8
      {"45\xe2\x88\x9e 39' 26.518\" N", true, 45 + 39 / 60.0 + 26.518 / 3600.0},  // a misread mark
      {"S 33 52 10", true, -(33 + 52 / 60.0 + 10 / 3600.0)},
      {"97 DEG 7 MIN 24 SEC W", false, -(97 + 7 / 60.0 + 24 / 3600.0)},
      {"32D 15M 30S", true, 32 + 15 / 60.0 + 30 / 3600.0},  // S the seconds' mark, not south
      {"32 15 30 S", true, -(32 + 15 / 60.0 + 30 / 3600.0)},
      {"", true, std::nullopt},
      {"LATITUDE", true, std::nullopt},
      {"32.15.30", true, std::nullopt},  // which dot is which
      {"32.5 15", true, std::nullopt},   // a fraction before the minutes
      {"32 75 0", true, std::nullopt},   // minutes past 59
      {"95.5 W", true, std::nullopt},    // a longitude's hemisphere on a latitude
      {"-32 N", true, std::nullopt},     // two signs
      {"91", true, std::nullopt},        // out of range
      {"1 2 3 4", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> got = DegreesOf(c.text, c.latitude);
    ASSERT_EQ(got.has_value(), c.degrees.has_value());
    if (got) {
      EXPECT_NEAR(*got, *c.degrees, 1e-12);
    }
  }
}

TEST(WellLocation, LineOf) {
  EXPECT_EQ(LineOf("A new section starts at line 239; the data section ends there"), 239);
  EXPECT_EQ(LineOf("1 data lines held fewer values"), std::nullopt);
  EXPECT_EQ(LineOf("an outline 3"), std::nullopt);
}

TEST(CanonicalUnits, Spellings) {
  const std::pair<const char*, const char*> cases[] = {
      {"GAPI", "gAPI"},   {"API", "gAPI"},       {"OHMM", "ohm.m"}, {"ohm.m", "ohm.m"},
      {"G/CC", "g/cm3"},  {"g/cm3", "g/cm3"},    {"K/M3", "kg/m3"}, {"US/F", "us/ft"},
      {"us/ft", "us/ft"}, {"\xb5s/ft", "us/ft"}, {"V/V", "m3/m3"},  {"PU", "%"},
      {"FEET", "ft"},     {"METRES", "m"},       {"BOGUS", ""},     {"", ""}};
  for (const auto& [unit, canonical] : cases) EXPECT_EQ(CanonicalUnit(unit), canonical) << unit;
  EXPECT_EQ(CanonicalDepthUnit("F"), "ft");
  EXPECT_EQ(CanonicalDepthUnit("METER"), "m");
  EXPECT_EQ(CanonicalDepthUnit("GAPI"), "");
}

// The header-only rows and the rows with data say the same of the header: the universal-newline
// file whose STRT line swallows STOP, STEP and NULL gives no range either way; a curve's family
// and canonical unit are the header's too, the statistics the data's.
TEST(CatalogRows, HeaderOnlyAndDataAgreeOnTheHeader) {
  const TempFile file(
      "~VERSION INFORMATION\r\n VERS. 2.0 :\r\n WRAP. NO :\r\n~WELL INFORMATION\r\n"
      "STRT .M 1670.0000 :START DEPTH\r STOP .M 1660.0000 :STOP DEPTH\r STEP .M -0.1250 :STEP\r\n"
      "LATI .DEG 37 42' 55\" N :\r\nLONG . -99.5 :\r\n~CURVE INFORMATION\r\n DEPT .M :\r\n"
      " RHOB .G/CC :\r\n~A\r\n1670 2.5\r\n1669.875 2.25\r\n1669.75 -999.25\r\n");
  CatalogOptions options;
  const FileRows header = BuildRows(file.Path(), options);
  options.data = true;
  const FileRows data = BuildRows(file.Path(), options);
  const auto column = [](const std::vector<const char*>& columns, const char* name) {
    return static_cast<std::size_t>(
        std::find_if(columns.begin(), columns.end(),
                     [&](const char* c) { return std::string(c) == name; }) -
        columns.begin());
  };
  for (const char* name : {"strt", "stop", "step", "latitude", "longitude", "depth_unit_normal"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(header.well.at(column(WellColumns(), name)),
              data.well.at(column(WellColumns(), name)));
  }
  EXPECT_EQ(header.well.at(column(WellColumns(), "strt")), Value{});
  EXPECT_NEAR(std::get<double>(data.well.at(column(WellColumns(), "latitude"))),
              37 + 42 / 60.0 + 55 / 3600.0, 1e-12);
  EXPECT_EQ(data.well.at(column(WellColumns(), "depth_unit_normal")), Value{std::string("m")});
  ASSERT_EQ(data.curves.size(), 2u);
  const Row& rhob = data.curves[1];
  EXPECT_EQ(header.curves[1][kFamily], Value{std::string("bulk density")});
  EXPECT_EQ(rhob[kFamily], header.curves[1][kFamily]);
  EXPECT_EQ(rhob[kCanonicalUnit], Value{std::string("g/cm3")});
  EXPECT_EQ(header.curves[1][kNonNull], Value{});  // no figures without the data
  EXPECT_EQ(rhob[kSamplesRead], Value{std::int64_t{3}});
  EXPECT_EQ(rhob[kNonNull], Value{std::int64_t{2}});
  EXPECT_EQ(rhob[kMean], Value{2.375});
  EXPECT_EQ(rhob[kP50], Value{2.375});
  // Its record: the fields a platform indexes, the depths those of the values read.
  const std::string record = RecordLine(data);
  for (const char* field : {"\"TopMeasuredDepth\": 1669.75", "\"BottomMeasuredDepth\": 1670",
                            "\"SamplingInterval\": null", "\"NullValue\": null",
                            "\"Mnemonic\": \"RHOB\", \"CurveUnit\": \"G/CC\", \"CanonicalUnit\": "
                            "\"g/cm3\", \"LogCurveFamily\": \"bulk density\"",
                            "\"NumberOfColumns\": 1"})
    EXPECT_NE(record.find(field), std::string::npos) << field << "\n" << record;
  EXPECT_EQ(record.back(), '\n');
}

}  // namespace
}  // namespace lasload_catalog

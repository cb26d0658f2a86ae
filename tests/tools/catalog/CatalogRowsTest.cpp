// The catalog's rows without the command: the JSON line's exact bytes, and the option words
// every host hands in.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalog/CatalogDb.h"
#include "catalog/CatalogEncoding.h"
#include "catalog/CatalogRows.h"
#include "tests/las3/Las3TestDocument.h"
#include "tests/support/TempFile.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload_catalog {
namespace {

// One line, ", " between items and ": " after keys, every kind of value, an unread file's well as
// null and empty lists as [].
TEST(CatalogRows, JsonLineBytes) {
  FileRows rows;
  // Values are matched to column names by position alone, path first and warnings last, so their
  // order must follow the file columns. The explicit types choose the variant's alternative: an
  // int64 prints as 12, a string is quoted, and monostate becomes null.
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
  // The quotes and the tab come out escaped, while the two UTF-8 bytes c3 a9 pass through
  // unchanged. The object around "file" stays open so that both expectations below can append
  // their own tail.
  const std::string file =
      "{\"file\": {\"path\": \"/a/\\\"q\\\"\xc3\xa9.las\", \"size\": 12, \"mtime_ns\": null, "
      "\"format\": \"las\", \"profile\": \"design\", \"answer\": \"no\", \"data\": 0, "
      "\"checked\": 0, \"status\": \"file-error\", \"messages\": 1, \"first_message\": "
      "\"line\\tone\", \"errors\": null, \"warnings\": null}";
  // A well never filled in prints as null rather than as an object of nulls. Empty datasets leave
  // no key at all, unlike items, curves and findings, which print as [].
  EXPECT_EQ(JsonLine(rows), file +
                                ", \"well\": null, \"items\": [], \"curves\": [], "
                                "\"findings\": []}\n");

  // Giving the row its columns is enough to turn "well" from null into an object, with each value
  // still null.
  rows.well = Row(WellColumns().size());
  // The identity columns after fields_found, null here.
  std::string identity;
  // Indexes 0 to 16 are the seventeen names spelled out below, well to fields_found. Names from 17
  // on come from WellColumns, so a column appended there needs no edit here, but one inserted
  // earlier shifts this start and the 12 and 13 below.
  for (std::size_t c = 17; c < WellColumns().size(); ++c)
    identity += std::string(", \"") + WellColumns()[c] + "\": null";
  rows.well[12] = 0.5;
  rows.well[13] = -999.25;
  // The two descriptions differ on purpose: monostate must print as null and an empty string as
  // "", so a missing text and an empty one stay distinct.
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
    // Empty when the words are accepted; otherwise the exact message expected from both
    // OptionsError and BuildRows.
    const char* error;
  };
  // Each refused case has a single bad word, so the expected message doesn't depend on which
  // option is checked first. "LAS" shows that case matters, and the empty profile that a blank
  // word isn't replaced by a default.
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
      // An accepted profile word is recorded in the file row just as it was given.
      EXPECT_EQ(std::get<std::string>(BuildRows(las.Path(), options).file[kProfile]), c.profile);
      continue;
    }
    try {
      BuildRows(las.Path(), options);
      // Reached only when BuildRows returns normally. An exception of another type isn't caught
      // here and fails the test through the framework.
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
  // Builds a curve with as many samples as values, so the copy fits, then hands ownership to the
  // well. The returned pointer doesn't own the curve; it lets the caller attach text after the
  // move.
  const auto add = [&well](int index, const char* mnem, std::vector<float> values) {
    auto curve = std::make_unique<HuxDekCurve>(well, static_cast<int>(values.size()), index, mnem,
                                               "", "", "");
    std::copy(values.begin(), values.end(), curve->GetDataPointer());
    HuxDekCurve* raw = curve.get();
    well.AddCurve(std::move(curve));
    return raw;
  };
  add(1, "DEPT", {10, 11, 12, 13});
  // The second sample equals the well's null value, so the minimum expected below is 50, not
  // -999.25.
  add(2, "GR", {50, -999.25f, 70, 80});
  auto zones = std::make_unique<CurveText>();
  for (const char* zone : {"", "SAND", "SH,\"A\"", "SAND"}) zones->Append(zone);
  // Sample 0, at depth 10, is marked as having no text. That leaves three samples with text and
  // two distinct texts, as SAND occurs twice.
  zones->SetNone(0);
  // The numeric samples are all null, so the figures expected for this curve can only come from
  // its text.
  add(3, "ZONE", std::vector<float>(4, -999.25f))->SetText(std::move(zones));
  // No text is appended, so all four samples count as null and there is no first depth.
  add(4, "TIME", std::vector<float>(4, -999.25f))
      ->SetText(std::make_unique<CurveText>(CurveKind::DateTime));

  const std::vector<Row> plain = CurveRows(well, false);
  ASSERT_EQ(plain.size(), 4u);
  // Positions in a curves row; the bare numbers below are 6 for nulls, 7 for the minimum, and 9
  // and 10 for the first and last depth.
  const std::size_t kind = 11, distinct = 12;
  EXPECT_EQ(plain[0][kind], Value{std::string("number")});
  EXPECT_EQ(plain[2][kind], Value{std::string("text")});
  EXPECT_EQ(plain[3][kind], Value{std::string("datetime")});
  EXPECT_EQ(plain[2][6], Value{});  // no figures without data

  const std::vector<Row> rows = CurveRows(well, true);
  EXPECT_EQ(rows[1][7], Value{50.0});
  // A number curve has no count of distinct values, even with data.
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
  // Five columns of Log and three of Core; the array NMR takes three of Log's five.
  ASSERT_EQ(curves.size(), 8u);
  std::vector<std::string> names;
  for (const Row& row : curves) names.push_back(std::get<std::string>(row[1]));
  EXPECT_EQ(names, (std::vector<std::string>{"DEPT", "NMR[1]", "NMR[2]", "NMR[3]", "CDES", "CDEP",
                                             "CDAT", "LITH"}));
  const Row& nmr2 = curves[2];
  // Numbering starts at 1, so the row at position 2 is number 3.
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
  // This depth comes from Core's own index; Log's NMR[2] above starts at 1500.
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
  // Checks the key order too: dataset stands right after distinct_values and right before family.
  EXPECT_NE(line.find("\"distinct_values\": null, \"dataset\": \"Log\", \"family\""),
            std::string::npos);

  TempFile db("");
  {
    // The block destroys the catalog before the file is opened again, so the query below reads
    // what was committed to the file.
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
  // The join ties curves to a data set by file and by name, so the last number counts only the
  // curves stored under that name. Log gives 3 rows, 5 columns and 5 curves. Grouping and sorting
  // by line keeps Log, at 20, ahead of Core, at 30.
  sqlite3_exec(
      handle,
      "SELECT d.name || ':' || d.rows || ':' || d.columns || ':' || count(c.idx) FROM datasets d "
      "JOIN curves c ON c.file_id = d.file_id AND c.dataset = d.name GROUP BY d.line ORDER BY "
      "d.line",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += std::string(values[0]) + ";";
        // Zero tells SQLite to go on to the next row; another value would abort the query after
        // the first.
        return 0;
      },
      &found, nullptr);
  sqlite3_close(handle);
  EXPECT_EQ(found, "Log:3:5:5;Core:2:3:3;");
}

}  // namespace
}  // namespace lasload_catalog

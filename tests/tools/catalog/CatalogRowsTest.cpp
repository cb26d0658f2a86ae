// The catalog's rows without the command: the JSON line's exact bytes, and the option words
// every host hands in.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalog/CatalogEncoding.h"
#include "catalog/CatalogRows.h"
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
                "\"samples\": null, \"fields_found\": null}, \"items\": [{\"seq\": 1, "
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

}  // namespace
}  // namespace lasload_catalog

// The well a LAS 3.0 document gives, from documents built by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/Las3Well.h"
#include "tests/reader/PimFixtures.h"

namespace {

// Stands for a null in a document's numbers and for a date without seconds. NaN never equals
// itself, so results are tested with isnan or by the null value that replaces it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr float X = kDekNullValue;

// The line matters only where the order of header items is checked; other tests leave it at 0.
las3::Item MakeItem(const std::string& mnemonic, const std::string& unit, const std::string& value,
                    const std::string& description = "", int line = 0) {
  las3::Item item;
  item.mnemonic = mnemonic;
  item.unit = unit;
  item.value = value;
  item.description = description;
  item.line = line;
  return item;
}

las3::Column Numbers(const std::string& mnemonic, const std::string& unit,
                     std::vector<double> values) {
  las3::Column column;
  column.mnemonic = mnemonic;
  column.unit = unit;
  // The definition carries the mnemonic, unit and description again, since a column can have
  // several, one for each element. A test with such a column replaces this list.
  column.definitions = {MakeItem(mnemonic, unit, "", mnemonic + " curve")};
  column.description = mnemonic + " curve";
  column.numbers = std::move(values);
  return column;
}

// A text or date-time column; an empty text is a sample without text.
las3::Column Texts(const std::string& mnemonic, CurveKind kind, const std::string& format,
                   const std::vector<std::string>& texts, std::vector<double> seconds = {}) {
  las3::Column column;
  column.mnemonic = mnemonic;
  column.kind = kind;
  column.format = format;
  las3::Item definition = MakeItem(mnemonic, "", "", mnemonic + " curve");
  definition.format = format;
  column.definitions = {definition};
  // The format is held by the column, its definition and the text, and all three get the same
  // value here, as they would from one definition line.
  column.text = CurveText(kind, format);
  for (const std::string& text : texts) {
    if (text.empty()) {
      column.text.AppendNone();
    } else {
      column.text.Append(text);
    }
  }
  // Seconds go with date-time columns only, one per text and in the same order, with NaN where the
  // text is no date. For plain text the argument is ignored.
  if (kind == CurveKind::DateTime) column.text.SetSeconds(std::move(seconds));
  return column;
}

las3::Document Doc(std::vector<las3::Item> well, std::vector<las3::DataSet> sets) {
  las3::Document doc;
  doc.vers = "3.0";
  doc.version = {MakeItem("VERS", "", "3.0", "", 2), MakeItem("WRAP", "", "NO", "", 3)};
  doc.well = std::move(well);
  doc.datasets = std::move(sets);
  return doc;
}

las3::DataSet Log(std::vector<las3::Column> columns, int rows,
                  std::vector<las3::Item> parameters = {}) {
  las3::DataSet set;
  set.name = "Log";
  set.columns = std::move(columns);
  // The row count is given by hand and must fit the columns: a plain column needs one value per
  // row, a column with dims 2 needs two.
  set.rows = rows;
  set.parameters = std::move(parameters);
  return set;
}

std::vector<std::string> Texts(const HuxDekCurve& curve) {
  std::vector<std::string> texts;
  const CurveText* text = curve.GetText();
  // A curve without text gives an empty list. A sample without text gives an empty string, so the
  // two can be told apart by length.
  for (int i = 0; text && i < text->GetNumSamples(); ++i)
    texts.push_back(text->At(i) ? *text->At(i) : "");
  return texts;
}

// Mnemonic, unit, value text and numeric-ness of each item, params then info.
std::vector<std::string> Items(const HuxDekWell& well) {
  std::vector<std::string> items;
  const auto add = [&items](const HuxDekParam& p) {
    CString value;
    p.GetValue(value);
    // The mark after the value is # for a number and $ for text, so an item kept as the wrong type
    // fails even when its value reads the same.
    items.push_back(std::string(p.GetMnem()) + "." + p.GetUnit() + " " + value.c_str() +
                    (p.IsNumeric() ? " #" : " $") + " :" + p.GetDesc());
  };
  for (int i = 0; i < well.GetNumParams(); ++i) add(*well.GetParamAt(i));
  for (int i = 0; i < well.GetNumInfo(); ++i) add(*well.GetInfoAt(i));
  return items;
}

TEST(Las3Well, EveryKindOfColumnBecomesCurvesOfTheWell) {
  // Two values per row, row after row: 1 2, 3 4, 5 null. Element 1 takes places 0, 2 and 4, giving
  // 1, 3, 5, and element 2 takes 2, 4 and the null.
  las3::Column nmr = Numbers("NMR", "MS", {1, 2, 3, 4, 5, kNaN});
  nmr.dims = 2;
  nmr.definitions = {MakeItem("NMR[1]", "MS", "", "Bin 1"), MakeItem("NMR[2]", "MS", "", "Bin 2")};
  las3::Document doc = Doc(
      {MakeItem("STRT", "M", "1000", "First", 5), MakeItem("STOP", "M", "1001", "Last", 6),
       MakeItem("STEP", "M", "0.5", "", 7), MakeItem("NULL", "", "-999", "", 8),
       MakeItem("WELL", "", "A 12-34", "Well", 9), MakeItem("ELEV", "M", "812", "", 10)},
      {Log({Numbers("DEPT", "M", {1000, 1000.5, 1001}), Numbers("GR", "GAPI", {10, kNaN, 30.25}),
            Texts("LITH", CurveKind::Text, "S", {"SAND", "", "SHALE"}),
            Texts("TIME", CurveKind::DateTime, "DD/MM/YYYY", {"01/01/2000", "x", ""},
                  {946684800, kNaN, kNaN}),
            nmr, Numbers("GR", "API", {1, 2, 3})},
           3, {MakeItem("BS", "MM", "200", "Bit", 12), MakeItem("MUD", "", "WATER", "", 13)})});
  HuxDekWell well;
  const lasload::ReaderState state = lasload::FillLas3Well(doc, {}, false, well);

  // The design reader's items: ~Well as text, NULL a number, the range last; parameters by value.
  EXPECT_EQ(Items(well),
            (std::vector<std::string>{"NULL. -999 # :", "STRT.M 1000 # :", "STOP.M 1001 # :",
                                      "STEP.M 0.5 # :", "BS.MM 200 # :Bit", "WELL. A 12-34 $ :Well",
                                      "ELEV.M 812 $ :", "MUD. WATER $ :"}));
  EXPECT_EQ(well.GetNull(), -999.0f);
  EXPECT_EQ(well.GetStart(), 1000.0f);
  EXPECT_EQ(well.GetStop(), 1001.0f);
  EXPECT_EQ(well.GetStep(), 0.5f);
  EXPECT_EQ(well.GetNumSamples(), 3);

  ASSERT_EQ(well.GetNumCurves(), 7);
  // Six columns become seven curves, because NMR gives one for each of its two elements. The
  // second GR gets a suffix, so that a lookup of GR still finds the first, with unit GAPI.
  const char* names[] = {"DEPT", "GR", "LITH", "TIME", "NMR[1]", "NMR[2]", "GR_1"};
  for (int c = 0; c < 7; ++c) {
    EXPECT_STREQ(well.GetCurveAt(c)->GetMnem(), names[c]);
    EXPECT_EQ(well.GetCurveAt(c)->GetIndex(), c + 1) << names[c];
    EXPECT_EQ(well.GetCurveAt(c)->GetNumSamples(), 3) << names[c];
  }
  EXPECT_EQ(well.GetDepthCurve(), well.GetCurveAt(0));
  EXPECT_STREQ(well.GetCurve("GR")->GetUnit(), "GAPI");
  EXPECT_STREQ(well.GetCurve("GR")->GetDesc(), "GR curve");
  EXPECT_STREQ(well.GetCurve("NMR[2]")->GetDesc(), "Bin 2");
  // A null number is the well's null value, not the file's NaN.
  EXPECT_EQ(ValuesOf(*well.GetCurve("GR")), (std::vector<float>{10, -999, 30.25f}));
  EXPECT_EQ(ValuesOf(*well.GetCurve("NMR[1]")), (std::vector<float>{1, 3, 5}));
  EXPECT_EQ(ValuesOf(*well.GetCurve("NMR[2]")), (std::vector<float>{2, 4, -999}));
  EXPECT_EQ(well.GetCurve("GR")->GetKind(), CurveKind::Number);

  const HuxDekCurve& lith = *well.GetCurve("LITH");
  EXPECT_EQ(lith.GetKind(), CurveKind::Text);
  EXPECT_EQ(lith.GetText()->GetFormat(), "S");
  EXPECT_EQ(Texts(lith), (std::vector<std::string>{"SAND", "", "SHALE"}));
  // A text curve's float samples are all the well's null, here the file's own -999, even where the
  // sample has a word.
  EXPECT_EQ(ValuesOf(lith), (std::vector<float>{-999, -999, -999}));
  const HuxDekCurve& time = *well.GetCurve("TIME");
  EXPECT_EQ(time.GetKind(), CurveKind::DateTime);
  EXPECT_EQ(Texts(time), (std::vector<std::string>{"01/01/2000", "x", ""}));
  // 01/01/2000 is 946684800 seconds after 1970-01-01. The text x stays readable as written but has
  // no time, so its seconds are NaN.
  EXPECT_EQ(time.GetText()->SecondsAt(0), 946684800);
  EXPECT_TRUE(std::isnan(time.GetText()->SecondsAt(1)));

  EXPECT_EQ(state.version, "3.0");
  EXPECT_FALSE(state.wrapped);
  EXPECT_FALSE(state.flipped);
  EXPECT_TRUE(state.headerLocated);
  EXPECT_EQ(state.depthUnit, "M");
  EXPECT_EQ(state.numSamples, 3);
  EXPECT_EQ(state.samplesStored, 3);
  EXPECT_EQ(state.step, 0.5);

  // In file order, the first log's parameters with the ~Version and ~Well items.
  const std::vector<lasload::HeaderItem> items = lasload::Las3HeaderItems(doc);
  // Each item is written as its section letter and mnemonic, so VERS in section V reads VVERS. The
  // order follows the items' lines, 2 to 13, and so NULL comes after STEP here although the well
  // lists it first.
  std::string order;
  for (const lasload::HeaderItem& item : items)
    order += std::string(1, item.section) + item.mnemonic + " ";
  EXPECT_EQ(order, "VVERS VWRAP WSTRT WSTOP WSTEP WNULL WWELL WELEV PBS PMUD ");
}

TEST(Las3Well, ADescendingIndexIsTurnedOverAsTheLasReaderDoes) {
  las3::Document doc =
      Doc({MakeItem("STRT", "FT", "1001"), MakeItem("STOP", "FT", "1000"),
           MakeItem("STEP", "FT", "-0.5")},
          {Log({Numbers("DEPT", "FT", {1001, 1000.5, 1000}), Numbers("GR", "", {1, 2, 3}),
                Texts("ZONE", CurveKind::Text, "S", {"A", "", "C"}),
                Texts("T", CurveKind::DateTime, "", {"a", "b", "c"}, {1, 2, 3})},
               3)});
  HuxDekWell well;
  const lasload::ReaderState state = lasload::FillLas3Well(doc, {}, false, well);
  EXPECT_TRUE(state.flipped);
  // The state keeps the start and step as the file gives them, 1001 and -0.5, while the well gets
  // the rising range 1000 to 1001 with step 0.5.
  EXPECT_EQ(state.start, 1001);
  EXPECT_EQ(state.step, -0.5);
  EXPECT_EQ(well.GetStart(), 1000.0f);
  EXPECT_EQ(well.GetStop(), 1001.0f);
  EXPECT_EQ(well.GetStep(), 0.5f);
  EXPECT_EQ(ValuesOf(*well.GetCurve("DEPT")), (std::vector<float>{1000, 1000.5, 1001}));
  EXPECT_EQ(ValuesOf(*well.GetCurve("GR")), (std::vector<float>{3, 2, 1}));
  EXPECT_EQ(Texts(*well.GetCurve("ZONE")), (std::vector<std::string>{"C", "", "A"}));
  // Words and seconds are separate lists, so both must be turned over; if only one were, each date
  // would belong to another row's time.
  EXPECT_EQ(well.GetCurve("T")->GetText()->GetSeconds(), (std::vector<double>{3, 2, 1}));
  const HuxDekParam* strt = well.GetParam("STRT");
  ASSERT_NE(strt, nullptr);
  // The STRT item is changed along with the well's range. Left at 1001, it would contradict the
  // first sample of the turned index.
  EXPECT_EQ(strt->GetValue(), 1000.0f);
  // An index without a last value: the header's STEP gives the direction.
  doc.datasets = {Log({Numbers("DEPT", "FT", {1001, kNaN}), Numbers("GR", "", {1, 2})}, 2)};
  // A second well, so that nothing from the first load can satisfy the checks.
  HuxDekWell unended;
  EXPECT_TRUE(lasload::FillLas3Well(doc, {}, false, unended).flipped);
  EXPECT_EQ(ValuesOf(*unended.GetCurve("GR")), (std::vector<float>{2, 1}));
  // The index holds only 1001 and a null, so 1000 can come only from the header's STOP, which
  // becomes the start once the range is turned.
  EXPECT_EQ(unended.GetStart(), 1000.0f);
}

TEST(Las3Well, WithoutALogTheWellHasItsItemsAndNoCurves) {
  las3::DataSet core;
  core.name = "Core";
  // A core data set has columns and rows like a log, but it must not fill the well when there is
  // no log to take.
  core.columns = {Numbers("CORE_TOP", "M", {1, 2})};
  core.rows = 2;
  // No STEP: an irregular index, step 0; a NULL that is not a number is text.
  las3::Document doc = Doc({MakeItem("STRT", "M", "10"), MakeItem("STOP", "M", "20"),
                            MakeItem("NULL", "", "none"), MakeItem("WELL", "", "W")},
                           {core});
  HuxDekWell well;
  const lasload::ReaderState state = lasload::FillLas3Well(doc, {}, false, well);
  EXPECT_EQ(well.GetNumCurves(), 0);
  EXPECT_EQ(well.GetNumSamples(), 0);
  EXPECT_EQ(state.numSamples, 0);
  // A NULL of none can't be used as a number, so the well stays at the default null value; the
  // item itself is still kept, as text.
  EXPECT_EQ(well.GetNull(), X);
  // The document has no STEP, yet the well gets one with value 0 and the unit of the range.
  EXPECT_EQ(Items(well), (std::vector<std::string>{"STRT.M 10 # :", "STOP.M 20 # :", "STEP.M 0 # :",
                                                   "NULL. none $ :", "WELL. W $ :"}));
  EXPECT_EQ(well.GetStep(), 0.0f);
}

TEST(Las3Well, AHeaderOnlyDocumentKeepsTheCountItsRangeGives) {
  const std::vector<las3::Item> range = {MakeItem("STRT", "M", "100"), MakeItem("STOP", "M", "90"),
                                         MakeItem("STEP", "M", "-0.5")};
  // The columns are defined but hold no values, as when a load stops before the data.
  las3::Document doc = Doc(range, {Log({Numbers("DEPT", "M", {}), Numbers("GR", "", {})}, 0)});
  HuxDekWell well;
  const lasload::ReaderState state = lasload::FillLas3Well(doc, {}, true, well);
  // From 100 down to 90 by 0.5 is 20 steps, and with both ends counted 21 samples. This is what
  // the header promises; samplesStored and the well's own count stay 0, as no row was read.
  EXPECT_EQ(state.numSamples, 21);
  EXPECT_EQ(state.samplesStored, 0);
  EXPECT_EQ(well.GetNumCurves(), 2);
  EXPECT_EQ(well.GetNumSamples(), 0);
  // The range is put in rising order from the header alone, since no index values exist to show
  // the direction.
  EXPECT_EQ(well.GetStart(), 90.0f);
  EXPECT_EQ(well.GetStop(), 100.0f);
}

}  // namespace

/*
 * Checks how a DBLoadField copies one item of a well into a variable of the caller. A field is
 * bound to a double or a CString and to a section, is then given synonyms, defaults and variables
 * for description and unit, and fills them when Load runs. Load tries the names in order and
 * returns 1 on a hit; on a miss it returns 0 and writes at most a default to the target. Each test
 * builds its well with AddItems.
 */
#include <gtest/gtest.h>

#include "dbload/DBLoadField.h"
#include "wellmodel/HuxDekParam.h"
#include "wellmodel/HuxDekWell.h"

namespace {

// A loaded well as the header loader leaves it: numeric items from ~W and ~P, text items.
void AddItems(HuxDekWell& well, bool withStrt) {
  // Left out for a well that has START alone. 1000.5 and 3282.5 are exact in a float, so the tests
  // can compare them for equality; 0.1 is not, which the widening test relies on.
  if (withStrt) well.AddParameter(new HuxDekParam("STRT", "M", 1000.5f, "START DEPTH"));
  well.AddParameter(new HuxDekParam("START", "FT", 3282.5f, "START"));
  well.AddParameter(new HuxDekParam("BHT", "DEGC", 0.1f, "BOTTOM HOLE TEMPERATURE"));
  well.AddParameter(new HuxDekParam("WELL", "", "W-1", "WELL NAME"));
  well.AddParameter(new HuxDekParam("COMP", "", "NORTH OIL", "COMPANY"));
}

DBLoadField::Section AnySection(int value) { return static_cast<DBLoadField::Section>(value); }

}  // namespace

TEST(DBLoadField, TakesTheNameBeforeItsSynonymsAndReportsWhichWasFound) {
  HuxDekWell both;
  AddItems(both, true);
  HuxDekWell startOnly;
  AddItems(startOnly, false);

  double depth = 0;
  // Starting texts that no item has, so an output that Load did not write shows up.
  CString desc("unset"), unit("unset"), matched("unset");
  DBLoadField field(depth, DBLoadField::ParamSection, "STRT");
  field.AddSynonym("START");
  field.GetDesc(desc);
  field.GetUnit(unit);

  EXPECT_EQ(field.Load(both, &matched), 1);
  EXPECT_EQ(depth, 1000.5);
  EXPECT_STREQ(matched, "STRT");
  EXPECT_STREQ(desc, "START DEPTH");
  EXPECT_STREQ(unit, "M");

  EXPECT_EQ(field.Load(startOnly, &matched), 1);  // a second load writes everything again
  EXPECT_EQ(depth, 3282.5);
  EXPECT_STREQ(matched, "START");
  EXPECT_STREQ(desc, "START");
  EXPECT_STREQ(unit, "FT");

  // Synonyms are tried in the order added, after the constructor's name.
  DBLoadField reversed(depth, DBLoadField::ParamSection, "TOP");
  // TOP is not in the well, and START, added first, beats STRT although AddItems put STRT into the
  // well first: the field's order decides, not the well's.
  reversed.AddSynonym("START");
  reversed.AddSynonym("STRT");
  EXPECT_EQ(reversed.Load(both, &matched), 1);
  EXPECT_STREQ(matched, "START");
}

TEST(DBLoadField, NumberTargetGetsTheFloatWidenedAndTextTargetItsText) {
  HuxDekWell well;
  AddItems(well, true);

  double bht = 0;
  DBLoadField number(bht, DBLoadField::ParamSection, "BHT");
  EXPECT_EQ(number.Load(well, nullptr), 1);  // no matched name wanted: the target still fills
  // 0.1f widened is about 0.1000000015, so the target equals that and not the double 0.1. As text
  // the same item reads 0.1, without the extra digits.
  EXPECT_EQ(bht, static_cast<double>(0.1f));
  EXPECT_NE(bht, 0.1);

  CString text;
  DBLoadField numericAsText(text, DBLoadField::ParamSection, "BHT");
  EXPECT_EQ(numericAsText.Load(well, nullptr), 1);
  EXPECT_STREQ(text, "0.1");

  CString name, desc;
  DBLoadField info(name, DBLoadField::InfoSection, "WELL");
  info.GetDesc(desc);
  EXPECT_EQ(info.Load(well, nullptr), 1);
  EXPECT_STREQ(name, "W-1");
  EXPECT_STREQ(desc, "WELL NAME");
}

TEST(DBLoadField, EachSectionSeesOnlyItsOwnItemsAndOtherValuesSeeNone) {
  HuxDekWell well;
  AddItems(well, true);
  struct Row {
    const char* what;
    DBLoadField::Section section;
    const char* name;
    const char* want;  // the text target after Load; "default" on a miss
  };
  const Row rows[] = {
      {"numeric item, ParamSection", DBLoadField::ParamSection, "STRT", "1000.5"},
      {"numeric item, InfoSection", DBLoadField::InfoSection, "STRT", "default"},
      {"text item, InfoSection", DBLoadField::InfoSection, "COMP", "NORTH OIL"},
      {"text item, ParamSection", DBLoadField::ParamSection, "COMP", "default"},
      {"names compare exactly", DBLoadField::ParamSection, "strt", "default"},
      {"section 2", AnySection(2), "STRT", "default"},
      {"section -1", AnySection(-1), "COMP", "default"},
      {"section 1000", AnySection(1000), "STRT", "default"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    CString target;
    DBLoadField field(target, r.section, r.name);
    field.AddDefault("default");
    // The expected result is derived from want: "default" means a miss, so 0, and any other text a
    // hit, so 1.
    EXPECT_EQ(field.Load(well, nullptr), CString(r.want) == "default" ? 0 : 1);
    EXPECT_STREQ(target, r.want);
  }
}

TEST(DBLoadField, DefaultsOnAMiss) {
  HuxDekWell well;
  AddItems(well, true);

  struct Row {
    const char* what;
    bool textTarget;
    bool textDefault;
    bool numberDefault;
    const char* wantText;  // text target after the miss
    double wantNumber;     // number target after the miss
  };
  // The two rows that have only the other kind of default behave differently: a text target
  // becomes empty, while a number target keeps its -7. With both defaults, each target takes the
  // one of its own kind.
  const Row rows[] = {
      {"text target, text default", true, true, false, "PLACEHOLDER", 0},
      {"text target, number default only: the empty default text", true, false, true, "", 0},
      {"text target, both defaults", true, true, true, "PLACEHOLDER", 0},
      {"text target, no default: left alone", true, false, false, "before", 0},
      {"number target, number default", false, false, true, nullptr, 42.25},
      {"number target, text default only: left alone", false, true, false, nullptr, -7},
      {"number target, both defaults", false, true, true, nullptr, 42.25},
      {"number target, no default: left alone", false, false, false, nullptr, -7},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    CString text("before");
    double number = -7;
    CString desc("desc"), unit("unit"), matched("matched");
    DBLoadField field = r.textTarget ? DBLoadField(text, DBLoadField::ParamSection, "NONE")
                                     : DBLoadField(number, DBLoadField::ParamSection, "NONE");
    field.AddSynonym("ALSO_NONE");
    field.GetDesc(desc);
    field.GetUnit(unit);
    if (r.textDefault) field.AddDefault("PLACEHOLDER");
    if (r.numberDefault) field.AddDefault(42.25);

    // 0 even when a default was written: the result tells whether the item was found, not whether
    // the target changed.
    EXPECT_EQ(field.Load(well, &matched), 0);
    if (r.textTarget) {
      EXPECT_STREQ(text, r.wantText);
      EXPECT_EQ(number, -7);
    } else {
      EXPECT_EQ(number, r.wantNumber);
      EXPECT_STREQ(text, "before");
    }
    // A default fills the target alone. Description, unit and matched name keep what they had, so
    // after a miss they can still hold the values of an earlier load.
    EXPECT_STREQ(desc, "desc");
    EXPECT_STREQ(unit, "unit");
    EXPECT_STREQ(matched, "matched");
  }

  // A later default of the same kind replaces the earlier one.
  double number = 0;
  DBLoadField field(number, DBLoadField::ParamSection, "NONE");
  field.AddDefault(1.0);
  field.AddDefault(2.0);
  field.Load(well, nullptr);
  EXPECT_EQ(number, 2.0);
}

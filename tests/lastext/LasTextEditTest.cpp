// Edits of the header: each changes the lines it must, keeps the columns where the text fits,
// and leaves every other byte; a value the line could not hold is refused with nothing changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lastext/LasText.h"
#include "tests/lastext/LasTextFixtures.h"

namespace {

using lastext::Field;
using lastext::LasText;
using namespace lastext_test;

// The indexes of the lines that differ between two texts of the same line count.
std::vector<int> DifferingLines(const LasText& a, const LasText& b) {
  std::vector<int> out;
  const auto& x = a.GetLines();
  const auto& y = b.GetLines();
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
    if (x[i].text != y[i].text || x[i].end != y[i].end) out.push_back(static_cast<int>(i));
  return out;
}

TEST(LasTextEdit, OneFieldChangesExactlyItsLineKeepingColumns) {
  struct Row {
    const std::string* file;
    const char* section;
    const char* mnemonic;
    Field field;
    const char* value;
    int line;
    const char* expected;
  };
  const Row rows[] = {
      // ~V, ~W, ~C, ~P of a 2.0 file: right-aligned values keep their right edge, left-aligned
      // ones their left, a value too wide for its padding widens the field by what it lacks.
      {&kLas20, "V", "WRAP", Field::Value, "YES", 2,
       " WRAP.                 YES :   ONE LINE PER DEPTH STEP"},
      {&kLas20, "W", "STRT", Field::Value, "1199.5", 5,
       " STRT.M                 1199.5 :   START DEPTH"},
      {&kLas20, "W", "UWI", Field::Value, "100123405607W500", 9,
       " UWI .      100123405607W500   :   UNIQUE WELL ID"},
      {&kLas20, "W", "UWI", Field::Value, "100123405607W500EXTRA", 9,
       " UWI . 100123405607W500EXTRA   :   UNIQUE WELL ID"},
      {&kLas20, "W", "UWI", Field::Value, "100123405607W500EXTRA-WIDER", 9,
       " UWI . 100123405607W500EXTRA-WIDER   :   UNIQUE WELL ID"},
      {&kLas20, "W", "STRT", Field::Description, "TOP", 5,
       " STRT.M              1200.0000 :   TOP"},
      {&kLas20, "C", "GR", Field::Unit, "API", 12,
       " GR  .API                      :   2  GAMMA RAY"},
      {&kLas20, "C", "GR", Field::Mnemonic, "GRC", 12,
       " GRC .GAPI                     :   2  GAMMA RAY"},
      {&kLas20, "P", "BHT", Field::Value, "1135.50000", 14,
       " BHT .DEGC          1135.50000 :   BOTTOM HOLE TEMPERATURE"},
      // 1.2: the ~W text after the colon is the value, the text before it the description.
      {&kLas12, "W", "COMP", Field::Value, "NEW CO", 8, " COMP.             COMPANY:   NEW CO"},
      {&kLas12, "W", "COMP", Field::Description, "OPERATOR", 8,
       " COMP.            OPERATOR:   EXAMPLE PETROLEUM"},
      {&kLas12, "W", "STRT", Field::Value, "1199.5000", 4, " STRT.M        1199.5000:"},
      // 3.0: a parameter with a format and an association, each field alone; a time value.
      {&kLas30, "P", "BHT", Field::Value, "36.25", 11,
       "BHT .DEGC  36.25    : BOTTOM HOLE TEMP {F} | Run[1]"},
      {&kLas30, "Log_Parameter", "BHT", Field::Format, "F10.2", 11,
       "BHT .DEGC  35.5     : BOTTOM HOLE TEMP {F10.2} | Run[1]"},
      {&kLas30, "P", "BHT", Field::Association, "Run[2]", 11,
       "BHT .DEGC  35.5     : BOTTOM HOLE TEMP {F} | Run[2]"},
      // The format keeps its column too; bars and braces before the last are the description's.
      {&kLas30, "P", "BHT", Field::Description, "BHT", 11,
       "BHT .DEGC  35.5     : BHT              {F} | Run[1]"},
      {&kLas30, "P", "BHT", Field::Description, "A | B {C}", 11,
       "BHT .DEGC  35.5     : A | B {C}        {F} | Run[1]"},
      {&kLas30, "W", "TIME", Field::Value, "13:45:10", 9,
       "TIME.      13:45:10 : LOG TIME {hh:mm:ss}"},
      {&kLas30, "W", "STRT", Field::Format, "F", 5, "STRT.M     1500.0   : START {F}"},
      {&kLas30, "W", "STRT", Field::Association, "Run[1]", 5,
       "STRT.M     1500.0   : START | Run[1]"},
      {&kLas30, "C", "GR", Field::Format, "", 14, "GR  .GAPI           : GAMMA RAY"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.mnemonic) + " <- " + row.value);
    const LasText before = LasText::Parse(*row.file);
    LasText text = before;
    ASSERT_EQ(text.Set(row.section, row.mnemonic, row.field, row.value), "");
    EXPECT_EQ(DifferingLines(before, text), std::vector<int>{row.line});
    EXPECT_EQ(text.GetLines()[static_cast<std::size_t>(row.line)].text, row.expected);
    EXPECT_EQ(text.ChangedLineCount(), 1);
    // Read again from its bytes, the item gives the new value and the others as they were.
    const LasText again = LasText::Parse(text.Text());
    const lastext::TextItem* item =
        again.Find(row.section, row.field == Field::Mnemonic ? row.value : row.mnemonic);
    ASSERT_NE(item, nullptr);
    const lastext::TextItem* old = before.Find(row.section, row.mnemonic);
    for (Field f : {Field::Mnemonic, Field::Unit, Field::Value, Field::Description, Field::Format,
                    Field::Association})
      EXPECT_EQ(again.Get(*item, f), f == row.field ? row.value : before.Get(*old, f));
  }
}

TEST(LasTextEdit, WhatTheLineCouldNotHoldIsRefused) {
  struct Row {
    const std::string* file;
    const char* section;
    const char* mnemonic;
    Field field;
    const char* value;
  };
  const Row rows[] = {
      {&kLas20, "W", "UWI", Field::Value, "A:B"},  // the reader ends the value at its first colon
      {&kLas20, "W", "UWI", Field::Mnemonic, "U WI"},
      {&kLas20, "W", "UWI", Field::Mnemonic, "U.WI"},
      {&kLas20, "W", "UWI", Field::Mnemonic, "U:WI"},
      {&kLas20, "W", "UWI", Field::Mnemonic, ""},
      {&kLas20, "C", "GR", Field::Mnemonic, "DEPT"},  // taken
      {&kLas20, "C", "GR", Field::Unit, "G API"},
      {&kLas20, "W", "UWI", Field::Value, "A\nB"},
      {&kLas20, "W", "UWI", Field::Description, "A\r"},
      {&kLas20, "W", "NONE", Field::Value, "1"},
      {&kLas20, "X", "UWI", Field::Value, "1"},
      {&kLas20, "W", "UWI", Field::Format, "F"},          // no format before LAS 3.0
      {&kLas12, "W", "COMP", Field::Description, "A:B"},  // before the colon in 1.2
      // 3.0: a bar or braces where the item has none would be read as its association or format.
      {&kLas30, "W", "STRT", Field::Description, "A | B"},
      {&kLas30, "W", "STRT", Field::Description, "A {B}"},
      {&kLas30, "P", "BHT", Field::Unit, "DEG:C"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.mnemonic) + " <- " + row.value);
    LasText text = LasText::Parse(*row.file);
    EXPECT_NE(text.Set(row.section, row.mnemonic, row.field, row.value), "");
    EXPECT_FALSE(text.Changed());
    EXPECT_EQ(text.Text(), *row.file);
  }
}

TEST(LasTextEdit, AddPutsTheItemAfterTheSectionsLastInItsColumns) {
  LasText text = LasText::Parse(kLas20);
  ASSERT_EQ(text.Add("W", "API", "", "12345678", "API NUMBER"), "");
  EXPECT_EQ(text.ChangedLineCount(), 1);
  ASSERT_EQ(text.GetLines().size(), LasText::Parse(kLas20).GetLines().size() + 1);
  EXPECT_EQ(text.GetLines()[10].text, " API .              12345678   :   API NUMBER");
  EXPECT_EQ(text.GetLines()[11].text, "~CURVE INFORMATION");
  const LasText again = LasText::Parse(text.Text());
  const lastext::TextItem* item = again.Find("W", "API");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->line, 10);

  // A 3.0 item takes neither the format nor the association of the line it follows.
  LasText las3 = LasText::Parse(kLas30);
  ASSERT_EQ(las3.Add("P", "BS", "MM", "200", "BIT SIZE"), "");
  EXPECT_EQ(las3.GetLines()[12].text, "BS  .MM    200      : BIT SIZE");
  EXPECT_EQ(las3.GetLines()[12].end, "\r\n");

  // Refused: a name taken, a section that is not there, a unit with a blank.
  for (const char* why : {"taken", "section", "unit"}) {
    LasText t = LasText::Parse(kLas20);
    const std::string s = why == std::string("taken")     ? t.Add("W", "uwi", "", "1", "")
                          : why == std::string("section") ? t.Add("Q", "X", "", "1", "")
                                                          : t.Add("W", "X", "M M", "1", "");
    EXPECT_NE(s, "") << why;
    EXPECT_FALSE(t.Changed()) << why;
  }
}

TEST(LasTextEdit, DeleteTakesTheItemsLineOnly) {
  LasText text = LasText::Parse(kLas20);
  ASSERT_EQ(text.Delete("W", "UWI"), "");
  EXPECT_EQ(text.ChangedLineCount(), 1);
  std::string expected = kLas20;
  const std::string line = " UWI .      100123401234W500   :   UNIQUE WELL ID\n";
  expected.erase(expected.find(line), line.size());
  EXPECT_EQ(text.Text(), expected);
  EXPECT_NE(text.Delete("W", "UWI"), "");

  // The last line, without a line end, going: the one before it ends the file as it did.
  LasText last = LasText::Parse("~V\nVERS. 2.0 :\r\nWRAP. NO :");
  ASSERT_EQ(last.Delete("V", "WRAP"), "");
  EXPECT_EQ(last.Text(), "~V\nVERS. 2.0 :");
}

}  // namespace

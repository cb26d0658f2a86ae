// The item line and the value splitting of the LAS 3.0 reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "las3/Las3Lines.h"

namespace {

using las3::Item;
using las3::detail::ParseItem;
using las3::detail::SplitValues;

TEST(Las3Lines, ItemFieldsTable) {
  struct Case {
    const char* line;
    char delimiter;
    const char* mnemonic;
    const char* unit;
    const char* value;
    const char* description;
    const char* format;
    const char* association;
  } cases[] = {
      {" STRT .M     1670.0000   : First Index Value", ' ', "STRT", "M", "1670.0000",
       "First Index Value", "", ""},
      {"RUN_DEPTH.M      0, 1500  : Run 1 Depth Interval  {F}    | Run[1]", ',', "RUN_DEPTH", "M",
       "0, 1500", "Run 1 Depth Interval", "F", "Run[1]"},
      // A time in the value: its colons are no description's.
      {"TIME.  12:00:00 : Logging start", ' ', "TIME", "", "12:00:00", "Logging start", "", ""},
      {"TIME.  12:00:00", ' ', "TIME", "", "12:00:00", "", "", ""},
      // A colon in the format does not end the value.
      {"DT .  : Date  {MM/dd/yyyy HH:mm:ss}", ' ', "DT", "", "", "Date", "MM/dd/yyyy HH:mm:ss", ""},
      {"NMR[2] .ms   123 456 : NMR Echo Array {AF;5ms}", ' ', "NMR[2]", "ms", "123 456",
       "NMR Echo Array", "AF;5ms", ""},
      {" DPHI .V/V   Log Code : Density Porosity   | MDEN", ' ', "DPHI", "V/V", "Log Code",
       "Density Porosity", "", "MDEN"},
      // The unit starts at once after the period: a blank there means none.
      {"MD.  M     : Measured Depth {F}", ',', "MD", "", "M", "Measured Depth", "F", ""},
      {" DST.          :DST Number", ',', "DST", "", "", "DST Number", "", ""},
      {"DEPT : depth", ' ', "DEPT", "", "", "depth", "", ""},
      // The value runs to the last colon that is not a time's.
      {"NOTE.  a : b : the note", ' ', "NOTE", "", "a : b", "the note", "", ""},
      {"UWI .  100/12-34 : ID {S} | A,B", ',', "UWI", "", "100/12-34", "ID", "S", "A,B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Item item = ParseItem(c.line, c.delimiter, 7);
    EXPECT_EQ(item.mnemonic, c.mnemonic);
    EXPECT_EQ(item.unit, c.unit);
    EXPECT_EQ(item.value, c.value);
    EXPECT_EQ(item.description, c.description);
    EXPECT_EQ(item.format, c.format);
    EXPECT_EQ(item.association, c.association);
    EXPECT_EQ(item.line, 7);
  }
}

TEST(Las3Lines, ValuesSplitAtTheDelimiter) {
  struct Case {
    const char* text;
    char delimiter;
    std::vector<std::string> parts;
  } cases[] = {
      {"0, 1500", ',', {"0", "1500"}},
      {"1000.00,13.45,,", ',', {"1000.00", "13.45", "", ""}},
      {"\"Smith, J\",2", ',', {"Smith, J", "2"}},
      {"  500   1500 ", ' ', {"500", "1500"}},
      {"\"two words\" 3", ' ', {"two words", "3"}},
      {" 01/02/2020 10:00 \t 5 ", '\t', {"01/02/2020 10:00", "5"}},
      {"a\t\tb", '\t', {"a", "", "b"}},
      {"", ' ', {}},
      {"\"unclosed, x", ',', {"unclosed, x"}},
  };
  std::vector<std::string> parts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SplitValues(c.text, c.delimiter, parts);
    EXPECT_EQ(parts, c.parts);
  }
}

}  // namespace

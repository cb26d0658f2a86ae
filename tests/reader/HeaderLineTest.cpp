#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/CMemStream.h"
#include "reader/CDekLine.h"
#include "tests/reader/RecordingDekReader.h"

namespace {

using Reads = std::vector<std::pair<int, std::string>>;  // what each ReadLine call gives

struct ReadCase {
  const char* name;
  std::string text;
  Reads reads;
};

TEST(HeaderLine, ReadLineDeliversLinesAndPiecesOf255) {
  const std::string x255(255, 'x');
  const ReadCase cases[] = {
      {"empty line ends like the end", "A\n\nB\n", {{1, "A"}, {0, ""}}},
      {"crlf keeps the cr; a blank line is not empty",
       "A\r\n\r\nB\r\n",
       {{1, "A\r"}, {1, "\r"}, {1, "B\r"}, {0, ""}}},
      // At the end of the text the line is left as it was.
      {"last line without a line feed", "A\nlast", {{1, "A"}, {1, "last"}, {0, "last"}}},
      {"empty text", "", {{0, ""}, {0, ""}}},
      // The line feed after a full piece belongs to it: no empty line ends the walk.
      {"exactly 255 then a line feed", x255 + "\nB\n", {{1, x255}, {1, "B"}, {0, ""}}},
      {"exactly 255 at the end", x255, {{1, x255}, {0, x255}}},
      {"254", std::string(254, 'y') + "\nB", {{1, std::string(254, 'y')}, {1, "B"}}},
      {"256 in two pieces", x255 + "z\nB", {{1, x255}, {1, "z"}, {1, "B"}, {0, "B"}}},
      {"510 in two full pieces", x255 + x255 + "\nB", {{1, x255}, {1, x255}, {1, "B"}}},
      {"255 then an empty line", x255 + "\n\nB", {{1, x255}, {0, ""}}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    CMemInStream stream(c.text.c_str());
    CString line("unchanged");
    if (c.text.empty()) line = "";
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(RecordingDekReader::ReadLine(&stream, line), c.reads[i].first);
      EXPECT_EQ(line.str(), c.reads[i].second);
    }
  }
}

TEST(HeaderLine, ReadLineAtTheEndLeavesTheLineAlone) {
  CMemInStream stream("A");
  CString line;
  ASSERT_EQ(RecordingDekReader::ReadLine(&stream, line), 1);
  line = "kept";
  EXPECT_EQ(RecordingDekReader::ReadLine(&stream, line), 0);
  EXPECT_EQ(line, "kept");
}

struct CutCase {
  const char* line;
  const char* mnem;
  const char* unit;
  const char* value;
  const char* desc;
};

TEST(HeaderLine, ParseLineCutsTheFourFields) {
  const CutCase cases[] = {
      {"DEPT.M        : DEPTH", "DEPT", "M", "", "DEPTH"},
      {"STRT.M   12.5 : START DEPTH", "STRT", "M", "12.5", "START DEPTH"},
      {"WELL.   WELL:   NORTH 1", "WELL", "", "WELL", "NORTH 1"},
      {"NULL .   -999.25 : NULL VALUE", "NULL", "", "-999.25", "NULL VALUE"},
      {"GR.GAPI\t\t: GAMMA", "GR", "GAPI", "", "GAMMA"},
      {"VERS. 2.0", "VERS", "", "", "2.0"},  // no colon: the value lands in the description
      {"VERS.1.2: CWLS LOG", "VERS", "1.2:", "", "CWLS LOG"},  // the unit runs to the blank
      {"VERS.1.2:", "VERS", "", "1.2", ""},                    // no blank at all: no unit
      {"ABC DEF: GHI", "", "ABC", "DEF", "GHI"},               // no dot
      {"STRT.M:12.5", "STRT", "", "M", "12.5"},                // no blank after the unit
      {"TIME.   12:30 : LOGGED", "TIME", "", "12", "30 : LOGGED"},
      {"A.B.C D : E", "A", "B.C", "D", "E"},  // only the first dot cuts
      {"just words", "", "just", "", "words"},
      {"nothing", "", "", "", "nothing"},
  };
  // One record for every line, as the header walk keeps it: each cut overwrites all four.
  CDekLine record;
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.line);
    RecordingDekReader::ParseLine(&record, c.line);
    EXPECT_EQ(record.m_strMnem, c.mnem);
    EXPECT_EQ(record.m_strUnit, c.unit);
    EXPECT_EQ(record.m_strValue, c.value);
    EXPECT_EQ(record.m_strDesc, c.desc);
  }
}

TEST(HeaderLine, ParseLineLeavesNoCursorBehind) {
  CDekLine record;
  RecordingDekReader::ParseLine(&record, "A.B C:D");
  CString field("stale");
  CutField(field, nullptr, ':');
  EXPECT_EQ(field, "");
}

TEST(HeaderLine, CutFieldShortensTheTextItWasGiven) {
  CString text("a b\tc");
  CString field;
  CutField(field, &text, ' ');
  EXPECT_EQ(field, "a");
  CutField(field, nullptr, ' ');  // a blank stands for a tab too
  EXPECT_EQ(field, "b");
  EXPECT_EQ(text, "c");
  CutField(field, nullptr, ':');  // absent: the field empties, the text stays
  EXPECT_EQ(field, "");
  EXPECT_EQ(text, "c");
  ForgetCutText();
}

TEST(HeaderLine, TrimTakesWhiteSpaceOffBothEnds) {
  CString text(" \t\r\n\v\fA B\r\n\t ");
  Trim(text);
  EXPECT_EQ(text, "A B");
  CString blank(" \r ");
  Trim(blank);
  EXPECT_EQ(blank, "");
}

}  // namespace

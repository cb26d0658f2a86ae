// The LAS 3.0 reader on small files of its own: the sections and their data sets, the kinds of
// columns, the delimiters, and what a file gets wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "las3/Las3Reader.h"
#include "platform/CException.h"
#include "tests/support/TempFile.h"

namespace {

using Severity = las3::Message::Severity;

std::string Head(const char* dlm, const char* null = "-999.25") {
  return std::string("~Version\n VERS. 3.0 : version\n WRAP. NO : one line per step\n DLM . ") +
         dlm + " : delimiter\n~Well\n NULL. " + null + " : null value\n";
}

// Returns the first message whose text contains part, or null. The pointer goes into doc.messages,
// so it is good only while the document lives. An empty part matches the first message there is,
// since find gives 0 for it.
const las3::Message* FindMessage(const las3::Document& doc, const std::string& part) {
  for (const las3::Message& m : doc.messages)
    if (m.text.find(part) != std::string::npos) return &m;
  return nullptr;
}

TEST(Las3Reader, DataSetNamesAndTheirDefinitions) {
  const std::string text = Head("COMMA") +
                           "~Core_Definition\n TOP.M : top {F}\n"
                           "~Core_Data[1] | Core_Definition\n1\n2\n"
                           "~Core_Data[2] | Core_Definition\n3\n"
                           "~Drilling_Definition\n DEPT.ft : depth {F}\n ROP.ft/hr : rate {F}\n"
                           "~Drilling | Drilling_Definition\n10,20\n"
                           "~Phase_A_Definition\n X. : x\n"
                           "~Phase_A_data | Phase_A_Definition\n5\n"
                           "~Log_Definition\n DEPT.M : depth\n"
                           "~LOG_DATA\n100\n101\n";
  const las3::Document doc = las3::ReadText(text);
  // The name is the section title without its _Data, in either case, and with the index kept:
  // ~Core_Data[2] gives Core[2] and ~Phase_A_data gives Phase_A. ~Drilling has no such ending and
  // stays whole.
  struct Expected {
    const char* name;
    const char* definition;
    int rows;
  } expected[] = {{"Core[1]", "Core_Definition", 2},
                  {"Core[2]", "Core_Definition", 1},
                  {"Drilling", "Drilling_Definition", 1},
                  {"Phase_A", "Phase_A_Definition", 1},
                  {"LOG", "Log_Definition", 2}};
  // Fatal, because the loop below indexes five data sets. They come in the order of their data
  // sections.
  ASSERT_EQ(doc.datasets.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(doc.datasets[i].name, expected[i].name);
    // ~LOG_DATA is matched to Log_Definition without regard to case, and the name kept is the
    // definition's own spelling.
    EXPECT_EQ(doc.datasets[i].definitionName, expected[i].definition);
    EXPECT_EQ(doc.datasets[i].rows, expected[i].rows) << expected[i].name;
  }
  EXPECT_DOUBLE_EQ(doc.Find("Drilling")->columns[1].NumberAt(0), 20);
  EXPECT_DOUBLE_EQ(doc.Find("Core[2]")->columns[0].NumberAt(0), 3);
  EXPECT_EQ(doc.FirstLog()->name, "LOG");
  // ~LOG_DATA names no definition: the one of its name is taken, and said.
  const las3::Message* m = FindMessage(doc, "names no definition");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->line, 25);
  EXPECT_EQ(m->severity, Severity::Notice);
  EXPECT_EQ(doc.messages.size(), 1u);
}

TEST(Las3Reader, ParametersFindTheirDataSetWhereverTheyAre) {
  const std::string text = Head("SPACE") +
                           "~Log_Definition\n DEPT.M : depth\n"
                           "~Log_Data[1] | Log_Definition\n1\n"
                           "~Log_Data[2] | Log_Definition\n2\n"
                           "~Log_Parameter[2]\n BS.MM 200 : bit size\n"
                           "~Log_Parameter\n BS.MM 311 : bit size\n"
                           "~Tops_Parameter\n X. 1 : nothing reads it\n";
  const las3::Document doc = las3::ReadText(text);
  ASSERT_EQ(doc.datasets.size(), 2u);
  ASSERT_EQ(doc.datasets[0].parameters.size(), 1u);
  // A parameter section with an index goes to the data set of that index, and one without an index
  // serves a set that has none of its own. So Log[1] gets 311, and Log[2] keeps 200 although the
  // general section comes later in the file.
  EXPECT_EQ(doc.datasets[0].parameters[0].value, "311");
  // parameterLine is the line of the section's title, here ~Log_Parameter at 15. An item keeps its
  // own line instead: the BS of ~Log_Parameter[2] is at 14, one below its title.
  EXPECT_EQ(doc.datasets[0].parameterLine, 15);
  ASSERT_EQ(doc.datasets[1].parameters.size(), 1u);
  EXPECT_EQ(doc.datasets[1].parameters[0].value, "200");
  EXPECT_EQ(doc.datasets[1].parameters[0].line, 14);
  // A parameter section of no data set is kept as text.
  ASSERT_EQ(doc.otherSections.size(), 1u);
  EXPECT_EQ(doc.otherSections[0].title, "~Tops_Parameter");
  EXPECT_NE(FindMessage(doc, "belongs to no data set"), nullptr);
}

// Each ~A takes the parameters and curves that stand before it. The second ~P and ~C start afresh
// instead of adding to the first, so the second log has three columns, not five, and its own RUN.
TEST(Las3Reader, OlderBlocksAreLogsOfTheirOwn) {
  const std::string text = Head("SPACE") +
                           "~Parameter\n RUN. 1 : run\n"
                           "~Curve\n DEPT.M : depth\n GR.GAPI : gamma\n"
                           "~A  DEPT  GR\n100 50\n101 51\n"
                           "~Other\nfree text\n"
                           "~P\n RUN. 2 : run\n"
                           "~C\n DEPT.M : depth\n SP.MV : sp\n RT.OHMM : rt\n"
                           "~A\n200 -20 5\n";
  const las3::Document doc = las3::ReadText(text);
  ASSERT_EQ(doc.datasets.size(), 2u);
  const las3::DataSet& first = doc.datasets[0];
  const las3::DataSet& second = doc.datasets[1];
  EXPECT_EQ(first.name, "A");
  // Both titles give the name A, so the second one gets an index to keep the names apart.
  EXPECT_EQ(second.name, "A[2]");
  EXPECT_TRUE(first.IsLog());
  EXPECT_TRUE(second.IsLog());
  EXPECT_EQ(first.NumFileColumns(), 2);
  EXPECT_EQ(second.NumFileColumns(), 3);
  EXPECT_EQ(first.rows, 2);
  EXPECT_EQ(second.columns[1].mnemonic, "SP");
  EXPECT_DOUBLE_EQ(second.columns[2].NumberAt(0), 5);
  EXPECT_EQ(first.parameters.at(0).value, "1");
  EXPECT_EQ(second.parameters.at(0).value, "2");
  ASSERT_EQ(doc.otherSections.size(), 1u);
  // The body keeps its line ends and stops before the next title.
  EXPECT_EQ(doc.otherSections[0].body, "free text\n");
  // These ~A sections name no definition either, but in the older form that draws no notice,
  // unlike ~LOG_DATA in the test above.
  EXPECT_TRUE(doc.messages.empty());
}

TEST(Las3Reader, ColumnKindsFromFormatsAndValues) {
  const std::string text =
      Head("COMMA") +
      "~Core_Definition\n"
      " TOP.M : top {F10.2}\n N. : count {I}\n E. : modulus {E0.00E+00}\n D. : date {DD/MM/YYYY}\n"
      " NAME. : name {S}\n NOFMT. : mostly words\n NUMS. : mostly numbers\n"
      "~Core_Data | Core_Definition\n"
      "# a comment between rows\n"
      "1.5, 3, 1.2E+03, 13/12/1986, \"Smith, J\", abc, 1\n"
      "\n"
      "-999.25, -999.25, 2e-1, , -999.25, 2, x\n"
      "2.5,,,31/12/1999,Viking,def,3\n";
  const las3::Document doc = las3::ReadText(text);
  const las3::DataSet& set = doc.datasets.at(0);
  ASSERT_EQ(set.rows, 3);
  // The first five kinds follow from the formats. The last two have none and go by their values:
  // abc, 2, def is mostly words and becomes text, while 1, x, 3 is mostly numbers and stays a
  // number column.
  const CurveKind kinds[] = {CurveKind::Number,   CurveKind::Number, CurveKind::Number,
                             CurveKind::DateTime, CurveKind::Text,   CurveKind::Text,
                             CurveKind::Number};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(set.columns[i].kind, kinds[i]) << i;
  EXPECT_DOUBLE_EQ(set.columns[0].NumberAt(0), 1.5);
  EXPECT_TRUE(std::isnan(set.columns[0].NumberAt(1)));  // the null value
  EXPECT_TRUE(std::isnan(set.columns[1].NumberAt(2)));  // an empty field
  EXPECT_DOUBLE_EQ(set.columns[2].NumberAt(0), 1200);
  EXPECT_DOUBLE_EQ(set.columns[2].NumberAt(1), 0.2);
  // There is no month 13, so this value shows that the day is read first, as the format says. The
  // seconds count from 1970: 6190 days of 86400 seconds.
  EXPECT_DOUBLE_EQ(set.columns[3].text.SecondsAt(0), 534816000.0);  // 1986-12-13
  EXPECT_EQ(set.columns[3].TextAt(1), nullptr);
  EXPECT_EQ(*set.columns[4].TextAt(0), "Smith, J");
  EXPECT_EQ(set.columns[4].TextAt(1), nullptr);  // null in a text column: no text
  // A number in a text column stays as it was written.
  EXPECT_EQ(*set.columns[5].TextAt(1), "2");
  EXPECT_TRUE(std::isnan(set.columns[6].NumberAt(1)));  // a word among numbers
  EXPECT_DOUBLE_EQ(set.columns[6].NumberAt(2), 3);
  // The word lost to a null is told, at its row.
  ASSERT_EQ(doc.messages.size(), 1u);
  EXPECT_EQ(doc.messages[0].text, "1 value of NUMS in Core is not a number; it is null");
  const std::string before = text.substr(0, text.find("-999.25, -999.25, 2e-1"));
  EXPECT_EQ(doc.messages[0].line, 1 + std::count(before.begin(), before.end(), '\n'));
}

TEST(Las3Reader, TabDelimitedDateTimesAndArrays) {
  const std::string text = Head("TAB", "-9999") +
                           "~Test_Definition\n"
                           " T. : time {MM/dd/yyyy HH:mm:ss}\n"
                           " W[1].ms : echo {AF;0ms}\n W[2].ms : echo {AF;5ms}\n"
                           " W[3].ms : echo {AF;10ms}\n V. : value {F}\n"
                           "~Test_Data | Test_Definition\r\n"
                           "01/02/2020 10:30:15  \t1\t2\t3\t 4.5 \r\n"
                           "01/02/2020 11:00:00\t-9999\t\t6\t7\r\n";
  const las3::Document doc = las3::ReadText(text);
  EXPECT_EQ(doc.null, -9999);
  const las3::DataSet& set = doc.datasets.at(0);
  // Five file columns give three: T, the array W with its three elements, and V.
  ASSERT_EQ(set.columns.size(), 3u);
  EXPECT_EQ(set.NumFileColumns(), 5);
  EXPECT_EQ(set.columns[0].kind, CurveKind::DateTime);
  EXPECT_EQ(*set.columns[0].TextAt(0), "01/02/2020 10:30:15");
  // The month comes first in this format, so 01/02/2020 is 2 January. Midnight of that day is
  // 1577923200, and 10:30:15 adds 37815 seconds.
  EXPECT_DOUBLE_EQ(set.columns[0].text.SecondsAt(0), 1577961015.0);  // 2020-01-02 10:30:15
  // From 10:30:15 to 11:00:00 is 29 minutes and 45 seconds, which makes 1785.
  EXPECT_DOUBLE_EQ(set.columns[0].text.SecondsAt(1) - set.columns[0].text.SecondsAt(0), 1785);
  const las3::Column& w = set.columns[1];
  EXPECT_EQ(w.mnemonic, "W");
  EXPECT_EQ(w.dims, 3);
  EXPECT_EQ(w.definitions[2].format, "AF;10ms");
  EXPECT_DOUBLE_EQ(w.NumberAt(0, 2), 3);
  // Two ways to a null in one row: element 0 holds this file's own null value, -9999, and element
  // 1 is the empty field between two tabs. The empty field must keep its place, or the 6 after it
  // would move from element 2 to element 1.
  EXPECT_TRUE(std::isnan(w.NumberAt(1, 0)));
  EXPECT_TRUE(std::isnan(w.NumberAt(1, 1)));
  // The blanks around a value are dropped, also between tabs.
  EXPECT_DOUBLE_EQ(set.columns[2].NumberAt(0), 4.5);
  // The lines of the data section end in CR LF. A CR left on the last field would harm V, which
  // has to read as a number.
  EXPECT_TRUE(doc.messages.empty());
}

TEST(Las3Reader, BadInputIsReadAndTold) {
  // Error goes with rows whose values are missing, dropped or not readable as numbers. Notice goes
  // with faults of titles, definitions and the header.
  struct Case {
    const char* name;
    std::string text;
    int rows;     // of the first data set
    int columns;  // its file columns
    const char* message;
    int line;
    Severity severity;
  } cases[] = {
      {"short row",
       Head("COMMA") + "~Log_Definition\n A. : a\n B. : b\n C. : c\n"
                       "~Log_Data | Log_Definition\n1,2,3\n4,5\n",
       2, 3, "the missing ones are null", 13, Severity::Error},
      {"long row",
       Head("COMMA") + "~Log_Definition\n A. : a\n"
                       "~Log_Data | Log_Definition\n1,2,3\n",
       1, 1, "the extra ones are dropped", 10, Severity::Error},
      {"missing definition", Head("COMMA") + "~Log_Data | Log_Definition\n1,2\n3,4,5\n", 2, 3,
       "which does not exist", 7, Severity::Notice},
      {"data before its definition",
       Head("COMMA") + "~Core_Data | Core_Definition\n1,2\n"
                       "~Core_Definition\n A. : a\n B. : b\n",
       1, 2, "comes before its definition", 7, Severity::Notice},
      {"no definition at all", Head("SPACE") + "~A\n1 2\n", 1, 2, "has no definition", 7,
       Severity::Notice},
      {"duplicate name",
       Head("COMMA") + "~Log_Definition\n A. : a\n"
                       "~Log_Data | Log_Definition\n1\n~Log_Data | Log_Definition\n2\n3\n",
       1, 1, "a second data set named Log", 11, Severity::Notice},
      {"wrap yes", Head("SPACE") + "~Log_Definition\n A. : a\n~Log_Data | Log_Definition\n1\n", 1,
       1, "", 0, Severity::Notice},
      {"a word in a number column",
       Head("COMMA") + "~Log_Definition\n A. : a {F}\n~Log_Data | Log_Definition\n1\nx\n2\n", 3, 1,
       "1 value of A in Log is not a number; it is null", 11, Severity::Error},
  };
  // The entry is found by position: 6 is "wrap yes", so a case put in above it means changing the
  // index in these three lines. Head always writes WRAP. NO, and the 8 is the length of that text.
  // The message has to be set too, since the empty one in the table would match any message.
  cases[6].text.replace(cases[6].text.find("WRAP. NO"), 8, "WRAP. YES");
  cases[6].message = "WRAP YES is not allowed";
  cases[6].line = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const las3::Document doc = las3::ReadText(c.text);
    // Fatal, because the checks below read the first data set. Even the worst of these texts must
    // give one.
    ASSERT_FALSE(doc.datasets.empty());
    EXPECT_EQ(doc.datasets[0].rows, c.rows);
    // Without a definition the widest row sets the count: 1,2 and 3,4,5 give three columns. Where
    // the definition only comes later in the file, it still counts.
    EXPECT_EQ(doc.datasets[0].NumFileColumns(), c.columns);
    const las3::Message* m = FindMessage(doc, c.message);
    ASSERT_NE(m, nullptr);
    // A fault in a row is told at that row, a fault of a title at the title, and WRAP at its own
    // line in the head.
    EXPECT_EQ(m->line, c.line);
    EXPECT_EQ(m->severity, c.severity);
  }
}

TEST(Las3Reader, BadRowsKeepTheirColumnsInPlace) {
  const std::string text = Head("COMMA") +
                           "~Log_Definition\n A. : a\n B. : b\n C. : c\n"
                           "~Log_Data | Log_Definition\n1,2\n4,5,6,7\n8,9,10\n"
                           "~Pos_Data | Missing_Definition\n1,x\n2\n";
  const las3::Document doc = las3::ReadText(text);
  const las3::DataSet& log = doc.datasets.at(0);
  // The first row, 1,2, is one value short. Its C is null and is not filled from the row after it.
  EXPECT_TRUE(std::isnan(log.columns[2].NumberAt(0)));
  EXPECT_DOUBLE_EQ(log.columns[2].NumberAt(1), 6);
  // The 7 that was too many in the row before is dropped, not carried over, so this row still
  // begins with 8.
  EXPECT_DOUBLE_EQ(log.columns[0].NumberAt(2), 8);
  const las3::DataSet& pos = doc.datasets.at(1);
  ASSERT_EQ(pos.columns.size(), 2u);
  // Columns without a definition are named COL and their number, counted from 1.
  EXPECT_EQ(pos.columns[1].mnemonic, "COL2");
  // The one value in this column is x, so it is text. The second row, 2, does not reach it and
  // leaves no text there.
  EXPECT_EQ(pos.columns[1].kind, CurveKind::Text);
  EXPECT_EQ(pos.columns[1].TextAt(1), nullptr);
  // A data section without rows is no fault.
  const las3::Document empty =
      las3::ReadText(Head("COMMA") + "~Log_Definition\n A. : a\n~Log_Data | Log_Definition\n\n");
  EXPECT_EQ(empty.datasets.at(0).rows, 0);
  EXPECT_TRUE(empty.messages.empty());
}

TEST(Las3Reader, ManyRowsAndManyBadOnes) {
  std::string text = Head("COMMA") +
                     "~Log_Definition\n DEPT.M : d {F}\n V. : v\n"
                     "~Log_Data | Log_Definition\n";
  const int rows = 700;
  for (int i = 0; i < rows; ++i) {
    // to_string writes six decimals, and steps of a half are exact in binary, so the depths can be
    // compared as they come back.
    text += std::to_string(1000 + i * 0.5) + "," + std::to_string(i);
    text += i % 10 == 3 ? ",9\n" : "\n";  // 70 rows one value too many
  }
  const las3::Document doc = las3::ReadText(text);
  const las3::DataSet& set = doc.datasets.at(0);
  ASSERT_EQ(set.rows, rows);
  // Steps of 37 also land on one of the long rows, 333, whose extra 9 must leave both columns as
  // they are.
  for (int i = 0; i < rows; i += 37) {
    EXPECT_DOUBLE_EQ(set.columns[0].NumberAt(i), 1000 + i * 0.5);
    EXPECT_DOUBLE_EQ(set.columns[1].NumberAt(i), i);
  }
  // Told one by one up to a point, then counted.
  EXPECT_EQ(doc.messages.size(), 21u);
  EXPECT_EQ(doc.messages[0].line, 14);
  EXPECT_NE(doc.messages.back().text.find("50 more rows"), std::string::npos);
}

TEST(Las3Reader, BytesAsReadAndHeaderOnly) {
  // A lone byte E9 between ASCII letters is not valid UTF-8, so this shows that text is neither
  // converted nor refused. In the source the escape ends at the t or the comma because neither is
  // a hex digit; a letter from a to f would be taken into it.
  const std::string text = Head("COMMA") +
                           "~Tops_Definition\n N. : name {S}\n D.M : depth\n"
                           "~Tops_Data | Tops_Definition\nZone \xE9t\xE9,10\n";
  const las3::Document doc = las3::ReadText(text);
  EXPECT_EQ(*doc.datasets.at(0).columns[0].TextAt(0), "Zone \xE9t\xE9");
  las3::ReadOptions options;
  options.headerOnly = true;
  const las3::Document header = las3::ReadText(text, options);
  // With headerOnly the row count stays 0 although the text has a row. The two columns come from
  // the definition.
  EXPECT_EQ(header.datasets.at(0).rows, 0);
  EXPECT_EQ(header.datasets.at(0).NumFileColumns(), 2);
}

TEST(Las3Reader, TellsLas3FromOlderFiles) {
  struct Case {
    const char* text;
    bool las3;
  } cases[] = {
      {"~Version\n VERS. 3.0 : v\n", true},
      {"# lead\n~V\n VERS.   3.00 : v\n WRAP. NO : w\n~W\n", true},
      {"~VERSION INFORMATION\r\n VERS.  3.1 : v\r\n", true},
      {"~Version\n VERS. 2.0 : v\n", false},
      {"~Version\n VERS. 30 : v\n", false},
      {"~Well\n VERS. 3.0 : v\n", false},
      {"~Version\n WRAP. NO : w\n~Other\n VERS. 3.0 : v\n", false},
      {"", false},
  };
  // What counts is the VERS item inside the version section: the same line under ~Well or after
  // ~Other does not make a file LAS 3. The title may be as short as ~V, a comment may come first,
  // and 3.00 and 3.1 are taken while 30 is not.
  for (const Case& c : cases) EXPECT_EQ(las3::IsLas3Text(c.text), c.las3) << c.text;
}

TEST(Las3Reader, FilesThatCannotBeOpened) {
  // Asking about a file that is not there gives false, while reading it throws. A caller that asks
  // first therefore has to handle the missing file itself.
  EXPECT_FALSE(las3::IsLas3File(MissingPath()));
  EXPECT_THROW(las3::ReadFile(MissingPath()), CFileException);
  TempFile file(Head("COMMA") + "~Log_Definition\n A. : a\n~Log_Data | Log_Definition\n7\n");
  const las3::Document doc = las3::ReadFile(file.Path());
  EXPECT_DOUBLE_EQ(doc.datasets.at(0).columns[0].NumberAt(0), 7);
}

}  // namespace

namespace {

TEST(Las3Reader, OneParameterSectionSharedByManyDataSetsIsBounded) {
  std::string text = Head("COMMA") + "~Log_Parameter\n";
  // The section has 500 items and no index, so it belongs to each of the 300 data sets. A copy for
  // each would make 150000 items from a short text.
  for (int i = 0; i < 500; ++i) text += " P" + std::to_string(i) + ".M 1.5 : a parameter\n";
  text += "~Log_Definition\n A. : a\n";
  const int sets = 300;
  for (int i = 1; i <= sets; ++i)
    text += "~Log_Data[" + std::to_string(i) + "] | Log_Definition\n1\n";
  const las3::Document doc = las3::ReadText(text);
  ASSERT_EQ(doc.datasets.size(), static_cast<std::size_t>(sets));
  // The first set still gets the whole section and the last gets nothing. Where between them the
  // copying stops is left open here, so the limit can move without breaking this test.
  EXPECT_EQ(doc.datasets.front().parameters.size(), 500u);
  EXPECT_TRUE(doc.datasets.back().parameters.empty());
  EXPECT_NE(FindMessage(doc, "copied into too many"), nullptr);
  // The limit is on parameters alone: the sets that got none still have their row.
  for (const las3::DataSet& set : doc.datasets) EXPECT_EQ(set.rows, 1);
}

}  // namespace

// The CWLS LAS 3.0 examples, read from ../shared when it is there: every data set with the column
// count of its definition and the row count of its data section, and values of each kind.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "las3/Las3Reader.h"

namespace {

std::string ExamplePath(const char* name) {
  std::string here = __FILE__;  // <root>/tests/las3/Las3ExamplesTest.cpp
  // Three cuts at the last separator take off the file name, las3 and tests, which leaves the
  // root; shared is looked for beside that root. The count is this file's depth, so moving the
  // file means changing it.
  for (int i = 0; i < 3; ++i) here = here.substr(0, here.find_last_of("/\\"));
  return here + "/../shared/standards/examples-3.0/" + name;
}

struct Expected {
  const char* name;
  int columns;  // as the file counts them
  int rows;
};

// One table serves the three files. The entry called Log stands for the log's data set, whatever
// name the file gives it.
const Expected kDataSets[] = {{"Drilling", 12, 2},    {"Core[1]", 3, 3}, {"Core[2]", 3, 3},
                              {"Inclinometry", 4, 7}, {"Test", 6, 3},    {"TOPS", 3, 3},
                              {"Perforations", 4, 3}, {"Log", 15, 3}};

// Returns void because ASSERT_ and GTEST_SKIP leave by a plain return. That return ends only this
// helper, not the test that called it, so each test here makes the call its one statement.
void CheckExample(const char* file, const char* logName, char delimiter) {
  const std::string path = ExamplePath(file);
  if (!std::ifstream(path)) GTEST_SKIP() << path << " is not there";
  ASSERT_TRUE(las3::IsLas3File(path));
  const las3::Document doc = las3::ReadFile(path);
  EXPECT_EQ(doc.vers, "3.0");
  EXPECT_EQ(doc.delimiter, delimiter);
  // The part after << is evaluated only when the check fails, so messages[0] is read only when
  // there is a message.
  EXPECT_TRUE(doc.messages.empty()) << doc.messages[0].line << ": " << doc.messages[0].text;
  ASSERT_EQ(doc.datasets.size(), 8u);
  for (const Expected& e : kDataSets) {
    // The std::string makes this a comparison of characters, not of pointers. The log is ASCII in
    // the specimen and Log in the other two files.
    const std::string name = e.name == std::string("Log") ? logName : e.name;
    const las3::DataSet* set = doc.Find(name);
    ASSERT_NE(set, nullptr) << name;
    EXPECT_EQ(set->NumFileColumns(), e.columns) << name;
    EXPECT_EQ(set->rows, e.rows) << name;
  }
  const las3::DataSet& log = *doc.FirstLog();
  EXPECT_EQ(log.name, logName);
  EXPECT_FALSE(log.parameters.empty());
  // Fifteen file columns become eleven: ten single ones, and the five NMR elements held as one
  // column.
  ASSERT_EQ(log.columns.size(), 11u);
  EXPECT_EQ(log.columns[0].mnemonic, "DEPT");
  EXPECT_DOUBLE_EQ(log.columns[0].NumberAt(1), 1669.875);
  EXPECT_DOUBLE_EQ(log.columns[8].NumberAt(2), 2.85e12);  // YME, {E0.00E+00}
  EXPECT_EQ(log.columns[9].kind, CurveKind::Text);
  EXPECT_EQ(*log.columns[9].TextAt(0), "DOLOMITE WI/VUGS");
  EXPECT_EQ(*log.columns[9].TextAt(1), "LIMESTOVE");  // the padding is no part of it
  const las3::Column& nmr = log.columns[10];
  EXPECT_EQ(nmr.mnemonic, "NMR");
  EXPECT_EQ(nmr.dims, 5);
  EXPECT_EQ(nmr.definitions.size(), 5u);
  // The second index picks the element: 0 and 4 are the first and last of the five values in row
  // 1.
  EXPECT_DOUBLE_EQ(nmr.NumberAt(1, 0), 12);
  EXPECT_DOUBLE_EQ(nmr.NumberAt(1, 4), 25);

  const las3::DataSet& test = *doc.Find("Test");
  EXPECT_EQ(test.columns[0].kind, CurveKind::Number);  // no format, numbers
  EXPECT_EQ(test.columns[3].kind, CurveKind::Text);    // no format, words
  EXPECT_EQ(*test.columns[3].TextAt(1), "Oil to surface");
  EXPECT_DOUBLE_EQ(test.columns[4].NumberAt(1), 21451);
  EXPECT_EQ(*doc.Find("TOPS")->columns[2].TextAt(2), "Basal Quartz");
  // Row 6 is the last of seven, so a row lost or shifted on the way shows here.
  EXPECT_DOUBLE_EQ(doc.Find("Inclinometry")->columns[3].NumberAt(6), 7.41);
  EXPECT_DOUBLE_EQ(doc.Find("Drilling")->columns[9].NumberAt(0), 879);
}

TEST(Las3Examples, CommaDelimited) { CheckExample("sample_3.0.las", "Log", ','); }
TEST(Las3Examples, TabDelimited) { CheckExample("sample_3.0_tab_dlm.las", "Log", '\t'); }
TEST(Las3Examples, SpecimenWithOlderBlocks) {
  CheckExample("sample_las3.0_spec.las", "ASCII", ',');
}

TEST(Las3Examples, WellItemsAndOtherSection) {
  const std::string path = ExamplePath("sample_las3.0_spec.las");
  if (!std::ifstream(path)) GTEST_SKIP() << path << " is not there";
  const las3::Document doc = las3::ReadFile(path);
  ASSERT_NE(doc.WellItem("NULL"), nullptr);
  EXPECT_EQ(doc.WellItem("COMP")->value, "ANY OIL COMPANY INC.");
  EXPECT_EQ(doc.FirstLog()->definitionName, "CURVE");
  ASSERT_EQ(doc.otherSections.size(), 1u);
  // A section kept as text has its tilde in the title, while the names of data sets and
  // definitions go without.
  EXPECT_EQ(doc.otherSections[0].title, "~OTHER");
  EXPECT_NE(doc.otherSections[0].body.find("stuck at 625 meters"), std::string::npos);
}

}  // namespace

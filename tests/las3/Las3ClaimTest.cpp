// What a LAS 3.0 file may claim: a data set's rows times columns no more values than the file's
// bytes could give (with a spare for short rows), a definition copied into no more data sets than
// the file's size allows, every such allocation asked of the memory budget first. The files are
// made here, small, of the shapes that once took gigabytes: one wide row among many narrow ones,
// many definitions over rows of one value, one definition under many data sets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "las3/Las3Reader.h"
#include "reader/MemoryBudget.h"
#include "tests/support/TempFile.h"

namespace {

// Six lines: a data section right after it has its title on line 7.
const std::string kHead =
    "~Version\n VERS. 3.0 : version\n WRAP. NO : one line per step\n DLM . SPACE : delimiter\n"
    "~Well\n NULL. -999.25 : null value\n";

std::string Repeat(const std::string& text, int times) {
  std::string out;
  out.reserve(text.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A row of n values.
std::string Row(int n) {
  std::string row = Repeat("1 ", n);
  row.back() = '\n';
  return row;
}

// A definition of n number columns, its title first.
std::string Definition(const char* title, int n) {
  std::string text = std::string(title) + "\n";
  for (int i = 0; i < n; ++i) text += " C" + std::to_string(i) + ". : c {F}\n";
  return text;
}

// The line of a whole line of the text; 0 when it has none.
int LineOf(const std::string& text, const std::string& whole) {
  const std::size_t at = text.find("\n" + whole + "\n");
  if (at == std::string::npos) return 0;
  int line = 2;
  for (std::size_t i = 0; i < at; ++i) line += text[i] == '\n';
  return line;
}

TEST(Las3Claim, MoreThanTheFileCouldHoldIsRefusedBeforeItIsMade) {
  std::string shared = kHead + Definition("~Log_Definition", 2000);
  for (int i = 1; i <= 5; ++i)
    shared += "~Log_Data[" + std::to_string(i) + "] | Log_Definition\n" + Repeat("1\n", 1000);
  std::string copied = kHead + Definition("~Core_Definition", 5000);
  for (int i = 1; i <= 40; ++i)
    copied += "~Core_Data[" + std::to_string(i) + "] | Core_Definition\n1\n";
  const struct Case {
    const char* what;
    std::string text;
    std::string title;  // the title line of the data set refused
    const char* message;
    bool headerOnly;
  } cases[] = {
      // 3001 rows of 3000 columns: 9 million values from 12 KB.
      {"one wide row among narrow ones, no definition",
       kHead + "~Log_Data\n" + Row(3000) + Repeat("1\n", 3000), "~Log_Data",
       "line 7: the 3001 rows of data set Log would give more values than this file "
       "could hold for 3000 columns. Nothing was read.",
       false},
      {"many definitions over rows of one value",
       kHead + Definition("~Log_Definition", 3000) + "~Log_Data | Log_Definition\n" +
           Repeat("1\n", 3000),
       "~Log_Data | Log_Definition", "the 3000 rows of data set Log would give more values", false},
      // Each data set's 2 million values would do; the file's bytes are for all of them.
      {"data sets that together claim too many", shared, "~Log_Data[5] | Log_Definition",
       "the 1000 rows of data set Log[5] would give more values", false},
      {"a definition copied into too many data sets", copied, "~Core_Data[22] | Core_Definition",
       "data set Core[22] would copy the 5000 columns of Core_Definition into more data sets than "
       "this file could hold",
       true},
  };
  for (const Case& c : cases) {
    // A reader that made room for the claim first would run out of this before it refused.
    const ScopedAvailableMemory budget(std::uint64_t{64} << 20);
    las3::ReadOptions options;
    options.headerOnly = c.headerOnly;
    try {
      (void)las3::ReadText(c.text, options);
      ADD_FAILURE() << c.what << ": read";
    } catch (const las3::CClaimBeyondFile& e) {
      EXPECT_EQ(e.m_nLine, LineOf(c.text, c.title)) << c.what;
      char message[512];
      e.GetErrorMessage(message, sizeof message);
      EXPECT_NE(std::string(message).find(c.message), std::string::npos) << c.what << message;
    }
  }
}

TEST(Las3Claim, WhatTheFileHoldsIsReadWithRoomForItAlone) {
  const struct Case {
    const char* what;
    std::string text;
    int rows;
    int columns;
    bool lastRowShort;  // its last value null
  } cases[] = {
      // 4 million values: within the spare, each short row's values null.
      {"a wide row among narrow ones", kHead + "~Log_Data\n" + Row(2000) + Repeat("2\n", 2000),
       2001, 2000, true},
      // A line a row would be 9 million values; the comments are no rows.
      {"a wide row among comments", kHead + "~Log_Data\n" + Row(3000) + Repeat("# c\n\n", 1500), 1,
       3000, false},
      {"many definitions over whole rows",
       kHead + Definition("~Log_Definition", 20001) + "~Log_Data | Log_Definition\n" +
           Repeat(Row(20001), 3),
       3, 20001, false},
  };
  for (const Case& c : cases) {
    const las3::Document doc = las3::ReadText(c.text);
    ASSERT_EQ(doc.datasets.size(), 1u) << c.what;
    const las3::DataSet& set = doc.datasets[0];
    EXPECT_EQ(set.rows, c.rows) << c.what;
    ASSERT_EQ(set.NumFileColumns(), c.columns) << c.what;
    // Room for a row a line at most (the last line may be a part one), counted rows past that.
    std::size_t cells = 0;
    for (const las3::Column& column : set.columns) cells += column.numbers.capacity();
    EXPECT_LE(cells, static_cast<std::size_t>(c.rows + 1) * static_cast<std::size_t>(c.columns))
        << c.what;
    EXPECT_DOUBLE_EQ(set.columns.back().NumberAt(0), 1) << c.what;
    EXPECT_EQ(std::isnan(set.columns.back().NumberAt(c.rows - 1)), c.lastRowShort) << c.what;
  }
}

TEST(Las3Claim, MemoryTheMachineLacksEndsTheReadNamingWhatNeedsIt) {
  const std::string text = kHead + Definition("~Log_Definition", 200) +
                           "~Log_Data | Log_Definition\n" + Repeat(Row(200), 500);
  const int line = LineOf(text, "~Log_Data | Log_Definition");
  {
    // 500 rows of 200 numbers, and room for the part line a body may end with: 801,600 bytes.
    const ScopedAvailableMemory budget(700000);
    try {
      (void)las3::ReadText(text);
      ADD_FAILURE() << "read";
    } catch (const CMemoryShortfall& e) {
      EXPECT_EQ(e.m_strWhat, ("the rows of data set Log at line " + std::to_string(line)).c_str());
      EXPECT_EQ(e.m_ulNeeded, 801600u);
    }
  }
  TempFile file(text);
  {
    const ScopedAvailableMemory budget(1000);
    try {
      (void)las3::ReadFile(file.Path());
      ADD_FAILURE() << "read";
    } catch (const CMemoryShortfall& e) {
      EXPECT_EQ(e.m_strWhat, "the file");
      EXPECT_EQ(e.m_strFileName, file.Path().c_str());
    }
  }
  const ScopedAvailableMemory budget(900000);
  EXPECT_EQ(las3::ReadFile(file.Path()).datasets.at(0).rows, 500);
}

}  // namespace

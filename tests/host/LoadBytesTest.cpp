// LoadBytes against LoadFile: the same bytes, in memory or in a file, give the same outcome.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/LoadFile.h"
#include "platform/CException.h"
#include "reader/HuxReaderLAS.h"
#include "tests/reader/PimFixtures.h"
#include "tests/support/TempFile.h"
#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekParam.h"

namespace {

using lasload::InputFormat;
using lasload::LoadBytes;
using lasload::LoadFile;
using lasload::LoadOptions;
using lasload::LoadOutcome;

// Every part of an outcome a host sees, as text, so that a difference shows where it is.
std::string Describe(const LoadOutcome& o) {
  // A new field of the outcome is compared by these tests only once it is written here.
  std::ostringstream out;
  out << "path " << o.path << "\nformat " << lasload::FormatName(o.format) << "\nstatus "
      << lasload::StatusName(o.status) << "\nthrown " << o.thrown.value_or(0) << "\n";
  if (o.error)
    out << "error " << o.error->cause << " " << o.error->osError << " " << o.error->message << "\n";
  out << "shortfall " << o.shortfall.value_or("") << "\nloss " << o.loss.value_or("") << "\n";
  for (const lasload::BoxRecord& box : o.boxes)
    out << "box " << lasload::BoxKindName(box.kind) << " " << box.style << " " << box.answer << " "
        << box.caption.value_or("-") << " " << box.text << "\n";
  const lasload::ReaderState& r = o.reader;
  out << "reader " << r.start << " " << r.stop << " " << r.step << " " << r.numSamples << " "
      << r.samplesStored << " " << r.linesLeft << r.flipped << r.wrapped << r.version1 << " "
      << r.version << " " << r.headerLocated << " " << r.depthUnit << " " << r.size << " "
      << r.dataStart << "\n";
  for (const lasload::HeaderItem& item : o.headerItems)
    out << "item " << item.section << " " << item.mnemonic << "|" << item.unit << "|" << item.value
        << "|" << item.description << "\n";
  // The well is read without a check, so each outcome described must hold one, also when its load
  // found no data.
  const HuxDekWell& well = *o.well;
  out << "well " << well.GetStart() << " " << well.GetStop() << " " << well.GetStep() << " "
      << well.GetNull() << " " << well.GetNumSamples() << "\n";
  for (int i = 0; i < well.GetNumInfo(); ++i) {
    CString value;
    well.GetInfoAt(i)->GetValue(value);
    out << "info " << well.GetInfoAt(i)->GetMnem() << "|" << well.GetInfoAt(i)->GetUnit() << "|"
        << value.c_str() << "|" << well.GetInfoAt(i)->GetDesc() << "\n";
  }
  for (int i = 0; i < well.GetNumParams(); ++i) {
    CString value;
    well.GetParamAt(i)->GetValue(value);
    out << "param " << well.GetParamAt(i)->GetMnem() << "|" << value.c_str() << "\n";
  }
  for (int c = 0; c < well.GetNumCurves(); ++c) {
    const HuxDekCurve& curve = *well.GetCurveAt(c);
    out << "curve " << curve.GetMnem() << "|" << curve.GetUnit() << "|" << curve.GetDesc() << "|"
        << static_cast<int>(curve.GetKind()) << " " << curve.GetNumSamples() << ":";
    // A curve may have no samples, with a null pointer; the loop condition tests the pointer
    // before any element is read.
    const float* data = curve.GetDataPointer();
    for (int i = 0; data && i < curve.GetNumSamples(); ++i) {
      std::uint32_t bits;
      // The bits are compared rather than a printed number, so that a NaN's payload, the sign of a
      // zero or a difference in the last digit shows. memcpy is the defined way to read a float's
      // bytes.
      std::memcpy(&bits, &data[i], sizeof bits);
      out << " " << bits;
    }
    out << "\n";
  }
  // The document is there for LAS 3.0 loads and null for others. Its messages are written in full,
  // its data sets as title, column count and row count.
  if (o.las3) {
    for (const las3::Message& m : o.las3->messages)
      out << "las3 " << m.line << " " << m.text << "\n";
    for (const las3::DataSet& set : o.las3->datasets)
      out << "set " << set.title << " " << set.columns.size() << " " << set.rows << "\n";
  }
  return out.str();
}

// The outcome of the bytes as a file, named as LoadBytes is told, next to their own.
void ExpectLoadsAlike(const std::string& bytes, const LoadOptions& options) {
  // The file stays on disk until the end of the function, and its path is also the name given to
  // LoadBytes. With another name the path line, and any message that quotes it, would differ.
  const TempFile file(bytes);
  const LoadOutcome fromFile = LoadFile(file.Path(), options);
  const LoadOutcome fromBytes = LoadBytes(bytes.data(), bytes.size(), file.Path(), options);
  EXPECT_EQ(Describe(fromBytes), Describe(fromFile));
}

std::string Read(const std::filesystem::path& path) {
  // Binary mode keeps line ends as they are on disk; a translated one would change the bytes under
  // test.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Found from this source file's own path, two folders up from tests/host, so that the examples are
// reached without a setting.
const std::filesystem::path kRoot = std::filesystem::path(__FILE__).parent_path() / ".." / "..";

// Works for ASCII text alone: each character is paired with a zero byte. 'A' (41) becomes 41 00 in
// little-endian order and 00 41 in big-endian, after the byte order mark if one is asked for.
std::string Utf16(const std::string& text, bool big, bool mark) {
  std::string out = mark ? (big ? std::string("\xFE\xFF") : std::string("\xFF\xFE")) : "";
  for (const char c : text) {
    out += big ? '\0' : c;
    out += big ? c : '\0';
  }
  return out;
}

// Promises three samples, 100 to 102, of two curves and stops before any data section, so that
// each case can add its own.
const std::string kHeader =
    "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nSTRT.M 100 :\nSTOP.M 102 :\nSTEP.M 1 :\nNULL. -999.25 :\n"
    "WELL. W-1 : well\n~C\nDEPT.M :\nGR.API :\n";

// Many lines: a data section past what the reader maps when it reads a file.
std::string LongLas() {
  std::string text =
      "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nSTRT.M 0 :\nSTOP.M 49999 :\nSTEP.M 1 :\nNULL. -999.25 :\n"
      "~C\nDEPT.M :\nGR.API :\n~A\n";
  // One line for each depth from 0 to 49999, just what STRT, STOP and STEP promise, so the load
  // has no lines missing or left over.
  for (int i = 0; i < 50000; ++i) text += std::to_string(i) + " " + std::to_string(i % 97) + ".5\n";
  return text;
}

// What the examples and fixtures of the project do not show: each path of the readers.
std::vector<std::pair<std::string, std::string>> MadeCases() {
  HuxDekWell pimWell;
  AddCurveOf(pimWell, 0, "DEPT", {100, 101, 102});
  // The block holds one whole curve after the other, three depths and then three GR values, not
  // pairs by depth: 6 floats, 24 bytes.
  const std::string pim = kHeader + "~B\n" + LittleEndianFloats({100, 101, 102, 1, 2, 3});
  const std::string las = kHeader + "~A\n100 1\n101 2\n102 3\n";
  // Each name appears in the trace of a failure. Cutting 5 bytes from the binary case leaves 19 of
  // its 24: four whole floats and three bytes of the fifth, so the block ends inside a value.
  // "short data" has one of the three lines promised and "lines left" two more than promised.
  return {
      {"loaded", las},
      {"short data", kHeader + "~A\n100 1\n"},
      {"lines left", las + "103 4\n104 5\n"},
      {"bad value", kHeader + "~A\n100 1\n101 x\n102 3\n"},
      {"wrapped",
       "~V\nVERS. 2.0 :\nWRAP. YES :\n~W\nSTRT.M 100 :\nSTOP.M 101 :\nSTEP.M 1 :\n"
       "NULL. -999.25 :\n~C\nDEPT.M :\nA. :\nB. :\n~A\n100\n1 2\n101\n3 4\n"},
      {"no data section", kHeader},
      {"empty", ""},
      {"nul padding", las + std::string(4000, '\0')},
      {"binary", pim},
      {"binary short", pim.substr(0, pim.size() - 5)},
      {"utf-16 le", Utf16(las, false, true)},
      {"utf-16 be", Utf16(las, true, true)},
      {"utf-16 unmarked", Utf16(las, false, false)},
      {"las 3.0",
       "~Version\nVERS. 3.0 :\nWRAP. NO :\nDLM. COMMA :\n~Well\nSTRT.M 1 :\nSTOP.M 2 :\n"
       "STEP.M 1 :\nNULL. -999.25 :\n~Log_Definition\nDEPT.M :\nGR.API :\n~Log_Data | "
       "Log_Definition\n1,10\n2,20\n"},
      {"las 3.0 broken", "~Version\nVERS. 3.0 :\n~Log_Data\n1,2\n"},
      {"long", LongLas()},
  };
}

TEST(LoadBytes, EveryExampleAndFixtureLoadsAsItsFileUnderEveryProfileAndAnswer) {
  std::vector<std::pair<std::string, std::string>> cases = MadeCases();
  // The iterator does not enter subfolders, and files without the .las extension are passed over.
  // A new example put in either folder is tested without a change here.
  for (const char* folder : {"examples", "tests/web/fixtures"}) {
    for (const auto& entry : std::filesystem::directory_iterator(kRoot / folder)) {
      if (entry.is_regular_file() && entry.path().extension() == ".las")
        cases.emplace_back(entry.path().filename().string(), Read(entry.path()));
    }
  }
  for (const auto& [name, bytes] : cases) {
    for (const std::string& profile : lasload::ProfileWords()) {
      for (const bool headerOnly : {false, true}) {
        // The answer decides whether a load goes on past a bad line or stops there, so both are
        // tried to compare both endings.
        for (const lasload::AnswerPolicy answers :
             {lasload::AnswerPolicy::No, lasload::AnswerPolicy::Yes}) {
          // Names the case, profile, mode and answer in a failure, which the loops would otherwise
          // hide.
          SCOPED_TRACE(name + " " + profile + (headerOnly ? " header only" : "") +
                       lasload::AnswerPolicyName(answers));
          // Made anew for each combination, so that no setting of one profile carries over to the
          // next.
          LoadOptions options;
          ASSERT_TRUE(ReadSettings::FromName(profile, options.settings));
          options.headerOnly = headerOnly;
          // Without this the outcome has no header items, and the comparison would pass over them.
          options.headerItems = true;
          options.answers = answers;
          ExpectLoadsAlike(bytes, options);
        }
      }
    }
  }
}

TEST(LoadBytes, AFormatGivenAndThreadsLoadAsFromTheFile) {
  const std::string text = LongLas();
  // The text is LAS 2.0, so two of these formats do not suit it: a load under the wrong format
  // must also end the same way from memory as from a file.
  for (const InputFormat format : {InputFormat::Las, InputFormat::Binary, InputFormat::Las3}) {
    SCOPED_TRACE(lasload::FormatName(format));
    LoadOptions options;
    options.format = format;
    options.settings.threads = 4;
    // Lowered far below the size of the text, some hundreds of kilobytes, so that the four threads
    // have a section to share.
    options.settings.parallelBytes = 1024;
    ExpectLoadsAlike(text, options);
  }
}

// The bytes are read where they are, named as the caller says: no file is looked for.
TEST(LoadBytes, ANameThatIsNoFileNamesTheMessagesAndIsNeverOpened) {
  const std::string bytes = kHeader + "~A\n100 1\n101 x\n102 3\n";
  LoadOptions options;
  // Yes makes the load go on past the x; with No it would stop at that line and the third sample
  // would not be read.
  options.answers = lasload::AnswerPolicy::Yes;
  const LoadOutcome outcome =
      LoadBytes(bytes.data(), bytes.size(), "/no/such/dir/well.las", options);
  EXPECT_EQ(outcome.path, "/no/such/dir/well.las");
  EXPECT_EQ(outcome.status, lasload::LoadStatus::LoadedWithErrors);
  // Three samples of two curves are 6 values, and the x is the one that became null.
  EXPECT_EQ(outcome.loss.value_or(""), "3 samples, 1 of 6 values null");
  ASSERT_EQ(outcome.well->GetNumCurves(), 2);
  // Must hold before the third sample is read through the pointer below.
  ASSERT_EQ(outcome.well->GetCurveAt(1)->GetNumSamples(), 3);
  EXPECT_FLOAT_EQ(outcome.well->GetCurveAt(1)->GetDataPointer()[2], 3.0f);
}

// A file over bytes reads as a file of them, and refuses a write as a file opened to read.
TEST(LoadBytes, AFileOverBytesReadsSeeksAndRefusesWrites) {
  const char bytes[] = "0123456789";
  CFile file;
  // The length is 10, which leaves out the array's closing NUL; GetLength and seeks from the end
  // count from it.
  ASSERT_TRUE(file.OpenBytes(bytes, 10, "mem.las"));
  // A file that is already open refuses a second Open and keeps the bytes it has, as the reads
  // below show.
  EXPECT_FALSE(file.Open("other", CFile::modeRead));
  char got[8] = {};
  EXPECT_EQ(file.Read(got, 4), 4u);
  EXPECT_EQ(std::string(got, 4), "0123");
  // Asks for 8 bytes at offset 8 and gets the 2 that are left. ReadAt leaves the position alone:
  // it is still 4, where Read put it.
  EXPECT_EQ(file.ReadAt(8, got, 8), 2u);
  EXPECT_EQ(std::string(got, 2), "89");
  EXPECT_EQ(file.GetPosition(), 4u);
  EXPECT_EQ(file.Seek(-3, CFile::end), 7u);
  // A seek past the end is allowed; the read after it gives 0 bytes and no exception.
  EXPECT_EQ(file.Seek(20, CFile::begin), 20u);
  EXPECT_EQ(file.Read(got, 8), 0u);
  EXPECT_EQ(file.GetLength(), 10u);
  // The three ways a seek fails: before the start, before the start counted from the end (10 - 11
  // = -1), and a sum with the current 20 that overflows 64 bits.
  for (const auto& [offset, from] :
       {std::pair{std::int64_t{-1}, CFile::begin}, std::pair{std::int64_t{-11}, CFile::end},
        std::pair{INT64_MAX, CFile::current}}) {
    try {
      file.Seek(offset, from);
      ADD_FAILURE() << "a seek to " << offset << " from " << from;
    } catch (const CFileException& e) {
      EXPECT_EQ(e.m_cause, CFileException::badSeek);
    }
  }
  // A refused seek leaves the position where it was.
  EXPECT_EQ(file.GetPosition(), 20u);
  try {
    file.Write("x", 1);
    ADD_FAILURE() << "a write";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    // The exception carries the name given to OpenBytes, though no such file was opened.
    EXPECT_STREQ(e.m_strFileName.c_str(), "mem.las");
  }
  CFile moved(std::move(file));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(moved.IsOpen());
  // The same address, not just equal content: the file reads the caller's bytes in place, so they
  // must outlive it, also after a move.
  EXPECT_EQ(moved.GetBytes(), bytes);
  moved.Close();
  EXPECT_FALSE(moved.IsOpen());
  CFile empty;
  // A null pointer is accepted with length 0: the file is open and simply at its end.
  ASSERT_TRUE(empty.OpenBytes(nullptr, 0, "empty"));
  EXPECT_EQ(empty.Read(got, 8), 0u);
}

}  // namespace

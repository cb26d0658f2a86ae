/*
 * Runs a LAS reader on small files built in memory and checks what a user and a host would get:
 * the message boxes shown, the int status thrown, the values in the reader's buffers and the
 * curves of the loaded well. LasFile and Range build the text, TempFile puts it on disk, and a
 * RecordingHandler supplies the answers to prompts and records the boxes. Most data-section
 * behaviour sits in the kCases table, which one parameterized test runs through Open, Load and a
 * comparison of boxes and buffers. The separate tests below it cover what the table cannot
 * express, such as a file changed between Open and Load, direct curve reads and seek positions.
 * The handler has to exist before Load, since boxes are shown during it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/CException.h"
#include "reader/HuxReaderLAS.h"
#include "tests/support/RecordingHandler.h"
#include "tests/support/TempFile.h"
#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekWell.h"

namespace {

// Entries that no value reached are expected to hold this number. It is exact in a float, so the
// tests can compare with plain equality.
constexpr float X = -999.25f;  // the null value
// Style of the boxes that ask a question: each one expected in a case uses up one entry of that
// case's answers.
constexpr unsigned kPrompt = MB_YESNO | MB_ICONERROR;
// Style of the boxes that only inform. They take no entry from the answers, and what follows is
// fixed: the load stops, except after kExtra.
constexpr unsigned kError = MB_OK | MB_ICONERROR;

// One expected message box; text and style must both match exactly.
struct Box {
  std::string text;
  unsigned style;
};

// The counts include the depth column, so a line "1000 1.5" in a file of DEPT and two curves gives
// expected 3, found 2. The depth is passed as text because the box shows it with six decimals, as
// in "1000.000000".
std::string TooFew(int expected, int found, const char* depth) {
  return "Error: there were not enough curve values in the ~A section to match the ~C "
         "definitions. Expected " +
         std::to_string(expected) + " values, found " + std::to_string(found) + " at depth " +
         depth + ". Continue?";
}
// With no curves defined the expected count is 0, so "1000 1.5 2.5" gives expected 0, found 3.
std::string TooMany(int expected, int found, const char* depth) {
  return "There were more curve values found in the ~A section than curves with ~C "
         "definitions. Expected " +
         std::to_string(expected) + " values, found " + std::to_string(found) + " at depth " +
         depth + ". Continue?";
}
// The token is quoted as it stands in the file, including a carriage return inside it.
std::string NotANumber(const char* token, const char* depth) {
  return std::string("A non-number '") + token + "' was found in the data section at depth " +
         depth + ". Continue?";
}
// Only complete samples count as found: wrapped data that end after "1000.5" and "3.5" of a second
// three-value sample give expected 2, found 1.
std::string NotEnough(int expected, int found) {
  return "There are not enough samples in this file to match the start, stop, and step "
         "values.  Expected:" +
         std::to_string(expected) + " samples, only found " + std::to_string(found) + " samples.";
}
// Names the depth of the sample being read when the empty line came: after one good sample at 1000
// with a step of 0.5 that is 1000.500000.
std::string DataPortion(const char* depth) {
  return std::string("Error reading the data portion of the file at depth: ") + depth;
}
// The depth is that of the sample before the bad line. For the first sample this is one step
// before the start, 1000 - 0.5 = 999.500000.
std::string DepthLine(const char* depth) {
  return std::string(
             "There was a problem reading the depth line of a wrapped sample in the ~A section. "
             "There are probably too few values for the sample at depth ") +
         depth;
}
// Found is the count the sample would reach with the whole line: two values held plus a line of
// two gives 4 against 3. The text is compared character for character, so its double blank and its
// missing punctuation are part of the expectation.
std::string WrappedCount(int expected, int found, const char* depth) {
  return "There were problems reading a wrapped sample in the ~A section There may be more "
         "values in this sample than expected, or the previous sample may have too few values."
         "  Expected " +
         std::to_string(expected) + " values, found " + std::to_string(found) + " at depth " +
         depth + ".";
}
// Goes with status 0: the load succeeds and the extra line is ignored.
const char* const kExtra = "There is an extra sample in this LAS file!";

// Expects text with bare line feeds; a line that already ends in CR LF would get a second carriage
// return.
std::string ToCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// A LAS file of numCurves curves (DEPT first) whose data section is the given text.
std::string LasFile(const std::string& data, int numCurves = 3, bool wrapped = false,
                    const std::string& range = "STRT.M 1000 :\nSTOP.M 1001 :\nSTEP.M 0.5 :\n") {
  // The NULL value written here has to agree with X, which the tests expect in unfilled entries.
  std::string text = "~Version\nVERS. 2.0 :\nWRAP. " + std::string(wrapped ? "YES" : "NO") +
                     " :\n~Well\n" + range + "NULL. -999.25 :\n~Curve\n";
  // Gives DEPT, C1, C2 and so on; with numCurves 0 the ~C section stays empty.
  for (int k = 0; k < numCurves; ++k) text += (k ? "C" + std::to_string(k) : "DEPT") + ". :\n";
  // The data follow the ~A line directly and get no line feed of their own, so a case can end its
  // data in the middle of a line.
  return text + "~A DEPT\n" + data;
}

// The range lines of a header that gives n samples from start by step (a count below 0 is a step
// against the range, which the header loader refuses).
std::string Range(int n, double start = 1000, double step = 0.5) {
  // Start and stop are both samples, hence n - 1 steps: n = 3 from 1000 by 0.5 stops at 1001, and
  // n = 0 stops at 999.5, one step before the start. %g keeps six significant digits, enough for
  // depths like 1000.5.
  char text[128];
  std::snprintf(text, sizeof text, "STRT.M %g :\nSTOP.M %g :\nSTEP.M %g :\n", start,
                start + (n - 1) * step, step);
  return text;
}

// Loads the opened file as a host does; returns the int status the load threw, or 0.
int Load(HuxReaderLAS& reader, HuxDekWell& well) {
  // Only an int is caught; a CFileException passes through to the calling test.
  try {
    reader.Load(well);
  } catch (int status) {
    return status;
  }
  return 0;
}

// Buffer k of the reader's last read, every entry.
std::vector<float> Buffer(const HuxReaderLAS& reader, int k) {
  // A missing buffer gives an empty vector, which differs from an existing one: even with no
  // samples a buffer has its spare entry.
  const float* b = reader.GetBuffer(k);
  return b ? std::vector<float>(b, b + reader.GetBufferEntries()) : std::vector<float>();
}

void ExpectBoxes(const RecordingHandler& handler, const std::vector<Box>& boxes) {
  // The loop indexes both lists, so their sizes must agree first. A failed ASSERT leaves only this
  // function, and the calling test goes on.
  ASSERT_EQ(handler.Boxes().size(), boxes.size());
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(handler.Boxes()[b].text, boxes[b].text);
    EXPECT_EQ(handler.Boxes()[b].style, boxes[b].style);
  }
}

// One row of the table: a data section, the header options around it, and the outcome expected
// from a single load.
struct Case {
  // Also becomes the test's name once everything but letters and digits is dropped, so names must
  // still differ after that.
  const char* name;
  std::string data;
  // The count the header announces, set apart from the number of lines in data so that a case can
  // make the two disagree.
  int numSamples;
  // Replies to the prompts, in the order in which they appear.
  std::vector<int> answers;
  std::vector<Box> boxes;
  // 0 when the load runs through, -10 after a No or a wrapped sample that does not fit, -11 when
  // the data end too early.
  int status;
  std::vector<std::vector<float>> columns;  // expected buffers without their spare entry
  // The setters return the object itself, so a row can chain them, as in O().Wrapped().LfOnly().
  struct Options {
    bool wrapped = false;
    int numCurves = 3;
    double start = 1000;
    double step = 0.5;
    bool lfOnly = false;  // the row counts characters, or has an empty line, of an LF file
    Options& Wrapped() {
      wrapped = true;
      return *this;
    }
    Options& Curves(int n) {
      numCurves = n;
      return *this;
    }
    // With three samples the header then runs from 1001 down to 1000. A load that succeeds leaves
    // the buffers ascending, while one that stops leaves them in file order.
    Options& Descending() {
      start = 1001;
      step = -0.5;
      return *this;
    }
    Options& LfOnly() {
      lfOnly = true;
      return *this;
    }
  } options = {};
};
using O = Case::Options;

// Eight characters padded with blanks to 255, the longest piece read at once. Text appended to it
// arrives as a separate line: in kWide + "2.5" the 2.5 becomes the depth of the next sample. It
// must be defined before kCases, which builds strings from it during initialization.
const std::string kWide = [] {
  std::string line = "1000 1.5";
  line.resize(255, ' ');
  return line;
}();
// 252 characters plus the three of "2.5" make exactly 255, so the last value still belongs to the
// line.
const std::string kFullPiece = [] {
  std::string line = "1000 1.5";
  line.resize(252, ' ');
  return line + "2.5";
}();

// clang-format off
const Case kCases[] = {
    {"three samples in order", "1000 1.5 2.5\n1000.5 3.5 4.5\n1001 5.5 6.5\n", 3, {}, {}, 0,
     {{1000, 1000.5, 1001}, {1.5, 3.5, 5.5}, {2.5, 4.5, 6.5}}},
    {"tabs and runs of blanks separate like one blank", "\t1000\t\t1.5   2.5  \n", 1, {}, {}, 0,
     {{1000}, {1.5}, {2.5}}},
    {"white space of every kind around a line goes", "\v\f 1000\t1.5 2.5 \f\r\v\n", 1, {}, {},
     0, {{1000}, {1.5}, {2.5}}},
    {"a carriage return inside a line stays in its token", "1000 1.5\r2.5\n", 1,
     {IDYES, IDYES},
     {{TooFew(3, 2, "1000.000000"), kPrompt}, {NotANumber("1.5\r2.5", "1000.000000"), kPrompt}},
     0, {{1000}, {X}, {X}}},
    {"a sign or a point alone is 0; long integer parts are converted",
     "1000 - 12345678901\n1000.5 . -0.0000000001\n", 2, {}, {}, 0,
     {{1000, 1000.5}, {0, 0}, {12345678901.0f, -1e-10f}}},
    {"a 255-character line is one line", kFullPiece + "\n", 1, {}, {}, 0, {{1000}, {1.5}, {2.5}},
     O().LfOnly()},
    {"too few values, Yes stores those present", "1000 1.5\n1000.5 3.5 4.5\n", 2, {IDYES},
     {{TooFew(3, 2, "1000.000000"), kPrompt}}, 0, {{1000, 1000.5}, {1.5, 3.5}, {X, 4.5}}},
    {"too few values, No stores nothing of the line", "1000 1.5 2.5\n1000.5 3.5\n", 2, {IDNO},
     {{TooFew(3, 2, "1000.500000"), kPrompt}}, -10, {{1000, X}, {1.5, X}, {2.5, X}}},
    {"too many values, Yes stores the first ones", "1000 1.5 2.5 3.5\n", 1, {IDYES},
     {{TooMany(3, 4, "1000.000000"), kPrompt}}, 0, {{1000}, {1.5}, {2.5}}},
    {"too many values, No", "1000 1.5 2.5 3.5\n", 1, {IDNO},
     {{TooMany(3, 4, "1000.000000"), kPrompt}}, -10, {{X}, {X}, {X}}},
    {"non-number, Yes keeps the values before it", "1000 abc 2.5\n1000.5 3.5 4.5\n", 2, {IDYES},
     {{NotANumber("abc", "1000.000000"), kPrompt}}, 0, {{1000, 1000.5}, {X, 3.5}, {X, 4.5}}},
    {"non-number, No keeps the values before it and stops", "1000 1.5 2.5\n1000.5 3.5 x\n", 2,
     {IDNO}, {{NotANumber("x", "1000.500000"), kPrompt}}, -10,
     {{1000, 1000.5}, {1.5, 3.5}, {2.5, X}}},
    {"an exponent is a non-number", "1000 1.5E+03 2.5\n", 1, {IDYES},
     {{NotANumber("1.5E+03", "1000.000000"), kPrompt}}, 0, {{1000}, {X}, {X}}},
    {"count prompt comes before the non-number prompt", "1000 abc\n", 1, {IDYES, IDYES},
     {{TooFew(3, 2, "1000.000000"), kPrompt}, {NotANumber("abc", "1000.000000"), kPrompt}}, 0,
     {{1000}, {X}, {X}}},
    {"No to the count prompt stops before conversion", "1000 abc\n", 1, {IDNO},
     {{TooFew(3, 2, "1000.000000"), kPrompt}}, -10, {{X}, {X}, {X}}},
    {"a line of blanks finds no value", "1000 1.5 2.5\n \t \n", 2, {IDYES},
     {{TooFew(3, 0, "1000.500000"), kPrompt}}, 0, {{1000, X}, {1.5, X}, {2.5, X}}},
    {"an empty line ends the data", "1000 1.5 2.5\n\n1001 5.5 6.5\n", 3, {},
     {{DataPortion("1000.500000"), kError}}, -11, {{1000, X, X}, {1.5, X, X}, {2.5, X, X}},
     O().LfOnly()},
    {"too few lines", "1000 1.5 2.5\n1000.5 3.5 4.5\n", 3, {}, {{NotEnough(3, 2), kError}}, -11,
     {{1000, 1000.5, X}, {1.5, 3.5, X}, {2.5, 4.5, X}}},
    {"last line without a line feed", "1000 1.5 2.5\n1000.5 3.5 4.5", 2, {}, {}, 0,
     {{1000, 1000.5}, {1.5, 3.5}, {2.5, 4.5}}},
    {"empty data section", "", 2, {}, {{NotEnough(2, 0), kError}}, -11, {{X, X}, {X, X}, {X, X}}},
    {"a NUL byte ends the data", std::string("1000 1.5 2.5\n\0001000.5 3.5 4.5\n", 28), 2, {},
     {{NotEnough(2, 1), kError}}, -11, {{1000, X}, {1.5, X}, {2.5, X}}},
    {"an extra sample is reported and ignored", "1000 1.5 2.5\n1000.5 3.5 4.5\n", 1, {},
     {{kExtra, kError}}, 0, {{1000}, {1.5}, {2.5}}},
    {"a trailing line of 7 characters is no sample", "1000 1.5 2.5\n1 2 3 4\n", 1, {}, {}, 0,
     {{1000}, {1.5}, {2.5}}, O().LfOnly()},
    {"no sample expected, but a line", "1000 1.5 2.5\n", 0, {}, {{kExtra, kError}}, 0,
     {{}, {}, {}}},
    {"descending: depth named from STRT, buffers reversed",
     "1001 5.5 6.5\n1000.5 3.5\n1000 1.5 2.5\n", 3, {IDYES},
     {{TooFew(3, 2, "1000.500000"), kPrompt}}, 0,
     {{1000, 1000.5, 1001}, {1.5, 3.5, 5.5}, {2.5, X, 6.5}}, O().Descending()},
    {"descending file that stops stays in file order", "1001 5.5 6.5\n1000.5 x 4.5\n", 3,
     {IDNO}, {{NotANumber("x", "1000.500000"), kPrompt}}, -10,
     {{1001, 1000.5, X}, {5.5, X, X}, {6.5, X, X}}, O().Descending()},
    {"no curves defined: every line has too many values", "1000 1.5 2.5\n", 1, {IDYES},
     {{TooMany(0, 3, "1000.000000"), kPrompt}}, 0, {}, O().Curves(0)},
    {"a line longer than 255 characters arrives in pieces", kWide + "2.5\n", 2, {IDYES, IDYES},
     {{TooFew(3, 2, "1000.000000"), kPrompt}, {TooFew(3, 1, "1000.500000"), kPrompt}}, 0,
     {{1000, 2.5}, {1.5, X}, {X, X}}, O().LfOnly()},
    {"the line feed after a full 255-character piece ends that line",
     kWide + "\n1000.5 3.5 4.5\n", 2, {IDYES}, {{TooFew(3, 2, "1000.000000"), kPrompt}}, 0,
     {{1000, 1000.5}, {1.5, 3.5}, {X, 4.5}}, O().LfOnly()},

    {"wrapped: one value per line", "1000\n1.5\n2.5\n1000.5\n3.5 4.5\n", 2, {}, {}, 0,
     {{1000, 1000.5}, {1.5, 3.5}, {2.5, 4.5}}, O().Wrapped()},
    {"wrapped: a line that would end past the last curve", "1000\n1.5\n1000.5 2.5\n", 1, {},
     {{WrappedCount(3, 4, "1000.000000"), kError}}, -10, {{X}, {X}, {X}}, O().Wrapped()},
    {"wrapped: blank lines inside a sample are skipped", "1000\n  \t\n1.5 2.5\n", 1, {}, {}, 0,
     {{1000}, {1.5}, {2.5}}, O().Wrapped()},
    // The first sample is one value short, so it takes the next depth line as its last value.
    {"wrapped: the depth line box names the sample before", "1000\n1.5\n1000.5\n3.5 4.5\n", 2,
     {}, {{DepthLine("1000.000000"), kError}}, -10, {{1000, X}, {1.5, X}, {1000.5, X}},
     O().Wrapped()},
    {"wrapped: a bad first depth line names STRT - STEP", "1000 1.5\n2.5\n", 1, {},
     {{DepthLine("999.500000"), kError}}, -10, {{X}, {X}, {X}}, O().Wrapped()},
    {"wrapped: too many values", "1000\n1.5 2.5\n1000.5\n3.5 4.5 5.5\n", 2, {},
     {{WrappedCount(3, 4, "1000.500000"), kError}}, -10, {{1000, X}, {1.5, X}, {2.5, X}},
     O().Wrapped()},
    {"wrapped: an empty line inside a sample ends the data", "1000\n\n1.5 2.5\n", 1, {},
     {{DataPortion("1000.000000"), kError}}, -11, {{X}, {X}, {X}},
     O().Wrapped().LfOnly()},
    {"wrapped: the data end inside a sample", "1000\n1.5 2.5\n1000.5\n3.5", 2, {},
     {{NotEnough(2, 1), kError}}, -11, {{1000, X}, {1.5, X}, {2.5, X}}, O().Wrapped()},
    {"wrapped: a non-number still prompts", "1000\n1.5 abc\n", 1, {IDNO},
     {{NotANumber("abc", "1000.000000"), kPrompt}}, -10, {{1000}, {1.5}, {X}}, O().Wrapped()},
    {"wrapped with no curves: the depth has no buffer", "1000\n", 1, {}, {}, 0, {},
     O().Wrapped().Curves(0)},
};
// clang-format on

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Has no state of its own; it only ties the Case parameter to the tests.
class DataSection : public ::testing::TestWithParam<Case> {};

TEST_P(DataSection, ShowsTheBoxesAndStoresTheValues) {
  const Case& c = GetParam();
  const Case::Options& o = c.options;
  // Each case runs with both line endings and must give the same result, unless its outcome
  // depends on the exact length of a line.
  for (const bool crlf : {false, true}) {
    if (crlf && o.lfOnly) continue;
    SCOPED_TRACE(crlf ? "CR LF" : "LF");
    // The header is converted along with the data, so the CR LF run is a uniform file.
    const std::string text =
        LasFile(c.data, o.numCurves, o.wrapped, Range(c.numSamples, o.start, o.step));
    TempFile file(crlf ? ToCrLf(text) : text);
    RecordingHandler handler(c.answers);
    HuxReaderLAS reader;
    reader.Open(file.c_str(), CFile::modeRead);
    HuxDekWell well;
    EXPECT_EQ(Load(reader, well), c.status);
    ExpectBoxes(handler, c.boxes);
    // Holds for loads that fail as well: every defined curve has a buffer by then. It also guards
    // the indexing of c.columns, which has one column per curve.
    ASSERT_EQ(reader.GetNumBuffers(), o.numCurves);
    for (int k = 0; k < o.numCurves; ++k) {
      SCOPED_TRACE(k);
      // The table leaves out the spare entry, which must still be null: a value there would mean a
      // write past the last sample.
      std::vector<float> expected = c.columns[static_cast<std::size_t>(k)];
      expected.push_back(X);  // the spare entry
      EXPECT_EQ(Buffer(reader, k), expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DataSection, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                           // Test names may hold only letters, digits and underscores, so "too few
                           // lines" becomes "toofewlines".
                           std::string name;
                           for (const char* q = p.param.name; *q; ++q) {
                             // The cast is needed because isalnum is undefined for a negative
                             // char.
                             if (std::isalnum(static_cast<unsigned char>(*q))) name += *q;
                           }
                           return name;
                         });

// Counterpart of the table's "an empty line ends the data". With CR LF the line still holds a
// carriage return, so it counts as a sample without values: the user is asked, and after Yes the
// next line goes to the third entry while the second stays null.
TEST(HuxReaderLAS, CrLfEmptyLineIsALineOfNoValue) {
  TempFile file(ToCrLf(LasFile("1000 1.5 2.5\n\n1001 5.5 6.5\n")));
  RecordingHandler handler({IDYES});
  HuxReaderLAS reader;
  reader.Open(file.c_str(), CFile::modeRead);
  HuxDekWell well;
  EXPECT_EQ(Load(reader, well), 0);
  ExpectBoxes(handler, {{TooFew(3, 0, "1000.500000"), kPrompt}});
  EXPECT_EQ(Buffer(reader, 0), (std::vector<float>{1000, X, 1001, X}));
}

// The limit is eight characters, line feed excluded: "1 2 3 4" has seven and is ignored, but its
// carriage return makes it eight and it is reported. Load succeeds either way.
TEST(HuxReaderLAS, ExtraLineCountsItsCarriageReturn) {
  struct Row {
    std::string tail;
    bool reported;
  };
  const Row rows[] = {
      {"1 2 3 4\n", false}, {"1 2 3 4\r\n", true}, {"12345678", true}, {"\n", false}, {"", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tail);
    TempFile file(LasFile("1000 1.5 2.5\n" + row.tail, 3, false, Range(1)));
    RecordingHandler handler;
    HuxReaderLAS reader;
    reader.Open(file.c_str(), CFile::modeRead);
    HuxDekWell well;
    EXPECT_EQ(Load(reader, well), 0);
    EXPECT_EQ(handler.Boxes().size(), row.reported ? 1u : 0u);
  }
}

// Wrapped files of 256 and of 300 curves, ten values a line, loaded end to end.
TEST(HuxReaderLAS, WideWrappedFilesHoldABufferPerCurve) {
  for (const int numCurves : {256, 300}) {
    SCOPED_TRACE(numCurves);
    std::string data;
    for (int s = 0; s < 3; ++s) {
      // to_string gives "1000.500000", and its first six characters are "1000.5".
      data += std::to_string(1000 + s * 0.5).substr(0, 6) + "\n";
      for (int k = 1; k < numCurves; ++k) {
        // The value encodes its place: curve 7 of sample 2 holds 2007, so a value stored in the
        // wrong buffer or row shows up. The line breaks after each tenth value and after the last,
        // which leaves a short final line.
        data += std::to_string(s * 1000 + k) + (k % 10 == 0 || k == numCurves - 1 ? "\n" : " ");
      }
    }
    TempFile file(LasFile(data, numCurves, true));
    RecordingHandler handler;
    HuxReaderLAS reader;
    reader.Open(file.c_str(), CFile::modeRead);
    HuxDekWell well;
    // Called directly, not through the helper, because no status is expected here and a throw
    // should fail the test.
    reader.Load(well);
    EXPECT_TRUE(handler.Boxes().empty());
    ASSERT_EQ(well.GetNumCurves(), numCurves);
    const HuxDekCurve& depth = *well.GetCurveAt(0);
    EXPECT_EQ(std::vector<float>(depth.GetDataPointer(), depth.GetDataPointer() + 3),
              (std::vector<float>{1000, 1000.5, 1001}));
    for (int k = 1; k < numCurves; ++k) {
      const HuxDekCurve& curve = *well.GetCurveAt(k);
      ASSERT_EQ(curve.GetNumSamples(), 3);
      ASSERT_EQ(curve.GetDataPointer()[2], float(2000 + k)) << k;
    }
    // A curve asks for exactly its own count, however many samples the buffers hold.
    HuxDekCurve shorter(well, 2, numCurves, "LAST", "", "", "");
    EXPECT_EQ(reader.ReadIntoCRawCurve(shorter), 2);
    // Curve indexes count from 1, so index numCurves is the last buffer. Its sample 1 is 1255 for
    // 256 curves and 1299 for 300.
    EXPECT_EQ(shorter.GetDataPointer()[1], float(1000 + numCurves - 1));
  }
}

// Covers the arguments of a direct read: first and count select the same positions in the buffer
// and in the curve, and a range that does not fit is refused whole.
TEST(HuxReaderLAS, ReadCurveValuesCopiesOnlyFromAnExistingBuffer) {
  TempFile file(LasFile("1000 1.5 2.5\n1000.5 3.5 4.5\n1001 5.5 6.5\n"));
  HuxReaderLAS reader;
  reader.Open(file.c_str(), CFile::modeRead);
  HuxDekWell well;
  ASSERT_EQ(Load(reader, well), 0);

  HuxDekCurve b(well, 3, 3, "B", "", "", "");
  // Index 3 is the third column. Starting at 1 for two values fills entries 1 and 2 with 4.5 and
  // 6.5 and leaves entry 0 null.
  EXPECT_EQ(reader.ReadCurveValues(b, 1, 2), 2);
  EXPECT_EQ(std::vector<float>(b.GetDataPointer(), b.GetDataPointer() + 3),
            (std::vector<float>{X, 4.5, 6.5}));
  EXPECT_EQ(reader.ReadCurveValues(b, 0, 0), 0);

  struct Row {
    const char* name;
    int index;
    int numSamples;
    int first;
    int count;
  };
  // Each row breaks one bound and keeps the others. The buffers hold four entries, three samples
  // and the spare, so a count of 5 is too long even though that curve has room for it.
  const Row refused[] = {
      {"column 0", 0, 3, 0, 3},
      {"column past the buffers", 4, 3, 0, 3},
      {"negative first", 1, 3, -1, 2},
      {"past the buffer's spare entry", 1, 5, 0, 5},
      {"past the curve's array", 1, 2, 0, 3},
  };
  for (const Row& row : refused) {
    SCOPED_TRACE(row.name);
    HuxDekCurve curve(well, row.numSamples, row.index, "C", "", "", "");
    EXPECT_EQ(reader.ReadCurveValues(curve, row.first, row.count), 0);
    // A refused read must not copy even the part that would have fitted.
    for (int s = 0; s < row.numSamples; ++s) EXPECT_EQ(curve.GetDataPointer()[s], X);
  }
}

// Range(-1) writes a stop of 999 below the start of 1000 with a step of +0.5. The load still
// returns 0, and the buffers consist of their spare entry alone.
TEST(HuxReaderLAS, NegativeSampleCountReadsNothingAndShowsNothing) {
  TempFile file(LasFile("1000 1.5 2.5\n", 3, false, Range(-1)));
  RecordingHandler handler;
  HuxReaderLAS reader;
  reader.Open(file.c_str(), CFile::modeRead);
  HuxDekWell well;
  EXPECT_EQ(Load(reader, well), 0);
  // The header loader's box alone: the data reader shows nothing.
  ASSERT_EQ(handler.Boxes().size(), 1u);
  // rfind with position 0 can match only at the beginning, so this tests the prefix of the text.
  EXPECT_EQ(handler.Boxes()[0].text.rfind("The start, stop, and step values", 0), 0u);
  EXPECT_EQ(reader.GetNumSamples(), -1);
  ASSERT_EQ(reader.GetNumBuffers(), 3);
  EXPECT_EQ(Buffer(reader, 2), (std::vector<float>{X}));
  HuxDekCurve curve(well, -1, 1, "DEPT", "", "", "");
  EXPECT_EQ(reader.ReadIntoCRawCurve(curve), 0);
}

// Differs from a file that is short from the start, which gets a box and status -11: here the data
// shrink after Open, and the failure arrives as a CFileException.
TEST(HuxReaderLAS, DataCutShortSinceOpenThrowsTheFileException) {
  const std::string text = LasFile("1000 1.5 2.5\n1000.5 3.5 4.5\n", 3, false, Range(2));
  TempFile file(text);
  RecordingHandler handler;
  HuxReaderLAS reader;
  reader.Open(file.c_str(), CFile::modeRead);
  // Must come between Open and Load. It drops the last five bytes, leaving the first sample intact
  // in the file.
  file.Write(text.substr(0, text.size() - 5));
  HuxDekWell well;
  try {
    reader.Load(well);
    FAIL() << "no exception";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::endOfFile);
  }
  EXPECT_TRUE(handler.Boxes().empty());
  // Two samples and the spare entry, all null: not even the complete first sample was stored
  // before the exception.
  EXPECT_EQ(Buffer(reader, 0), (std::vector<float>{X, X, X}));
}

TEST(HuxReaderLAS, ASecondLoadReplacesTheBuffers) {
  TempFile file(LasFile("1000 1.5 2.5\n1000.5 3.5 4.5\n", 3, false, Range(2)));
  RecordingHandler handler;
  HuxReaderLAS reader;
  reader.Open(file.c_str(), CFile::modeRead);
  HuxDekWell first;
  ASSERT_EQ(Load(reader, first), 0);
  // Other values in the same places: the header read once still describes the file.
  file.Write(LasFile("1000 7.5 8.5\n1000.5 9.5 0.5\n", 3, false, Range(2)));
  HuxDekWell second;
  ASSERT_EQ(Load(reader, second), 0);
  EXPECT_TRUE(handler.Boxes().empty());
  // Still three, not six: the second load does not append to the buffers of the first.
  EXPECT_EQ(reader.GetNumBuffers(), 3);
  EXPECT_EQ(Buffer(reader, 1), (std::vector<float>{7.5, 9.5, X}));
  // The first well keeps the buffer it was given.
  const float* kept = first.GetCurveAt(1)->GetDataPointer();
  EXPECT_EQ(std::vector<float>(kept, kept + 2), (std::vector<float>{1.5, 3.5}));
}

TEST(HuxReaderLAS, DepthsAndPositions) {
  TempFile file(LasFile(std::string(40, 'x'), 3, false, Range(5, 1001, -0.5)));
  RecordingHandler handler;
  HuxReaderLAS reader;
  reader.Open(file.c_str(), CFile::modeRead);
  HuxDekWell well;
  // Needed all the same, because the depths and positions below rest on the header it reads. Its
  // status is ignored, as 40 letters are no valid sample.
  Load(reader, well);  // the data do not matter here
  EXPECT_EQ(reader.GetDepth(0), 1001.0f);
  EXPECT_EQ(reader.GetDepth(2), 1000.0f);
  // One step before the start: 1001 + 0.5. The index is not clamped to the samples.
  EXPECT_EQ(reader.GetDepth(-1), 1001.5f);
  // Maps a file position to its place in ascending order: in a descending file of five samples, s
  // becomes 4 - s.
  EXPECT_EQ(reader.GetFixedSample(0), 4);
  EXPECT_EQ(reader.GetFixedSample(4), 0);
  // The data are exactly the last 40 bytes, since LasFile adds nothing after them.
  const std::uint64_t dataStart = file.Read().size() - 40;
  EXPECT_EQ(reader.SeekToCurveDataAt(1, 5), dataStart);
  // The offset is (index - 1) * samples * 4 bytes: 1 * 5 * 4 = 20 here, and 2 * 2^30 * 4 = 2^33 in
  // the next check.
  EXPECT_EQ(reader.SeekToCurveDataAt(2, 5), dataStart + 20);
  // Offsets beyond 32 bits do not wrap.
  EXPECT_EQ(reader.SeekToCurveDataAt(3, 1 << 30), dataStart + (std::uint64_t{1} << 33));
}

// Open and Load as a host calls them: the header loader sets the count and calls the data
// reader, then fills every curve from its buffer.
TEST(HuxReaderLAS, LoadFillsTheWellsCurves) {
  struct Row {
    const char* name;
    std::string file;
    int status;
    std::vector<Box> boxes;
    std::vector<std::vector<float>> curves;
  };
  const char* descending = "STRT.M 1001 :\nSTOP.M 1000 :\nSTEP.M -0.5 :\n";
  // The first four rows store the same samples in different layouts and must give identical
  // curves, so the descending file has to come out ascending.
  const Row rows[] = {
      {"ascending",
       LasFile("1000 1.5 2.5\n1000.5 3.5 4.5\n1001 5.5 6.5\n"),
       0,
       {},
       {{1000, 1000.5, 1001}, {1.5, 3.5, 5.5}, {2.5, 4.5, 6.5}}},
      {"CR LF",
       ToCrLf(LasFile("1000 1.5 2.5\n1000.5 3.5 4.5\n1001 5.5 6.5\n")),
       0,
       {},
       {{1000, 1000.5, 1001}, {1.5, 3.5, 5.5}, {2.5, 4.5, 6.5}}},
      {"wrapped",
       LasFile("1000\n1.5\n2.5\n1000.5\n3.5 4.5\n1001\n5.5 6.5\n", 3, true),
       0,
       {},
       {{1000, 1000.5, 1001}, {1.5, 3.5, 5.5}, {2.5, 4.5, 6.5}}},
      {"descending",
       LasFile("1001 5.5 6.5\n1000.5 3.5 4.5\n1000 1.5 2.5\n", 3, false, descending),
       0,
       {},
       {{1000, 1000.5, 1001}, {1.5, 3.5, 5.5}, {2.5, 4.5, 6.5}}},
      // The load stops before the curves are filled: they keep their null values.
      {"too few samples",
       LasFile("1000 1.5 2.5\n1000.5 3.5 4.5\n"),
       -11,
       {{NotEnough(3, 2), kError}},
       {{X, X, X}, {X, X, X}, {X, X, X}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempFile file(row.file);
    RecordingHandler handler;
    HuxReaderLAS reader;
    reader.Open(file.c_str(), CFile::modeRead);
    HuxDekWell well;
    int status = 0;
    try {
      reader.Load(well);
    } catch (int thrown) {
      status = thrown;
    }
    // The curves are checked after a thrown status too, because the well must stay usable when the
    // load stops.
    EXPECT_EQ(status, row.status);
    ExpectBoxes(handler, row.boxes);
    ASSERT_EQ(well.GetNumCurves(), 3);
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      const HuxDekCurve& curve = *well.GetCurveAt(k);
      // The header's count sets the size, so the curve has three samples even when the file holds
      // only two lines.
      ASSERT_EQ(curve.GetNumSamples(), 3);
      // However the load ends, no array is left to be made by a const accessor.
      EXPECT_FALSE(curve.HasDeferredValues());
      EXPECT_EQ(std::vector<float>(curve.GetDataPointer(), curve.GetDataPointer() + 3),
                row.curves[static_cast<std::size_t>(k)]);
    }
  }
}

}  // namespace

/*
 * Writes small header texts to temporary files, loads each through a reader that records what it
 * is asked to check and fill, and compares the resulting well and reader with expected text. The
 * helpers flatten each side into one string, so a table row can state a whole outcome and a
 * mismatch shows all of it. Most rows vary only the header and the number of data bytes, since
 * that number limits the sample count a header may claim. The later tests take one small file and
 * look at the order of the load: header walk, one size check, then a fill for each curve of the
 * well.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/reader/RecordingDekReader.h"
#include "tests/support/RecordingHandler.h"
#include "tests/support/TempFile.h"
#include "wellmodel/HuxDekWell.h"

namespace {

// Six significant digits, so 4194404 prints as 4.1944e+06 and neighbouring depths look alike.
// Exact sample counts therefore go through std::to_string instead.
std::string Num(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// Gives mnemonic.unit=value:description. The value of a numeric item is printed from its number,
// so "2000.0" and "2000" would read the same; a text item shows its text as stored.
std::string Item(const HuxDekParam& p) {
  CString value;
  p.GetValue(value);
  return std::string(p.GetMnem()) + "." + p.GetUnit() + "=" +
         (p.IsNumeric() ? Num(p.GetValue()) : value.str()) + ":" + p.GetDesc();
}

// Items come out in the well's own order, which the expected strings fix as well: the full header
// gives STRT first and NULL last of the four, yet the well must list NULL first.
std::string Params(const HuxDekWell& well) {
  std::string s;
  for (int i = 0; i < well.GetNumParams(); ++i) s += (i ? "; " : "") + Item(*well.GetParamAt(i));
  return s;
}

std::string Info(const HuxDekWell& well) {
  std::string s;
  for (int i = 0; i < well.GetNumInfo(); ++i) s += (i ? "; " : "") + Item(*well.GetInfoAt(i));
  return s;
}

// Each curve reads name#index x samples. The index is the curve's own number, not its place in the
// well, so two curves from different loads can show the same one.
std::string Curves(const HuxDekWell& well) {
  std::string s;
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    const HuxDekCurve& c = *well.GetCurveAt(i);
    s += (i ? "; " : "") + std::string(c.GetMnem()) + "#" + std::to_string(c.GetIndex()) + "x" +
         std::to_string(c.GetNumSamples());
  }
  return s;
}

// The range as the well holds it, which differs from the reader's for a descending file: 1000 to
// 500 by -0.5 is kept here as 500 to 1000 by 0.5.
std::string WellRange(const HuxDekWell& well) {
  return Num(well.GetStart()) + " " + Num(well.GetStop()) + " " + Num(well.GetStep()) + " null " +
         Num(well.GetNull()) + " n " + std::to_string(well.GetNumSamples());
}

// The range as the header gave it, signs and order unchanged, with flip telling that the step was
// negative. An empty depth unit leaves two blanks before "n", which the expected strings must
// keep.
std::string ReaderState(const RecordingDekReader& r) {
  return Num(r.GetDStart()) + " " + Num(r.GetDStop()) + " " + Num(r.GetDStep()) + " " +
         r.GetDepthUnit().str() + " n " + std::to_string(r.GetNumSamples()) + " flip " +
         std::to_string(r.IsFlipped()) + " wrap " + std::to_string(r.IsWrapped()) + " v1 " +
         std::to_string(r.IsVersion1() ? 1 : 0);
}

// "check" is followed by the curve count of each size check and "fill" by the curves in the order
// they were filled. A bare "check fill" therefore means that neither operation was called.
std::string HandOver(const RecordingDekReader& r) {
  std::string s = "check";
  for (int n : r.checkedCurveCounts) s += " " + std::to_string(n);
  s += " fill";
  // Names and sample counts are parallel lists, one entry in each for a filled curve.
  for (std::size_t i = 0; i < r.filledCurves.size(); ++i)
    s += " " + r.filledCurves[i] + "x" + std::to_string(r.filledSampleCounts[i]);
  return s;
}

// Expects text with plain line feeds. A text that already has CR LF would get a second CR, so such
// a case must leave crlfToo false.
std::string CrLf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// A format for snprintf: the one %s takes the three range values as already printed text.
const char kRefused[] =
    "The start, stop, and step values (%s) do not give a number of samples that this file "
    "could hold. No samples were read.";

// The values must be spelled as the message prints them, with six decimals: "0.000000, 10.000000,
// 0.000000" for a step of 0.
std::string Refused(const char* values) {
  char text[512];
  std::snprintf(text, sizeof text, kRefused, values);
  return text;
}

struct LoadCase {
  const char* name;
  const char* header;  // the file is this, "~A\n" and dataBytes bytes of data
  // False where line ends are the point of the case: an empty line ends the walk, but with a CR on
  // it the line is no longer empty and the walk goes on.
  bool crlfToo;        // the same results with CR LF line ends
  // Only the length matters here. It must be large enough for the count the header claims, or the
  // row expects a refusal.
  std::size_t dataBytes;
  const char* params;
  const char* info;
  const char* curves;
  const char* well;
  const char* reader;
  const char* handOver;
  std::vector<std::string> boxes;
};

// The count to expect is (1000 - 500) / 0.5 + 1 = 1001. COMP has two colons: the first cuts
// COMPANY off as the value and the rest becomes the description.
const char kFullHeader[] =
    "~Version information\n"
    "VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\n"
    "WRAP.   NO  : ONE LINE PER DEPTH STEP\n"
    "~Well information\n"
    "STRT.M  1000 : START DEPTH\n"
    "STOP.M  500  : STOP DEPTH\n"
    "STEP.M  -0.5 : STEP\n"
    "NULL.   -999.25 : NULL VALUE\n"
    "COMP.   COMPANY:   NORTH OIL\n"
    "~Curve information\n"
    "DEPT.M  : DEPTH\n"
    "GR.GAPI : GAMMA RAY\n"
    "~Parameter information\n"
    "BHT.DEGC  35.5 : BOTTOM HOLE TEMPERATURE\n"
    "MUD.  GEL : MUD TYPE\n";

// Where a ~W gives no range, the default -999.25 stands for start, stop and step: the distance is
// 0, so the count is 0 + 1 = 1, and the negative step sets flip and reaches the well as 999.25.
// With STRT unreadable and STOP 10 the count is (10 + 999.25) / 1 + 1 = 1010.25, cut to 1010; the
// curve there keeps 0 samples because ~C came before ~W. For the size limit, 199 bytes plus
// 8,388,608 is 8,388,807, one value short of the 2 * 4,194,404 that two curves need.
const LoadCase kCases[] = {
    {"descending range, items in the writer's order",
     kFullHeader,
     true,
     1 << 16,
     "NULL.=-999.25:NULL VALUE; STRT.M=500:; STOP.M=1000:; STEP.M=0.5:; "
     "BHT.DEGC=35.5:BOTTOM HOLE TEMPERATURE",
     "COMP.=COMPANY:NORTH OIL; MUD.=GEL:MUD TYPE",
     "DEPT#1x1001; GR#2x1001",
     "500 1000 0.5 null -999.25 n 1001",
     "1000 500 -0.5 M n 1001 flip 1 wrap 0 v1 0",
     "check 2 fill DEPTx1001 GRx1001",
     {}},
    // Version 1.x: value and description of text items change places (not of numeric ones).
    {"version 1.2 in the unit field",
     "~V\nVERS.1.2: CWLS\nWRAP. YES :\n~W\nCOMP.   COMPANY:   NORTH OIL\nSTRT.FT 0 :\n"
     "STOP.FT 10 :\nSTEP.FT 1 :\n~C\nDEPT.FT :\n~P\nBHT. 35 : HOT\n",
     true,
     1 << 16,
     "STRT.FT=0:; STOP.FT=10:; STEP.FT=1:; BHT.=35:HOT",
     "COMP.=NORTH OIL:COMPANY",
     "DEPT#1x11",
     "0 10 1 null -999.25 n 11",
     "0 10 1 FT n 11 flip 0 wrap 1 v1 1",
     "check 1 fill DEPTx11",
     {}},
    {"version 1.20 in the value, lower-case sections, WRAP yes",
     "~v\nVERS.  1.20 : CWLS\nWRAP. yes :\n~w\nSTRT.M 0 :\nSTOP.M 2 :\nSTEP.M 1 :\n~c\nDEPT.M :\n",
     true,
     1 << 16,
     "STRT.M=0:; STOP.M=2:; STEP.M=1:",
     "",
     "DEPT#1x3",
     "0 2 1 null -999.25 n 3",
     "0 2 1 M n 3 flip 0 wrap 0 v1 1",
     "check 1 fill DEPTx3",
     {}},
    {"VERS without a colon puts the version in the description",
     "~V\nVERS. 1.2\n~W\nWELL. W1 : NAME\n~C\n",
     true,
     1 << 16,
     "STRT.=-999.25:; "
     "STOP.=-999.25:; STEP.=999.25:",
     "WELL.=W1:NAME",
     "",
     "-999.25 -999.25 999.25 null -999.25 n 1",
     "-999.25 -999.25 -999.25  n 1 flip 1 wrap 0 v1 0",
     "check 0 fill",
     {}},
    {"~W last before the marker is never resolved",
     "~V\nVERS. 2.0 :\n~C\nDEPT.M :\n~W\nSTRT.M 0 :\nSTOP.M 9 :\nSTEP.M 1 :\nWELL. W1 :\n",
     true,
     1 << 16,
     "",
     "WELL.=W1:",
     "DEPT#1x0",
     "-999.25 -999.25 -999.25 null -999.25 n 0",
     "0 9 1 M n 0 flip 0 wrap 0 v1 0",
     "check 1 fill DEPTx0",
     {}},
    {"no ~W: no range, no count, no message",
     "~V\nVERS. 2.0 :\n~C\nDEPT.M :\nGR.  :\n",
     true,
     0,
     "",
     "",
     "DEPT#1x0; GR#2x0",
     "-999.25 -999.25 -999.25 null -999.25 n 0",
     "-999.25 -999.25 -999.25  n 0 flip 0 wrap 0 v1 0",
     "check 2 fill DEPTx0 GRx0",
     {}},
    {"duplicate curve names are renamed",
     "~C\nDEPT.M :\nGR. :\nGR. :\nGR. :\nRES.  :\nRES_1. :\nRES. :\n",
     true,
     0,
     "",
     "",
     "DEPT#1x0; GR#2x0; GR_1#3x0; GR_2#4x0; RES#5x0; RES_1#6x0; RES_2#7x0",
     "-999.25 -999.25 -999.25 null -999.25 n 0",
     "-999.25 -999.25 -999.25  n 0 flip 0 wrap 0 v1 0",
     "check 7 fill DEPTx0 GRx0 GR_1x0 GR_2x0 RESx0 RES_1x0 RES_2x0",
     {}},
    // A STRT that is no number keeps the default but gives its unit; lower-case strt is an item.
    {"~C before ~W, odd range lines, a text NULL",
     "~C\nDEPT.M :\n~W\nSTRT.FT abc :\nSTOP.M 10 :\nSTEP.M 1 :\nstrt.M 5 :\nNULL. none :\n~P\n",
     true,
     1 << 16,
     "STRT.FT=-999.25:; STOP.FT=10:; STEP.FT=1:",
     "strt.M=5:; NULL.=none:",
     "DEPT#1x0",
     "-999.25 10 1 null -999.25 n 1010",
     "-999.25 10 1 FT n 1010 flip 0 wrap 0 v1 0",
     "check 1 fill DEPTx0",
     {}},
    {"comments, short and blank lines are skipped anywhere",
     "IGNORED. before any section :\n~W\n# STRT.M 99 :\n x\n      \nWELL.  A#1 : NAME\n~X\nA. 1 :\n"
     "~\n~C\n#DEPT.M :\nDEPT.M :\n",
     true,
     1 << 16,
     "STRT.=-999.25:; STOP.=-999.25:; STEP.=999.25:",
     "WELL.=A#1:NAME",
     "DEPT#1x1",
     "-999.25 -999.25 999.25 null -999.25 n 1",
     "-999.25 -999.25 -999.25  n 1 flip 1 wrap 0 v1 0",
     "check 1 fill DEPTx1",
     {}},
    {"an empty line ends the walk",
     "~V\nVERS. 2.0 :\n\n~W\nSTRT.M 0 :\n~C\nDEPT.M :\n",
     false,
     0,
     "",
     "",
     "",
     "-999.25 -999.25 -999.25 null -999.25 n 0",
     "-999.25 -999.25 -999.25  n 0 flip 0 wrap 0 v1 0",
     "check 0 fill",
     {}},
    {"a CR LF blank line does not",
     "~V\r\nVERS. 2.0 :\r\n\r\n~W\r\n~C\r\nDEPT.M :\r\n",
     false,
     1 << 16,
     "STRT.=-999.25:; STOP.=-999.25:; STEP.=999.25:",
     "",
     "DEPT#1x1",
     "-999.25 -999.25 999.25 null -999.25 n 1",
     "-999.25 -999.25 -999.25  n 1 flip 1 wrap 0 v1 0",
     "check 1 fill DEPTx1",
     {}},
    // Guards: the count is refused once, the reader keeps -1, the well and its curves get 0
    // samples, and the data reader is still called.
    {"a step of 0",
     "~W\nSTRT.M 0 :\nSTOP.M 10 :\nSTEP.M 0 :\n~C\nDEPT.M :\nGR. :\n",
     true,
     1 << 16,
     "STRT.M=0:; STOP.M=10:; STEP.M=0:",
     "",
     "DEPT#1x0; GR#2x0",
     "0 10 0 null -999.25 n 0",
     "0 10 0 M n -1 flip 0 wrap 0 v1 0",
     "check 2 fill DEPTx0 GRx0",
     {Refused("0.000000, 10.000000, 0.000000")}},
    {"a step of 0 on a single depth",
     "~W\nSTRT.M 5 :\nSTOP.M 5 :\nSTEP.M 0 :\n~C\nDEPT.M :\n",
     true,
     1 << 16,
     "STRT.M=5:; STOP.M=5:; STEP.M=0:",
     "",
     "DEPT#1x0",
     "5 5 0 null -999.25 n 0",
     "5 5 0 M n -1 flip 0 wrap 0 v1 0",
     "check 1 fill DEPTx0",
     {Refused("5.000000, 5.000000, 0.000000")}},
    {"a step against the range",
     "~W\nSTRT.M 0 :\nSTOP.M 10 :\nSTEP.M -1 :\n~C\nDEPT.M :\n",
     true,
     1 << 16,
     "STRT.M=0:; STOP.M=10:; STEP.M=1:",
     "",
     "DEPT#1x0",
     "0 10 1 null -999.25 n 0",
     "0 10 -1 M n -1 flip 1 wrap 0 v1 0",
     "check 1 fill DEPTx0",
     {Refused("0.000000, 10.000000, -1.000000")}},
    {"a billion samples in a small file",
     "~W\nSTRT.M 0 :\nSTOP.M 1000000000 :\nSTEP.M 1 :\n~C\nDEPT.M :\n",
     true,
     1 << 16,
     "STRT.M=0:; STOP.M=1e+09:; STEP.M=1:",
     "",
     "DEPT#1x0",
     "0 1e+09 1 null -999.25 n 0",
     "0 1e+09 1 M n -1 flip 0 wrap 0 v1 0",
     "check 1 fill DEPTx0",
     {Refused("0.000000, 1000000000.000000, 1.000000")}},
    // One byte a value at the least, plus a margin of 8 Mi values: with 200 data bytes two
    // curves may claim 4,194,404 samples, and not one more.
    {"two curves fit 200 data bytes and the margin",
     "~W\nSTRT.M 1 :\nSTOP.M 4194404 :\nSTEP.M 1 :\n~C\nD. :\nG. :\n",
     true,
     200,
     "STRT.M=1:; STOP.M=4.1944e+06:; STEP.M=1:",
     "",
     "D#1x4194404; G#2x4194404",
     "1 4.1944e+06 1 null -999.25 n 4194404",
     "1 4.1944e+06 1 M n 4194404 flip 0 wrap 0 v1 0",
     "check 2 fill Dx4194404 Gx4194404",
     {}},
    {"but not with 199",
     "~W\nSTRT.M 1 :\nSTOP.M 4194404 :\nSTEP.M 1 :\n~C\nD. :\nG. :\n",
     true,
     199,
     "STRT.M=1:; STOP.M=4.1944e+06:; STEP.M=1:",
     "",
     "D#1x0; G#2x0",
     "1 4.1944e+06 1 null -999.25 n 0",
     "1 4.1944e+06 1 M n -1 flip 0 wrap 0 v1 0",
     "check 2 fill Dx0 Gx0",
     {Refused("1.000000, 4194404.000000, 1.000000")}},
    // A later ~W does not lift the refusal, and says nothing more.
    {"a refused count stays refused",
     "~W\nSTRT.M 0 :\nSTOP.M 10 :\nSTEP.M 0 :\n~W\nSTEP.M 1 :\n~C\nDEPT.M :\n",
     true,
     1 << 16,
     "STRT.M=0:; STOP.M=10:; STEP.M=0:; STRT.M=0:; STOP.M=10:; STEP.M=1:",
     "",
     "DEPT#1x0",
     "0 10 1 null -999.25 n 0",
     "0 10 1 M n -1 flip 0 wrap 0 v1 0",
     "check 1 fill DEPTx0",
     {Refused("0.000000, 10.000000, 0.000000")}},
};

// Each row gets a fresh file, reader and well, so a refused count or a renamed curve cannot carry
// over into the next row.
TEST(HeaderLoad, FillsTheWellFromTheHeader) {
  for (const LoadCase& c : kCases) {
    for (bool crlf : {false, true}) {
      if (crlf && !c.crlfToo) continue;
      SCOPED_TRACE(std::string(c.name) + (crlf ? " (CR LF)" : ""));
      const std::string header = crlf ? CrLf(c.header) : c.header;
      // The marker line takes the same line ends as the header, so the search for it is tested
      // with CR LF too. The data is a run of '0' characters with no line feed.
      TempFile file(header + (crlf ? "~A\r\n" : "~A\n") + std::string(c.dataBytes, '0'));
      RecordingDekReader reader;
      reader.Open(file.c_str(), CFile::modeRead);
      HuxDekWell well;
      // Has to exist before Load, since it collects the messages shown while it is alive.
      RecordingHandler boxes;
      reader.Load(well);
      EXPECT_EQ(Params(well), c.params);
      EXPECT_EQ(Info(well), c.info);
      EXPECT_EQ(Curves(well), c.curves);
      EXPECT_EQ(WellRange(well), c.well);
      EXPECT_EQ(ReaderState(reader), c.reader);
      EXPECT_EQ(HandOver(reader), c.handOver);
      // Compares the whole list, so a row with no boxes also fails on an unexpected message, and a
      // refusal must be reported exactly once.
      EXPECT_EQ(boxes.Texts(), c.boxes);
    }
  }
}

// Two curves over depths 0, 1 and 2, so a load gives each curve 3 samples.
const char kSmall[] =
    "~W\nSTRT.M 0 :\nSTOP.M 2 :\nSTEP.M 1 :\n~C\nDEPT.M :\nGR. :\n~A\n0 1\n1 2\n2 3\n";

// The header text itself is valid, but without the ~A marker nothing of it may reach the well: the
// load reports the missing section and returns without an exception.
TEST(HeaderLoad, WithoutAHeaderLeavesTheWellAndTheDataAlone) {
  TempFile file("~V\nVERS. 2.0 :\n~C\nDEPT.M :\n");
  RecordingDekReader reader;
  reader.Open(file.c_str(), CFile::modeRead);
  HuxDekWell well;
  RecordingHandler boxes;
  reader.Load(well);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Couldn't find a '~A' section."});
  // None of the counts can be negative, so a sum of 0 means that all three are 0.
  EXPECT_EQ(well.GetNumCurves() + well.GetNumInfo() + well.GetNumParams(), 0);
  EXPECT_EQ(HandOver(reader), "check fill");
  EXPECT_FALSE(reader.IsWalkingHeader());
}

// The size check gets the number of curves in the header just read, while the fill runs over all
// curves in the well. With OLD already there, the first load checks 2 and fills 3, and the second
// checks 2 again and fills 5.
TEST(HeaderLoad, HandsEveryCurveOfTheWellToTheReader) {
  TempFile file(kSmall);
  RecordingDekReader reader;
  reader.Open(file.c_str(), CFile::modeRead);
  HuxDekWell well;
  // Its 5 samples differ from the 3 of the file, which shows that a load leaves the length of an
  // existing curve alone.
  well.AddCurve(std::make_unique<HuxDekCurve>(well, 5, 1, "OLD", "", "", ""));
  reader.Load(well);
  EXPECT_TRUE(reader.streamSetAtCheck);
  EXPECT_FALSE(reader.IsWalkingHeader());
  // A second load walks the same text again into the well.
  reader.Load(well);
  // Names from the second walk clash with those of the first and get _1, but their indexes start
  // again at 1.
  EXPECT_EQ(Curves(well), "OLD#1x5; DEPT#1x3; GR#2x3; DEPT_1#1x3; GR_1#2x3");
  EXPECT_EQ(HandOver(reader), "check 2 2 fill OLDx5 DEPTx3 GRx3 OLDx5 DEPTx3 GRx3 DEPT_1x3 GR_1x3");
}

// With header-only set, the load stops after the header walk, before both the size check and the
// fills.
TEST(HeaderLoad, HeaderOnlyCallsNoDataOperation) {
  TempFile file(kSmall);
  RecordingDekReader reader;
  reader.SetHeaderOnly(true);
  reader.throwAtCheck = true;  // a size check would stop the load
  reader.Open(file.c_str(), CFile::modeRead);
  HuxDekWell well;
  reader.Load(well);
  EXPECT_EQ(HandOver(reader), "check fill");
  // The curves are made, with the header's count; their arrays of nulls wait to be asked for.
  EXPECT_EQ(Curves(well), "DEPT#1x3; GR#2x3");
  // Must come before the data pointer is asked for, because that request is what creates the
  // deferred array.
  EXPECT_TRUE(well.GetCurveAt(1)->HasDeferredValues());
  EXPECT_EQ(well.GetCurveAt(1)->GetDataPointer()[2], -999.25f);
}

// A reader that adds a curve to the well while the first one is filled.
class GrowingReader : public RecordingDekReader {
 public:
  // Grows the well in the middle of the fill loop, which a loop with a curve count taken
  // beforehand would miss.
  int ReadIntoCRawCurve(HuxDekCurve& curve) override {
    // The list is empty only until the first fill is recorded. Without this test each pass would
    // add one more curve and the loop would never reach the end.
    if (filledCurves.empty())
      curve.GetWell().AddCurve(
          std::make_unique<HuxDekCurve>(curve.GetWell(), 0, 9, "LATE", "", "", ""));
    // Records the fill, so it has to follow the test above; called first, it would make the list
    // non-empty and LATE would never be added.
    return RecordingDekReader::ReadIntoCRawCurve(curve);
  }
};

// LATE is filled although it was not in the well when the loop began. The check still says 2, as
// it ran before the curve was added.
TEST(HeaderLoad, AsksForTheNumberOfCurvesOnEveryPass) {
  TempFile file(kSmall);
  GrowingReader reader;
  reader.Open(file.c_str(), CFile::modeRead);
  HuxDekWell well;
  reader.Load(well);
  EXPECT_EQ(HandOver(reader), "check 2 fill DEPTx3 GRx3 LATEx0");
}

// An exception from the size check passes through Load unchanged. The header walk is complete by
// then, so curves and items stay in the well and there is no rollback.
TEST(HeaderLoad, AStopOfTheDataReaderKeepsWhatWasLoaded) {
  TempFile file(kSmall);
  RecordingDekReader reader;
  reader.throwAtCheck = true;
  reader.Open(file.c_str(), CFile::modeRead);
  HuxDekWell well;
  EXPECT_THROW(reader.Load(well), int);
  // The walking state has to be over even when Load is left by an exception.
  EXPECT_FALSE(reader.IsWalkingHeader());
  EXPECT_EQ(Curves(well), "DEPT#1x3; GR#2x3");
  // STRT, STOP and STEP; this header has no NULL line, and none is added for it.
  EXPECT_EQ(well.GetNumParams(), 3);
  EXPECT_TRUE(reader.filledCurves.empty());
}

}  // namespace

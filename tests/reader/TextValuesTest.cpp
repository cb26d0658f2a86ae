// The reading rule textValues through a whole load: columns of words and dates keep their text
// beside null values on each of the reader's paths (clean lines, the sample record, wrapped
// lines, threads, a descending file, a stop), quoted values stay whole, a LAS file written from
// such a well reads back the same, and the design's profile still asks about every word.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/CException.h"
#include "reader/HuxReaderLAS.h"
#include "reader/ReadSettings.h"
#include "tests/support/RecordingHandler.h"
#include "tests/support/TempFile.h"
#include "util/DateTime.h"
#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekWell.h"

namespace {

// An empty range leaves out STRT, STOP and STEP, so the reader has to find the samples from the
// data lines; the NULL line is written in either case.
std::string Las(const std::string& curves, const std::string& data, const std::string& range,
                bool wrap = false) {
  return std::string("~Version\nVERS. 2.0 :\nWRAP. ") + (wrap ? "YES" : "NO") + " :\n~Well\n" +
         range + "NULL. -999.25 :\n~Curve\n" + curves + "~A\n" + data;
}

const std::string kRange = "STRT.M 100 :\nSTOP.M 102 :\nSTEP.M 1 :\n";

// Holds what a test needs after the reader, the handler and the temporary file are gone. The
// status stays 0 unless the load ended with a thrown int.
struct Loaded {
  std::unique_ptr<HuxDekWell> well = std::make_unique<HuxDekWell>();
  std::vector<std::string> boxes;
  int status = 0;
};

// The handler is in place before the reader exists, so the boxes of the load land in it and the
// answers are used up in the order of the questions. The texts are copied out last, before the
// handler is destroyed on return.
Loaded Load(const std::string& text, const ReadSettings& settings, std::vector<int> answers = {}) {
  TempFile file(text);
  RecordingHandler handler(std::move(answers));
  HuxReaderLAS reader;
  reader.SetReadSettings(settings);
  reader.Open(file.c_str(), CFile::modeRead);
  Loaded out;
  try {
    reader.Load(*out.well);
  } catch (int status) {
    out.status = status;
    // A stopped load throws its status as an int. This call on the same reader then keeps the
    // samples read up to the stop, so that a test can look at a partly loaded well.
    reader.KeepSamplesRead(*out.well);
  }
  out.boxes = handler.Texts();
  return out;
}

// The curve's text per sample, "-" where a sample has none; "number" for a curve of numbers.
std::vector<std::string> Texts(const HuxDekWell& well, int curve) {
  // No text object at all means a curve of numbers, while a null At(i) is a sample without text in
  // a text curve. The lone word and the dash keep the two cases apart.
  const CurveText* text = well.GetCurveAt(curve)->GetText();
  if (!text) return {"number"};
  std::vector<std::string> out;
  for (int i = 0; i < text->GetNumSamples(); ++i) out.push_back(text->At(i) ? *text->At(i) : "-");
  return out;
}

std::vector<float> Values(const HuxDekWell& well, int curve) {
  const HuxDekCurve& c = *well.GetCurveAt(curve);
  return std::vector<float>(c.GetDataPointer(), c.GetDataPointer() + c.GetNumSamples());
}

using Strings = std::vector<std::string>;
constexpr float kNull = -999.25f;

const std::string kZoneCurves = "DEPT.M :\nZONE. : Zone {S}\nGR.API : Gamma\n";
const std::string kZoneData = "100 pick_alpha 10\n101 -999.25 11\n102 007 12\n";

TEST(TextValues, DeclaredTextColumnKeepsEveryTokenAndNeverAsks) {
  for (const ReadSettings& settings : {ReadSettings::Standard(), ReadSettings::Lenient()}) {
    SCOPED_TRACE(settings.ProfileName());
    const Loaded l = Load(Las(kZoneCurves, kZoneData, kRange), settings);
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.boxes, Strings{"The curve ZONE holds text; its values were kept as text."});
    EXPECT_EQ(Texts(*l.well, 1), (Strings{"pick_alpha", "-", "007"}));
    EXPECT_EQ(l.well->GetCurveAt(1)->GetKind(), CurveKind::Text);
    EXPECT_EQ(l.well->GetCurveAt(1)->GetText()->GetFormat(), "S");
    // The floats exist beside the text: pick_alpha has no number and gives null, while 007 keeps
    // its zeros as text and is 7 as a value.
    EXPECT_EQ(Values(*l.well, 1), (std::vector<float>{kNull, kNull, 7}));
    EXPECT_EQ(Values(*l.well, 2), (std::vector<float>{10, 11, 12}));
    EXPECT_EQ(Texts(*l.well, 2), Strings{"number"});
  }
}

TEST(TextValues, FormatsOfNumbersAndArraysKeepNoText) {
  // An array member's format is the one after its A: {AF13.4} is a number's, {AS} a string's.
  const std::string curves = "DEPT.M : {F10.2}\nA[0]. : x {AF13.4}\nB[0]. : y {AS;5ms}\n";
  const Loaded l =
      Load(Las(curves, "100 1 X\n101 2 Y\n102 3 Z\n", kRange), ReadSettings::Standard());
  EXPECT_EQ(Texts(*l.well, 0), Strings{"number"});
  EXPECT_EQ(Texts(*l.well, 1), Strings{"number"});
  EXPECT_EQ(Texts(*l.well, 2), (Strings{"X", "Y", "Z"}));
}

TEST(TextValues, DesignAsksAsBeforeAndKeepsNoText) {
  // One scripted IDYES is enough: pick_alpha is the only word in the data, since -999.25 and 007
  // both read as numbers.
  const Loaded l = Load(Las(kZoneCurves, kZoneData, kRange), ReadSettings::Design(), {IDYES});
  EXPECT_EQ(l.boxes, Strings{"A non-number 'pick_alpha' was found in the data section at depth "
                             "100.000000. Continue?"});
  EXPECT_EQ(Texts(*l.well, 1), Strings{"number"});
  EXPECT_EQ(Values(*l.well, 1), (std::vector<float>{kNull, kNull, 7}));
}

TEST(TextValues, StandardStillAsksAboutAWordInANumberColumn) {
  const std::string data = "100 A 10\n101 B oops\n102 C 12\n";
  // The words in ZONE raise no question because the column is declared {S}; GR is not, so oops is
  // asked about and IDNO stops the load. The line with oops still counts as read, so B is kept and
  // C is not.
  const Loaded l = Load(Las(kZoneCurves, data, kRange), ReadSettings::Standard(), {IDNO});
  EXPECT_EQ(l.status, HuxReaderLAS::kStatusStopped);
  ASSERT_EQ(l.boxes.size(), 2u);
  EXPECT_EQ(l.boxes[0],
            "A non-number 'oops' was found in the data section at depth 101.000000. Continue?");
  // The samples up to the stop keep their text too.
  EXPECT_EQ(Texts(*l.well, 1), (Strings{"A", "B"}));
}

TEST(TextValues, DateColumnsGiveSeconds) {
  const std::string curves =
      "DEPT.M :\nDATE. : Day {DD-MMM-YY}\nTIME. : {hh:mm:ss}\nISO. : When\nV. :\n";
  const std::string data =
      "100 01-Jan-20 00:00:00 2020-01-31 1\n"
      "101 02-jan-20 12:30:15 2020-01-31T12:00:00Z 2\n"
      "102 bad-day 23:59:59 \"2020-01-31 12:00:00\" 3\n";
  const Loaded l = Load(Las(curves, data, kRange), ReadSettings::Lenient());
  // The time format's colons make a line of more than one colon, as any other.
  EXPECT_EQ(l.boxes.front(),
            "The curves DATE, TIME, ISO hold text; their values were kept as text.");
  // Dates are expected as DaysFromCivil's day number times 86400 seconds, a bare time as seconds
  // from midnight: 12:30:15 is 43200 + 1800 + 15 = 45015.
  const double jan1 = DaysFromCivil(2020, 1, 1) * 86400.0;
  const double jan31 = DaysFromCivil(2020, 1, 31) * 86400.0;
  const CurveText* date = l.well->GetCurveAt(1)->GetText();
  const CurveText* time = l.well->GetCurveAt(2)->GetText();
  const CurveText* iso = l.well->GetCurveAt(3)->GetText();
  ASSERT_TRUE(date && time && iso);
  // DATE is declared by its format, while ISO has none and is recognized by its values.
  EXPECT_EQ(date->GetKind(), CurveKind::DateTime);
  EXPECT_EQ(iso->GetKind(), CurveKind::DateTime);
  EXPECT_DOUBLE_EQ(date->SecondsAt(0), jan1);
  EXPECT_DOUBLE_EQ(date->SecondsAt(1), jan1 + 86400);
  // A value that doesn't match the format keeps its text; only its seconds are lost, as NaN.
  EXPECT_EQ(*date->At(2), "bad-day");
  EXPECT_TRUE(std::isnan(date->SecondsAt(2)));
  EXPECT_DOUBLE_EQ(time->SecondsAt(1), 12 * 3600 + 30 * 60 + 15);
  EXPECT_DOUBLE_EQ(iso->SecondsAt(0), jan31);
  EXPECT_DOUBLE_EQ(iso->SecondsAt(1), jan31 + 43200);
  // The quoted form with a blank means the same moment as the one with T and Z, 12 * 3600 = 43200
  // seconds into the day.
  EXPECT_DOUBLE_EQ(iso->SecondsAt(2), jan31 + 43200);
  EXPECT_EQ(Values(*l.well, 4), (std::vector<float>{1, 2, 3}));
}

TEST(TextValues, UndeclaredColumnsByTheirMajority) {
  const std::string curves = "DEPT.M :\nLITH. :\nGR.API :\nNPHI. :\n";
  const std::string data = "100 SAND 10 0.1\n101 SHALE 11 x\n102 12.50 12 0.3\n103 SAND 13 0.4\n";
  const std::string range = "STRT.M 100 :\nSTOP.M 103 :\nSTEP.M 1 :\n";
  // Three of LITH's four values are words, against one of NPHI's. The file's 12.50 comes back as
  // 12.5 because here the text is made from the number, whereas a declared column keeps 007 as
  // written.
  const Loaded l = Load(Las(curves, data, range), ReadSettings::Lenient());
  // LITH is mostly words: text, its number as its shortest decimal; NPHI's word is a stray.
  EXPECT_EQ(Texts(*l.well, 1), (Strings{"SAND", "SHALE", "12.5", "SAND"}));
  EXPECT_EQ(Values(*l.well, 1), (std::vector<float>{kNull, kNull, 12.5f, kNull}));
  EXPECT_EQ(Texts(*l.well, 3), Strings{"number"});
  EXPECT_EQ(Values(*l.well, 3), (std::vector<float>{0.1f, kNull, 0.3f, 0.4f}));
  EXPECT_EQ(l.boxes,
            (Strings{"The curve LITH holds text; its values were kept as text.",
                     "1 data lines held text where numbers were expected; those values are null "
                     "(the first at depth 101.000000)."}));
  // Standard keeps text only for declared curves: the word asks, as before.
  const Loaded s = Load(Las(curves, data, range), ReadSettings::Standard(), {IDYES, IDYES, IDYES});
  EXPECT_EQ(Texts(*s.well, 1), Strings{"number"});
  // The lines at 100, 101 and 103 ask; 101 holds both SHALE and x but asks once, and 102 has no
  // word.
  EXPECT_EQ(s.boxes.size(), 3u);  // the first word of each line that holds one
}

TEST(TextValues, QuotedValuesWithBlanksAreOneValue) {
  const std::string curves = "DEPT.M :\nLITH. : Lithology {S}\nGR.API :\n";
  // A blank and a tab stand inside quotes; splitting there would push GR's number one column to
  // the right.
  const std::string data = "100 \"DOLOMITE WI/VUGS\" 10\n101 SAND 11\n102 \"LIME\tSTONE\" 12\n";
  for (const ReadSettings& settings : {ReadSettings::Standard(), ReadSettings::Lenient()}) {
    const Loaded l = Load(Las(curves, data, kRange), settings);
    EXPECT_EQ(Texts(*l.well, 1), (Strings{"DOLOMITE WI/VUGS", "SAND", "LIME\tSTONE"}));
    EXPECT_EQ(Values(*l.well, 2), (std::vector<float>{10, 11, 12}));
  }
  // Through the sample record too: a line with an exponent is not clean.
  const std::string exponent = "100 \"DOLOMITE WI/VUGS\" 1E1\n101 SAND 11\n102 SAND 12\n";
  const Loaded l = Load(Las(curves, exponent, kRange), ReadSettings::Lenient());
  EXPECT_EQ(Texts(*l.well, 1), (Strings{"DOLOMITE WI/VUGS", "SAND", "SAND"}));
  EXPECT_EQ(Values(*l.well, 2)[0], 10);
}

TEST(TextValues, WrappedAndDescendingFilesCarryTheirText) {
  const std::string wrapped = "100\nA 10\n101\nB 11\n102\n\"C D\" 12\n";
  const Loaded w = Load(Las(kZoneCurves, wrapped, kRange, true), ReadSettings::Lenient());
  EXPECT_EQ(Texts(*w.well, 1), (Strings{"A", "B", "C D"}));
  EXPECT_EQ(Values(*w.well, 2), (std::vector<float>{10, 11, 12}));

  // The file runs from 102 down to 100 but the well holds its samples upward, so text and values
  // must be turned round together: C belongs to 100 and comes first.
  const std::string down = "102 A 12\n101 B 11\n100 C 10\n";
  const std::string range = "STRT.M 102 :\nSTOP.M 100 :\nSTEP.M -1 :\n";
  // Under lenient without a range too: the samples are counted, their depths give the direction.
  for (const std::string& r : {range, std::string()}) {
    for (ReadSettings settings : {ReadSettings::Standard(), ReadSettings::Lenient()}) {
      if (r.empty() && settings == ReadSettings::Standard()) continue;
      const Loaded d = Load(Las(kZoneCurves, down, r), settings);
      EXPECT_EQ(Texts(*d.well, 1), (Strings{"C", "B", "A"}));
      EXPECT_EQ(Values(*d.well, 2), (std::vector<float>{10, 11, 12}));
    }
  }
}

TEST(TextValues, ThreadsGiveTheOneThreadResult) {
  std::string data;
  std::string lith;
  const int n = 4000;
  // LITH is a number on every third line, 1334 of 4000, so words keep the majority and the column
  // becomes text. ZONE repeats every 7 lines and GR every 13, so parts joined in the wrong order
  // would show up.
  for (int i = 0; i < n; ++i) {
    data += std::to_string(i) + " Z" + std::to_string(i % 7) + " " + std::to_string(i % 13) +
            (i == 2500 ? " SAND\n"
             : i % 3   ? " SAND\n"
                       : " 1.5\n");
  }
  const std::string curves = "DEPT.M :\nZONE. : {S}\nGR. :\nLITH. :\n";
  const std::string range = "STRT.M 0 :\nSTOP.M " + std::to_string(n - 1) + " :\nSTEP.M 1 :\n";
  ReadSettings one = ReadSettings::Lenient();
  ReadSettings four = one;
  // The two settings differ in these two fields alone, so a difference in the results can come
  // only from splitting the work.
  four.threads = 4;
  four.parallelBytes = 256;
  const Loaded a = Load(Las(curves, data, range), one);
  const Loaded b = Load(Las(curves, data, range), four);
  EXPECT_EQ(a.boxes, b.boxes);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(Texts(*a.well, c), Texts(*b.well, c)) << c;
    EXPECT_EQ(Values(*a.well, c), Values(*b.well, c)) << c;
  }
  EXPECT_EQ(Texts(*a.well, 1)[8], "Z1");
  EXPECT_EQ(Texts(*a.well, 3)[3], "1.5");
  // A file of numbers that meets its first word late, on the threads' part or after it.
  std::string late;
  // From 3000 on there are 1000 words in 4000 lines, a minority, so the column stays numeric
  // whichever part meets them.
  for (int i = 0; i < n; ++i) late += std::to_string(i) + " " + (i >= 3000 ? "Z" : "1") + " 2 3\n";
  const Loaded c = Load(Las("DEPT.M :\nA. :\nB. :\nC. :\n", late, range), one);
  const Loaded d = Load(Las("DEPT.M :\nA. :\nB. :\nC. :\n", late, range), four);
  EXPECT_EQ(c.boxes, d.boxes);
  EXPECT_EQ(Values(*c.well, 1), Values(*d.well, 1));
  EXPECT_EQ(Texts(*c.well, 1), Strings{"number"});
}

TEST(TextValues, AnIndexOfTimesOrDatesLoads) {
  const std::string data = "00:00:00 1\n00:00:10 2\n00:00:20 3\n";
  // With no range in the header, the three data lines alone make three samples. The last time is
  // 20 seconds after midnight.
  const Loaded l = Load(Las("TIME. : {hh:mm:ss}\nV. :\n", data, ""), ReadSettings::Lenient());
  EXPECT_EQ(l.well->GetNumSamples(), 3);
  EXPECT_DOUBLE_EQ(l.well->GetCurveAt(0)->GetText()->SecondsAt(2), 20);
  EXPECT_EQ(Values(*l.well, 1), (std::vector<float>{1, 2, 3}));
  const std::string iso = "2020-01-01 1\n2020-01-02 2\n";
  // DATE has no format here and is recognized by its values alone.
  const Loaded d = Load(Las("DATE. :\nV. :\n", iso, ""), ReadSettings::Lenient());
  EXPECT_EQ(d.well->GetNumSamples(), 2);
  EXPECT_EQ(d.well->GetCurveAt(0)->GetKind(), CurveKind::DateTime);
}

TEST(TextValues, TheLasWriterWritesTheTextBack) {
  const std::string curves =
      "DEPT.M :\nLITH. : Lithology {S}\nDATE. : {DD-MMM-YY}\nGR.API :\nROCK. :\n";
  const std::string data =
      "100 \"DOLOMITE WI/VUGS\" 01-Jan-20 10 SAND\n101 -999.25 02-Jan-20 11 SHALE\n"
      "102 007 03-Jan-20 12 SAND\n";
  // The data mixes the cases the writer must bring back: a quoted value with a blank, a null, 007,
  // declared dates and, in ROCK, an undeclared column of words.
  const Loaded first = Load(Las(curves, data, kRange), ReadSettings::Lenient());
  TempFile saved;
  {
    RecordingHandler quiet;
    HuxReaderLAS writer;
    writer.Open(saved.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    writer.Save(*first.well);
  }
  const std::string text = saved.Read();
  EXPECT_NE(text.find("{S}"), std::string::npos);
  // The value with a blank gets its quotes back, since without them it would read as two columns;
  // the date and SAND stay bare.
  EXPECT_NE(text.find("\"DOLOMITE WI/VUGS\" 01-Jan-20 10 SAND"), std::string::npos) << text;
  const Loaded again = Load(text, ReadSettings::Lenient());
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(Texts(*again.well, c), Texts(*first.well, c)) << c;
    EXPECT_EQ(Values(*again.well, c), Values(*first.well, c)) << c;
  }
  // Comparing the two loads alone would also pass if both had lost the text, so fixed values are
  // checked as well.
  EXPECT_EQ(Texts(*again.well, 1), (Strings{"DOLOMITE WI/VUGS", "-", "007"}));
  EXPECT_EQ(again.well->GetCurveAt(2)->GetKind(), CurveKind::DateTime);
  EXPECT_EQ(Texts(*again.well, 4), (Strings{"SAND", "SHALE", "SAND"}));
}

}  // namespace

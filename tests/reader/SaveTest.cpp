/*
 * Builds wells in memory, saves them through a HuxReaderPim onto temporary files, and compares
 * either the exact bytes or the well that a second reader loads back. A saved file is a text
 * header followed by raw little-endian floats, one curve's whole run after another. The sample
 * count ties the two together: a reader that has loaded a file brings its own count to Save, while
 * a fresh one takes the well's. SaveInto can therefore make the same reader load a small header
 * first. One test runs its round trips through HuxReaderLAS too.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/CException.h"
#include "platform/CFile.h"
#include "reader/HuxReaderLAS.h"
#include "reader/HuxReaderPim.h"
#include "reader/LasTextWriter.h"
#include "tests/reader/PimFixtures.h"
#include "tests/support/RecordingHandler.h"
#include "tests/support/TempFile.h"
#include "wellmodel/HuxDekWell.h"

namespace {

constexpr float N = -999.25f;

// The type of value picks the HuxDekParam constructor: a float makes a numeric item, found again
// with GetParam, while the const char* of AddText makes a text item, found with GetInfo. The well
// takes ownership of either.
void AddNumeric(HuxDekWell& well, const char* mnem, const char* unit, float value,
                const char* desc) {
  well.AddParameter(std::make_unique<HuxDekParam>(mnem, unit, value, desc));
}

void AddText(HuxDekWell& well, const char* mnem, const char* unit, const char* value,
             const char* desc) {
  well.AddParameter(std::make_unique<HuxDekParam>(mnem, unit, value, desc));
}

// The items a loaded well holds first: NULL, STRT, STOP, STEP.
void AddDepthItems(HuxDekWell& well, float start, float stop, float step) {
  AddNumeric(well, "NULL", "", N, "NULL VALUE");
  AddNumeric(well, "STRT", "M", start, "START DEPTH");
  AddNumeric(well, "STOP", "M", stop, "STOP DEPTH");
  AddNumeric(well, "STEP", "M", step, "STEP");
}

// Saves through a binary-data reader opened for reading and writing on file; returns the reader's
// sample count afterwards. A reader count other than 0 is the one a load of the file gave: the
// file's first bytes become a header of that many samples (-1: a range that gives none), shorter
// than any header Save writes, and the reader loads it before it saves.
int SaveInto(const TempFile& file, HuxDekWell& well, int readerSamples = 0) {
  if (readerSamples != 0) {
    // For 3 the primer reads STRT 1, STOP 3, STEP 1, which is (3 - 1) / 1 + 1 = 3 samples; for -1
    // it reads STOP -1 with STEP 0, which gives no count.
    const std::string primer = "~W\nSTRT. 1:\nSTOP. " + std::to_string(readerSamples) +
                               ":\nSTEP. " + (readerSamples > 0 ? "1" : "0") + ":\n~C\n~B\n";
    const std::string old = file.Read();
    // Just the front of the old content is replaced, so a file longer than the primer keeps its
    // length and its tail, which NeverShortensTheFile relies on.
    file.Write(primer + (old.size() > primer.size() ? old.substr(primer.size()) : ""));
  }
  HuxReaderPim reader;
  reader.Open(file.c_str(), CFile::modeReadWrite);
  if (readerSamples != 0) {
    RecordingHandler boxes;  // the refused range is told
    // This well is thrown away; what the load leaves behind for Save is the count held in the
    // reader.
    HuxDekWell loaded;
    reader.Load(loaded);
  }
  reader.Save(well);
  return reader.GetNumSamples();
}

// Loads file back through a binary-data reader into loaded; returns the reader's sample count.
int LoadBack(const TempFile& file, HuxDekWell& loaded) {
  HuxReaderPim reader;
  reader.Open(file.c_str(), CFile::modeRead);
  reader.Load(loaded);
  return reader.GetNumSamples();
}

const char kVersionLines[] = "~V\r\nVERS. 2.00: Ver 2.00\r\nWRAP.   NO:\r\n";

// The primed reader supplies the count of 3, which agrees with the range: (101 - 100) / 0.5 + 1.
// BHT was added before WELL, yet as a numeric item it goes under ~P, while the text item stays
// under ~W.
TEST(Save, WritesTheHeaderAndBlockByteForByte) {
  HuxDekWell well;
  AddDepthItems(well, 100, 101, 0.5f);
  AddNumeric(well, "BHT", "DEGC", 35.5f, "BOTTOM HOLE TEMPERATURE");
  AddText(well, "WELL", "", "W-1", "WELL NAME");
  AddCurveOf(well, 1, "DEPT", {100, 100.5f, 101}, "M", "DEPTH");
  AddCurveOf(well, 2, "GR", {10, 20.25f, -30}, "GAPI", "GAMMA RAY");

  TempFile file;
  SaveInto(file, well, 3);
  EXPECT_EQ(file.Read(), std::string(kVersionLines) +
                             "~W\r\n"
                             "STRT.M 100:START DEPTH\r\n"
                             "STOP.M 101:STOP DEPTH\r\n"
                             "STEP.M 0.5:STEP\r\n"
                             "NULL. -999.25:NULL VALUE\r\n"
                             "WELL. W-1:WELL NAME\r\n"
                             "~C\r\n"
                             "DEPT.M :DEPTH\r\n"
                             "GR.GAPI :GAMMA RAY\r\n"
                             "~P\r\n"
                             "BHT.DEGC 35.5:BOTTOM HOLE TEMPERATURE\r\n"
                             "~B\r\n" +
                             LittleEndianFloats({100, 100.5f, 101, 10, 20.25f, -30}));
}

// The well's range, 0 to 2 by 1, also gives 3, so a result of 2 or 4 can come only from the header
// the reader loaded. With 4, each curve gets a null at the end of its own run, not at the end of
// the block.
TEST(Save, SampleCountIsTheReadersOrElseTheWells) {
  struct Case {
    const char* what;
    int readerSamples;
    std::vector<float> block;
    int kept;
  };
  // The well says 3 samples; its two curves hold 1, 2, 3 and 4, 5, 6.
  const Case cases[] = {
      {"fresh reader takes the well's count", 0, {1, 2, 3, 4, 5, 6}, 3},
      {"a loaded file's count wins", 2, {1, 2, 4, 5}, 2},
      {"curves shorter than the count are padded", 4, {1, 2, 3, N, 4, 5, 6, N}, 4},
      {"an unusable count writes no samples", -1, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HuxDekWell well;
    AddDepthItems(well, 0, 2, 1);
    AddCurveOf(well, 1, "DEPT", {1, 2, 3});
    AddCurveOf(well, 2, "GR", {4, 5, 6});
    well.SetNumSamples(3);
    TempFile file;
    EXPECT_EQ(SaveInto(file, well, c.readerSamples), c.kept);
    const std::string bytes = file.Read();
    const std::string marker = "~B\r\n";
    EXPECT_EQ(bytes.substr(bytes.find(marker) + marker.size()), LittleEndianFloats(c.block));
  }
}

TEST(Save, FreshReaderKeepsTheWellsCountForLaterSaves) {
  HuxDekWell well;
  AddDepthItems(well, 0, 1, 1);
  AddCurveOf(well, 1, "DEPT", {7, 8});
  well.SetNumSamples(2);
  TempFile file;
  HuxReaderPim reader;
  reader.Open(file.c_str(), CFile::modeReadWrite);
  reader.Save(well);
  well.SetNumSamples(1);
  // The first save fixed the reader's count at 2, so lowering the well's count to 1 has no effect
  // on this one.
  reader.Save(well);
  EXPECT_EQ(reader.GetNumSamples(), 2);
  const std::string bytes = file.Read();
  EXPECT_EQ(bytes.substr(bytes.size() - 8), LittleEndianFloats({7, 8}));
}

// A depth item the well doesn't hold is written from the well's own range and null, without unit
// or description. No curves are added, so the block is empty whatever the count and the file ends
// at ~B. In the first case the count is (101.5 - 100) / 0.25 + 1 = 7.
TEST(Save, WellsWithFewerThanFourNumericItems) {
  struct Case {
    const char* what;
    void (*fill)(HuxDekWell&);
    const char* sections;  // everything after the ~V lines
    int samples;           // the count of the range (a well of none is written another way)
  };
  const Case cases[] = {
      {"no items: the well's own range and null",
       [](HuxDekWell& w) {
         w.SetStart(100);
         w.SetStop(101.5f);
         w.SetStep(0.25f);
       },
       "~W\r\nSTRT. 100:\r\nSTOP. 101.5:\r\nSTEP. 0.25:\r\nNULL. -999.25:\r\n"
       "~C\r\n~P\r\n~B\r\n",
       7},
      {"a file without a NULL line",
       [](HuxDekWell& w) {
         AddNumeric(w, "STRT", "FT", 10, "START");
         AddNumeric(w, "STOP", "FT", 20, "STOP");
         AddNumeric(w, "STEP", "FT", 5, "STEP");
         w.SetNull(-1);
       },
       "~W\r\nSTRT.FT 10:START\r\nSTOP.FT 20:STOP\r\nSTEP.FT 5:STEP\r\nNULL. -1:\r\n"
       "~C\r\n~P\r\n~B\r\n",
       3},
      {"items that are not depth items go under ~P",
       [](HuxDekWell& w) {
         // The float nearest 1234.5678 is about 1234.56775, and 1234.5677 is the closest
         // eight-digit text to it, hence the different last digit in the expected line.
         AddNumeric(w, "BHT", "DEGC", 1234.5678f, "TEMPERATURE");
         AddNumeric(w, "STEP", "M", 0.5f, "STEP");
       },
       "~W\r\nSTRT. -999.25:\r\nSTOP. -999.25:\r\nSTEP.M 0.5:STEP\r\nNULL. -999.25:\r\n"
       "~C\r\n~P\r\nBHT.DEGC 1234.5677:TEMPERATURE\r\n~B\r\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HuxDekWell well;
    c.fill(well);
    TempFile file;
    SaveInto(file, well, c.samples);
    EXPECT_EQ(file.Read(), std::string(kVersionLines) + c.sections);
  }
}

TEST(Save, HeaderLongerThanFourKilobytesIsWrittenWhole) {
  HuxDekWell well;
  AddDepthItems(well, 0, 1, 1);
  std::string expectedInfo;
  // Each line is 50 characters plus the mnemonic's 5 to 7, so the 150 items come to 8440 bytes.
  for (int i = 0; i < 150; ++i) {
    const std::string mnem = "ITEM" + std::to_string(i);
    AddText(well, mnem.c_str(), "", "SOME VALUE", "A DESCRIPTION LONG ENOUGH TO ADD UP");
    expectedInfo += mnem + ". SOME VALUE:A DESCRIPTION LONG ENOUGH TO ADD UP\r\n";
  }
  AddCurveOf(well, 1, "DEPT", {0, 1});
  TempFile file;
  SaveInto(file, well, 2);

  const std::string bytes = file.Read();
  const std::string tail = "~C\r\nDEPT. :\r\n~P\r\n~B\r\n" + LittleEndianFloats({0, 1});
  // This check must end the test when it fails: with a file shorter than tail, the subtraction
  // below would wrap around.
  ASSERT_GT(bytes.size(), 4090u + tail.size());
  EXPECT_NE(bytes.find("NULL. -999.25:NULL VALUE\r\n" + expectedInfo + tail), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

TEST(Save, NeverShortensTheFile) {
  HuxDekWell well;
  AddDepthItems(well, 0, 0, 1);
  AddCurveOf(well, 1, "DEPT", {5});
  TempFile file(std::string(4000, 'x'));
  SaveInto(file, well, 1);
  const std::string bytes = file.Read();
  ASSERT_EQ(bytes.size(), 4000u);
  // Four characters of marker and one 4-byte sample. The primer's ~B ends in a bare line feed, so
  // the search can match only the marker that Save wrote.
  const std::size_t end = bytes.find("~B\r\n") + 4 + 4;
  EXPECT_EQ(bytes.substr(end - 4, 4), LittleEndianFloats({5}));
  EXPECT_EQ(bytes.substr(end), std::string(4000 - end, 'x'));
}

TEST(Save, FileOpenedForReadingOnlyThrows) {
  HuxDekWell well;
  AddDepthItems(well, 0, 0, 1);
  TempFile file("unchanged");
  HuxReaderPim reader;
  reader.Open(file.c_str(), CFile::modeRead);
  EXPECT_THROW(reader.Save(well), CFileException);
  EXPECT_EQ(file.Read(), "unchanged");
}

TEST(Save, SavedWellLoadsBackUnchanged) {
  HuxDekWell well;
  AddDepthItems(well, 1000, 1001.5f, 0.5f);
  AddNumeric(well, "BHT", "DEGC", 35.5f, "BOTTOM HOLE TEMPERATURE");
  AddText(well, "WELL", "", "NORTH 7-1", "WELL NAME");
  AddText(well, "COMP", "", "", "COMPANY");
  AddCurveOf(well, 1, "DEPT", {1000, 1000.5f, 1001, 1001.5f}, "M", "DEPTH");
  // These values lie at the edges of a float: the null, zero, a tiny negative number and one near
  // the largest; 1e-45f in the next curve becomes the smallest denormal. The block stores raw
  // floats, so the test can ask for exact equality.
  AddCurveOf(well, 2, "GR", {N, 0, -1.5e-30f, 3.4e38f}, "GAPI", "GAMMA RAY");
  AddCurveOf(well, 3, "RES", {0.123456789f, -7, 1e-45f, N}, "OHMM", "");
  // SaveInto gets no count here, so the fresh reader takes this one, which fits the range: (1001.5
  // - 1000) / 0.5 + 1 = 4.
  well.SetNumSamples(4);
  TempFile file;
  SaveInto(file, well);

  HuxDekWell loaded;
  LoadBack(file, loaded);
  ASSERT_EQ(loaded.GetNumCurves(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(well.GetCurveAt(i)->GetMnem());
    EXPECT_STREQ(loaded.GetCurveAt(i)->GetMnem(), well.GetCurveAt(i)->GetMnem());
    EXPECT_STREQ(loaded.GetCurveAt(i)->GetUnit(), well.GetCurveAt(i)->GetUnit());
    EXPECT_EQ(ValuesOf(*loaded.GetCurveAt(i)), ValuesOf(*well.GetCurveAt(i)));
  }
  // Only the text items WELL and COMP count here, and COMP must survive although its value is
  // empty.
  ASSERT_EQ(loaded.GetNumInfo(), 2);
  for (int i = 0; i < 2; ++i) {
    CString saved, back;
    well.GetInfoAt(i)->GetValue(saved);
    loaded.GetInfoAt(i)->GetValue(back);
    EXPECT_EQ(back, saved);
    EXPECT_STREQ(loaded.GetInfoAt(i)->GetDesc(), well.GetInfoAt(i)->GetDesc());
  }
  for (const char* mnem : {"NULL", "STRT", "STOP", "STEP", "BHT"}) {
    SCOPED_TRACE(mnem);
    ASSERT_NE(loaded.GetParam(mnem), nullptr);
    EXPECT_EQ(loaded.GetParam(mnem)->GetValue(), well.GetParam(mnem)->GetValue());
  }
}

// Apart from inf, the expected texts are the shortest plain decimals that read back as the same
// float, with no exponent even for 1e6 or 1e-5. Six digits would turn 102.1568 into 102.157, a
// different float, so it keeps seven.
TEST(Save, HeaderNumbersKeepSixDigitsOnlyWhenTheyReadBack) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {150.5f, "150.5"},
      {-999.25f, "-999.25"},
      {250, "250"},
      {0.1f, "0.1"},
      {0.5f, "0.5"},
      {102.1568f, "102.1568"},
      {4636.514f, "4636.514"},
      {114630.2f, "114630.2"},
      {123.4567f, "123.4567"},
      {3.1415927f, "3.1415927"},
      {1e6f, "1000000"},
      {2.5e7f, "25000000"},
      {1e-5f, "0.00001"},
      {-0.000123f, "-0.000123"},
      {std::numeric_limits<float>::infinity(), "inf"},
  };
  for (const Case& c : cases) {
    std::string text;
    AppendHeaderNumber(text, c.value);
    EXPECT_EQ(text, c.text) << c.value;
  }
}

// Six digits would make this range 114630 to 114633: 31 samples for a block of 30.
TEST(Save, DeepRangeReadsBackWithItsSampleCount) {
  HuxDekWell well;
  // The floats nearest these limits are 114630.203125 and 114633.1015625, whose span is about
  // 28.98 steps of 0.1. A count taken from them has to be rounded, to 29 + 1 = 30; cutting off the
  // fraction would give 29.
  AddDepthItems(well, 114630.2f, 114633.1f, 0.1f);
  std::vector<float> depths, values;
  for (int i = 0; i < 30; ++i) {
    depths.push_back(114630.2f + 0.1f * static_cast<float>(i));
    values.push_back(static_cast<float>(i));
  }
  AddCurveOf(well, 1, "DEPT", depths, "M");
  AddCurveOf(well, 2, "GR", values);
  well.SetNumSamples(30);
  TempFile file;
  SaveInto(file, well);
  HuxDekWell loaded;
  EXPECT_EQ(LoadBack(file, loaded), 30);
  EXPECT_EQ(loaded.GetStart(), 114630.2f);
  EXPECT_EQ(loaded.GetStop(), 114633.1f);
  ASSERT_NE(loaded.GetCurve("GR"), nullptr);
  EXPECT_EQ(ValuesOf(*loaded.GetCurve("GR")), values);
}

// A host may set a locale whose decimal point is a comma; the file format has none.
TEST(Save, NumbersIgnoreTheHostsLocale) {
  // A null locale only asks for the current one. The answer is copied because later setlocale
  // calls may overwrite the returned string.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // Systems spell the encoding differently, so both names are tried. A failed call leaves the
  // locale as it was, so the skip needs no restore.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8")) {
    GTEST_SKIP() << "no de_DE locale here (Debian's locales package makes one)";
  }
  HuxDekWell well;
  AddDepthItems(well, 100.5f, 101.5f, 0.5f);
  AddNumeric(well, "BHT", "DEGC", 35.5f, "");
  AddCurveOf(well, 1, "DEPT", {100.5f, 101, 101.5f}, "M");
  well.SetNumSamples(3);
  TempFile file;
  SaveInto(file, well);
  HuxDekWell loaded;
  LoadBack(file, loaded);
  // The locale goes back before the first check, since a failing ASSERT returns at once and would
  // leave the decimal comma to the tests that follow. By now both the save and the load have run
  // under it.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_NE(file.Read().find("BHT.DEGC 35.5:"), std::string::npos);
  EXPECT_NE(file.Read().find("STRT.M 100.5:"), std::string::npos);
  ASSERT_NE(loaded.GetParam("STRT"), nullptr);
  EXPECT_EQ(loaded.GetParam("STRT")->GetValue(), 100.5f);
  EXPECT_EQ(loaded.GetNumSamples(), 3);
}

// A well holding fewer samples than its range gives (a load that stopped) saves a STOP that ends
// at them, so that the block's runs lie where the header puts them; a text item named as a depth
// item goes under ~P, where it reads back as itself instead of as the range.
TEST(Save, RangeFollowsTheSamplesWrittenAndTextDepthItemsKeep) {
  HuxDekWell well;
  AddDepthItems(well, 100, 110, 1);
  AddText(well, "STEP", "", "5 cm", "STEP AS LOGGED");
  AddCurveOf(well, 1, "DEPT", {100, 101, 102}, "M");
  AddCurveOf(well, 2, "GR", {7, 8, 9});
  // The range alone gives (110 - 100) / 1 + 1 = 11 samples, but 3 are written, so STOP becomes 100
  // + 2 * 1 = 102. With STOP left at 110, a loader would take 11 floats for DEPT and look for GR
  // behind them.
  well.SetNumSamples(3);
  TempFile file;
  SaveInto(file, well);
  EXPECT_NE(file.Read().find("STOP.M 102:STOP DEPTH\r\n"), std::string::npos);
  EXPECT_NE(file.Read().find("~P\r\nSTEP. 5 cm:STEP AS LOGGED\r\n"), std::string::npos);
  HuxDekWell loaded;
  EXPECT_EQ(LoadBack(file, loaded), 3);
  ASSERT_NE(loaded.GetCurve("GR"), nullptr);
  EXPECT_EQ(ValuesOf(*loaded.GetCurve("GR")), (std::vector<float>{7, 8, 9}));
  ASSERT_NE(loaded.GetInfo("STEP"), nullptr);
  CString text;
  loaded.GetInfo("STEP")->GetValue(text);
  EXPECT_STREQ(text, "5 cm");
  EXPECT_EQ(loaded.GetStep(), 1);
}

// A well of no samples (a refused range, or none at all) must load back as one, not as a sample
// the data section lacks or a range refused again, and save again the same.
TEST(Save, WellOfNoSamplesReadsBackAsNone) {
  const char* const sources[] = {
      "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nSTRT.M 0 :\nSTOP.M 10 :\nSTEP.M 0 :\n~C\nDEPT.M :\nGR. "
      ":\n~A\n",
      nullptr,  // a well built with no items
  };
  for (const char* text : sources) {
    for (const bool binary : {true, false}) {
      SCOPED_TRACE(binary ? "binary" : "las");
      SCOPED_TRACE(text ? "refused range" : "no items");
      auto make = [binary]() -> std::unique_ptr<HuxReaderDek> {
        if (binary) return std::make_unique<HuxReaderPim>();
        return std::make_unique<HuxReaderLAS>();
      };
      // The last well in the list is the one saved next: first the source well, then in the second
      // round the well loaded from the first save.
      std::vector<std::unique_ptr<HuxDekWell>> wells;
      wells.push_back(std::make_unique<HuxDekWell>());
      if (text) {
        TempFile source(text);
        RecordingHandler quiet;
        HuxReaderLAS reader;
        reader.Open(source.c_str(), CFile::modeRead);
        reader.Load(*wells.back());
        // One box proves that the range really was refused; otherwise the rounds below would test
        // an ordinary well.
        ASSERT_EQ(quiet.Boxes().size(), 1u);
      } else {
        AddCurveOf(*wells.back(), 1, "DEPT", {});
        AddCurveOf(*wells.back(), 2, "GR", {});
      }
      std::vector<std::string> saves;
      for (int round = 0; round < 2; ++round) {
        TempFile saved;
        {
          // The inner block destroys the writer before the file is read, so that it no longer
          // holds the file open.
          std::unique_ptr<HuxReaderDek> writer = make();
          writer->Open(saved.c_str(), CFile::modeCreate | CFile::modeReadWrite);
          writer->Save(*wells.back());
        }
        saves.push_back(saved.Read());
        RecordingHandler boxes;
        std::unique_ptr<HuxReaderDek> reader = make();
        reader->Open(saved.c_str(), CFile::modeRead);
        wells.push_back(std::make_unique<HuxDekWell>());
        reader->Load(*wells.back());
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
        EXPECT_EQ(reader->GetNumSamples(), 0);
        EXPECT_EQ(wells.back()->GetNumSamples(), 0);
        EXPECT_EQ(wells.back()->GetNumCurves(), 2);
      }
      // The second save came from the reloaded well, so equal bytes mean that nothing drifted on
      // the way.
      EXPECT_EQ(saves[1], saves[0]);
    }
  }
}

}  // namespace

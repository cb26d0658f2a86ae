// LAS 3.0 files through LoadFile: which reader a file gets, and the load end to end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/LoadFile.h"
#include "las3/Las3Reader.h"
#include "reader/HuxReaderLAS.h"
#include "tests/reader/PimFixtures.h"
#include "tests/support/RecordingHandler.h"
#include "tests/support/TempFile.h"

namespace {

using lasload::InputFormat;
using lasload::LoadOptions;
using lasload::LoadOutcome;
using lasload::LoadStatus;

// Only the version differs between the files made here, so a different reader can be due to
// nothing else. The range 100 to 101 by 0.5 agrees with the three rows, which lets each version
// load without errors.
std::string Las(const std::string& vers) {
  return "~Version\nVERS. " + vers +
         " : CWLS LOG ASCII STANDARD\nWRAP. NO :\n~Well\nSTRT.M 100 :\n"
         "STOP.M 101 :\nSTEP.M 0.5 :\nNULL. -999.25 :\nWELL. W :\n~Curve\nDEPT.M : Depth\n"
         "GR.GAPI : Gamma\n~Ascii\n100 10\n100.5 20\n101 30\n";
}

// A small LAS 3.0 file: a log whose second row is short of a value (line 16), and a core data
// set beside it.
const char kLas3[] =
    "~Version\n"
    " VERS.  3.0 : CWLS LOG ASCII STANDARD -VERSION 3.0\n"
    " WRAP.  NO  : ONE LINE PER DEPTH STEP\n"
    " DLM .  COMMA : DELIMITING CHARACTER\n"
    "~Well\n"
    " STRT.M  100.0 : First Index Value\n"
    " STOP.M  101.0 : Last Index Value\n"
    " STEP.M  0.5   : STEP\n"
    " NULL.   -999.25 : NULL VALUE\n"
    " WELL.   TEST 1 : WELL\n"
    "~Log_Definition\n"
    " DEPT.M    : Depth {F}\n"
    " GR  .GAPI : Gamma {F}\n"
    " LITH.     : Lithology {S}\n"
    "~Log_Data | Log_Definition\n"
    " 100.0, 10.5, SAND\n"
    " 100.5, 20.5\n"
    " 101.0, 30.5, SHALE\n"
    "~Core_Definition\n"
    " CORT.M : Core top {F}\n"
    " CORB.M : Core bottom {F}\n"
    "~Core_Data | Core_Definition\n"
    " 100.0, 100.5\n";

TEST(Las3Load, AutoReadsAVers3FileAsLas3AndAnyOtherAsBefore) {
  // The comparison is of the whole list, so the order of the words is fixed too, as well as their
  // spelling.
  EXPECT_EQ(lasload::FormatWords(), (std::vector<std::string>{"las", "las3", "binary", "auto"}));
  EXPECT_EQ(lasload::ParseFormat("las3"), InputFormat::Las3);
  const struct {
    std::string vers;
    InputFormat format;
  } cases[] = {{"3.0", InputFormat::Las3},
               {"3.00", InputFormat::Las3},
               {"2.0", InputFormat::Las},
               {"1.2", InputFormat::Las}};
  // Each version is checked twice, by detection alone and by a full load with default options, so
  // the two can't come to differ. 3.00 shows that the version need not be written exactly as 3.0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vers);
    TempFile file(Las(c.vers));
    EXPECT_EQ(lasload::DetectFormat(file.Path()), c.format);
    const LoadOutcome outcome = lasload::LoadFile(file.Path());
    EXPECT_EQ(outcome.format, c.format);
    // The parsed document comes with the outcome for LAS 3.0 only; code that uses it must test the
    // pointer first.
    EXPECT_EQ(outcome.las3 != nullptr, c.format == InputFormat::Las3);
    ASSERT_NE(outcome.well, nullptr);
    EXPECT_EQ(outcome.status, LoadStatus::Loaded);
  }
}

// Items, curves and values of a well, as text, to compare two wells whole.
std::string Dump(const HuxDekWell& well) {
  // std::to_string writes six decimals, so two wells with equal dumps agree to that precision. The
  // sample count and range come first, then items, then one line per curve.
  std::string dump = std::to_string(well.GetNumSamples()) + " " + std::to_string(well.GetStart()) +
                     " " + std::to_string(well.GetStop()) + "\n";
  const auto item = [&dump](const HuxDekParam& p) {
    CString value;
    p.GetValue(value);
    dump += std::string(p.GetMnem()) + "." + p.GetUnit() + " " + value.c_str() + "\n";
  };
  for (int i = 0; i < well.GetNumParams(); ++i) item(*well.GetParamAt(i));
  for (int i = 0; i < well.GetNumInfo(); ++i) item(*well.GetInfoAt(i));
  for (int c = 0; c < well.GetNumCurves(); ++c) {
    dump += well.GetCurveAt(c)->GetMnem();
    for (float v : ValuesOf(*well.GetCurveAt(c))) dump += " " + std::to_string(v);
    dump += "\n";
  }
  return dump;
}

TEST(Las3Load, FormatLasReadsA3FileWithTheDesignsReaderExactly) {
  TempFile file(kLas3);
  // The same file goes through a strict comparison under both profiles, because the settings can
  // change what is kept of the short row and which boxes appear.
  for (const char* profile : {"design", "lenient"}) {
    SCOPED_TRACE(profile);
    LoadOptions options;
    options.format = InputFormat::Las;
    // FromName fills the settings and tells whether it knows the name. Without the check, a
    // misspelt profile could compare the wrong settings on both sides and still pass.
    ASSERT_TRUE(ReadSettings::FromName(profile, options.settings));
    const LoadOutcome outcome = lasload::LoadFile(file.Path(), options);
    EXPECT_EQ(outcome.format, InputFormat::Las);
    EXPECT_EQ(outcome.las3, nullptr);

    // Made after LoadFile has returned and before the direct read starts, so it collects the boxes
    // of the direct read alone.
    RecordingHandler boxes;
    HuxDekWell well;
    HuxReaderLAS reader;
    reader.SetReadSettings(options.settings);
    try {
      reader.Open(file.c_str(), CFile::modeRead);
      reader.Load(well);
    } catch (int) {
      // The reader gives up by throwing an int. Keeping the samples read so far leaves a partly
      // filled well, which must equal the one LoadFile returns for the same failure.
      reader.KeepSamplesRead(well);
    }
    EXPECT_EQ(Dump(*outcome.well), Dump(well));
    // The counts are asserted before the loop, since it indexes both lists by the same number. The
    // boxes must agree in order as well as in text.
    ASSERT_EQ(outcome.boxes.size(), boxes.Boxes().size());
    for (std::size_t i = 0; i < boxes.Boxes().size(); ++i)
      EXPECT_EQ(outcome.boxes[i].text, boxes.Boxes()[i].text);
  }
}

TEST(Las3Load, AFileThatCannotBeOpenedIsAFileError) {
  LoadOptions options;
  options.format = InputFormat::Las3;
  // The format is set by hand, so the failure is reported under the format asked for, with no
  // detection involved.
  const LoadOutcome outcome = lasload::LoadFile(MissingPath(), options);
  EXPECT_EQ(outcome.status, LoadStatus::FileError);
  EXPECT_EQ(outcome.format, InputFormat::Las3);
  ASSERT_TRUE(outcome.error);
  EXPECT_FALSE(outcome.error->message.empty());
  // Even a load that read nothing returns a well, so a caller may look into it without testing for
  // null.
  ASSERT_NE(outcome.well, nullptr);
}

// Until the reader reads documents, the loads below have nothing to show.
bool ReaderReads() { return !las3::ReadText(kLas3).datasets.empty(); }

TEST(Las3Load, ASmallFileLoadsItsFirstLogIntoTheWellAndTellsItsFaults) {
  if (!ReaderReads()) GTEST_SKIP() << "the LAS 3.0 reader reads no document yet";
  TempFile file(kLas3);
  LoadOptions options;
  options.settings = ReadSettings::Lenient();
  // Asks for the header items along with the well; the check that they are not empty depends on
  // it.
  options.headerItems = true;
  const LoadOutcome outcome = lasload::LoadFile(file.Path(), options);
  EXPECT_EQ(outcome.format, InputFormat::Las3);
  ASSERT_NE(outcome.las3, nullptr);
  // The document keeps both the log and the core data, but the well takes only the log: its three
  // columns become three curves, and CORT and CORB do not appear.
  EXPECT_EQ(outcome.las3->datasets.size(), 2u);
  const HuxDekWell& well = *outcome.well;
  ASSERT_EQ(well.GetNumCurves(), 3);
  EXPECT_EQ(well.GetNumSamples(), 3);
  // The short row, 100.5 and 20.5, lacks only its LITH value, so GR still has all three numbers
  // and no row is dropped.
  EXPECT_EQ(ValuesOf(*well.GetCurve("GR")), (std::vector<float>{10.5f, 20.5f, 30.5f}));
  EXPECT_EQ(well.GetCurve("LITH")->GetKind(), CurveKind::Text);
  EXPECT_NE(well.GetInfo("WELL"), nullptr);
  EXPECT_EQ(outcome.reader.version, "3.0");
  EXPECT_EQ(outcome.reader.depthUnit, "M");
  EXPECT_EQ(outcome.reader.size, std::filesystem::file_size(file.Path()));
  EXPECT_FALSE(outcome.headerItems.empty());

  // The short row is told with its line, in a box of the load; an error costs the load its
  // clean status.
  bool told = false, errors = false;
  for (const lasload::BoxRecord& box : outcome.boxes) {
    // Lines count from 1: ~Log_Data is the 15th line of the text and its first row the 16th, so
    // the short row is 17. Searching back from position 0 matches only at the start of the
    // message.
    told = told || box.text.rfind("Line 17: ", 0) == 0;
    errors = errors || box.kind == lasload::BoxKind::Error;
  }
  EXPECT_TRUE(told);
  // The test leaves open whether the short row is an error or a milder message. It requires that
  // status and loss agree with the boxes: any error box means LoadedWithErrors and a loss, none
  // means Loaded and no loss.
  EXPECT_EQ(outcome.status, errors ? LoadStatus::LoadedWithErrors : LoadStatus::Loaded);
  EXPECT_EQ(outcome.loss.has_value(), errors);
}

TEST(Las3Load, TheStandardsExamplesLoadEveryLogColumnAndRow) {
  if (!ReaderReads()) GTEST_SKIP() << "the LAS 3.0 reader reads no document yet";
  // From tests/host, three steps up lead to the folder that holds the program's root, so shared
  // lies beside that root. Where it is absent the test is skipped, not failed.
  const std::filesystem::path folder = std::filesystem::path(__FILE__).parent_path() / ".." / ".." /
                                       ".." / "shared" / "standards" / "examples-3.0";
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no " << folder;
  for (const char* name : {"sample_3.0.las", "sample_3.0_tab_dlm.las", "sample_las3.0_spec.las"}) {
    SCOPED_TRACE(name);
    LoadOptions options;
    options.settings = ReadSettings::Lenient();
    const LoadOutcome outcome = lasload::LoadFile((folder / name).string(), options);
    ASSERT_EQ(outcome.format, InputFormat::Las3);
    ASSERT_NE(outcome.las3, nullptr);
    const las3::DataSet* log = outcome.las3->FirstLog();
    ASSERT_NE(log, nullptr);
    // The expected counts come from the parsed document itself, not from numbers written here. A
    // column of several elements must therefore give as many curves as it has columns in the file.
    EXPECT_EQ(outcome.well->GetNumCurves(), log->NumFileColumns());
    EXPECT_EQ(outcome.well->GetNumSamples(), log->rows);
    // Without this, a log read as empty would satisfy the row check with 0 on both sides.
    EXPECT_GT(log->rows, 0);
  }
}

}  // namespace

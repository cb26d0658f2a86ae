#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/LoadFile.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/CException.h"
#include "reader/HuxReaderLAS.h"
#include "tests/reader/PimFixtures.h"
#include "tests/support/RecordingHandler.h"
#include "tests/support/TempFile.h"

namespace {

using lasload::InputFormat;
using lasload::LoadFile;
using lasload::LoadOptions;
using lasload::LoadOutcome;
using lasload::LoadStatus;

// A two-curve LAS file whose header promises `promised` samples from 100 by 1 (a negative step
// runs down from there); `lines` is the data section.
std::string Las(int promised, const std::string& lines, double step = 1) {
  // The last depth lies promised - 1 steps from 100: 4 samples by 1 give 103, 2 samples by -1 give
  // 99, and a step of 0 gives 100 whatever the count. std::to_string writes six decimals, so
  // header item tests must expect STOP as `102.000000`.
  const double stop = 100 + (promised - 1) * step;
  return "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nSTRT.M 100 :\nSTOP.M " + std::to_string(stop) +
         " :\nSTEP.M " + std::to_string(step) + " :\nNULL. -999.25 :\nWELL. W :\n~C\nDEPT.M :\n" +
         "GR.GAPI :\n~A\n" + lines;
}

std::vector<float> Values(const LoadOutcome& outcome, const char* mnem) {
  // A curve the well lacks gives an empty vector, so rows without values can expect {}. The
  // outcome must hold a well, which is followed here unchecked.
  const HuxDekCurve* curve = outcome.well->GetCurve(mnem);
  return curve ? ValuesOf(*curve) : std::vector<float>{};
}

TEST(LoadFile, OutcomeOfEachWayALoadEnds) {
  constexpr float X = kDekNullValue;
  // `thrown` is empty when the reader threw no status code, which is so for the refused range too,
  // though it ends Incomplete. `numSamples` is the count the reader took from the header and
  // `stored` what it read, so they part when a load ends early: 4 against 2 where the data ran
  // out. A refused range shows as -1, a missing data section as 0.
  struct Row {
    const char* name;
    std::string contents;
    lasload::AnswerPolicy answers;
    LoadStatus status;
    std::optional<int> thrown;
    int numSamples;
    int stored;
    std::vector<float> gr;
    std::vector<lasload::BoxKind> boxes;
  };
  using K = lasload::BoxKind;
  const lasload::AnswerPolicy no = lasload::AnswerPolicy::No, yes = lasload::AnswerPolicy::Yes;
  // The two short-line rows load the same text and differ in the answer alone: No stops at the
  // second line with one sample stored, Yes makes the missing GR value null and goes on to three.
  const Row rows[] = {
      {"loaded", Las(3, "100 1\n101 2\n102 3\n"), no, LoadStatus::Loaded, {}, 3, 3, {1, 2, 3}, {}},
      {"descending loads ascending",
       Las(2, "100 1\n99 2\n", -1),
       no,
       LoadStatus::Loaded,
       {},
       2,
       2,
       {2, 1},
       {}},
      {"data ran out",
       Las(4, "100 1\n101 2\n"),
       no,
       LoadStatus::Incomplete,
       HuxReaderLAS::kStatusDataRanOut,
       4,
       2,
       {1, 2},
       {K::Error}},
      {"declined a short line",
       Las(3, "100 1\n101\n102 3\n"),
       no,
       LoadStatus::Stopped,
       HuxReaderLAS::kStatusStopped,
       3,
       1,
       {1},
       {K::Prompt}},
      {"consented to a short line",
       Las(3, "100 1\n101\n102 3\n"),
       yes,
       LoadStatus::LoadedWithErrors,
       {},
       3,
       3,
       {1, X, 3},
       {K::Prompt}},
      {"refused range",
       Las(1, "100 1\n", 0),
       no,
       LoadStatus::Incomplete,
       {},
       -1,
       0,
       {},
       {K::Error}},
      {"no data section",
       "~V\nVERS. 2.0 :\n",
       no,
       LoadStatus::NoDataSection,
       {},
       0,
       0,
       {},
       {K::Notice}},
  };
  // The format is Las even without a data section, and `error` stays empty in all rows: data that
  // runs out, a declined question and a refused range are ends of the reading, not file errors.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempFile file(row.contents);
    LoadOptions options;
    options.answers = row.answers;
    const LoadOutcome outcome = LoadFile(file.Path(), options);
    EXPECT_EQ(outcome.format, InputFormat::Las);
    EXPECT_EQ(outcome.status, row.status);
    EXPECT_EQ(outcome.thrown, row.thrown);
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(outcome.reader.numSamples, row.numSamples);
    EXPECT_EQ(outcome.reader.samplesStored, row.stored);
    EXPECT_EQ(Values(outcome, "GR"), row.gr);
    std::vector<K> kinds;
    for (const auto& box : outcome.boxes) kinds.push_back(box.kind);
    EXPECT_EQ(kinds, row.boxes);
  }
}

// After a stop the well holds what was read, ascending, with its range; or, on request, what the
// reader leaves: every value null.
TEST(LoadFile, SamplesReadAreKeptUnlessAskedNotTo) {
  // The header promises five samples, 100 down to 96, but the third line holds three values for
  // two curves. With the options as made, the load stops there. The two samples before it were
  // read as 100, 99 and are kept as 99, 100, and GR turns over with them, from 1, 2 to 2, 1.
  constexpr float X = kDekNullValue;
  TempFile file(Las(5, "100 1 \n99 2\n98 3 4\n", -1));  // descending, stops at the third line
  LoadOptions options;
  LoadOutcome outcome = LoadFile(file.Path(), options);
  EXPECT_EQ(outcome.status, LoadStatus::Stopped);
  EXPECT_EQ(outcome.reader.samplesStored, 2);
  EXPECT_EQ(Values(outcome, "DEPT"), (std::vector<float>{99, 100}));
  EXPECT_EQ(Values(outcome, "GR"), (std::vector<float>{2, 1}));
  EXPECT_EQ(outcome.well->GetNumSamples(), 2);
  EXPECT_EQ(outcome.well->GetStart(), 99);
  EXPECT_EQ(outcome.well->GetStop(), 100);
  ASSERT_NE(outcome.well->GetParam("STRT"), nullptr);
  // The range items end at the samples read, so that the well saves as a file that reads back.
  EXPECT_EQ(outcome.well->GetParam("STRT")->GetValue(), 99);
  EXPECT_EQ(outcome.well->GetParam("STOP")->GetValue(), 100);

  // The well now keeps the header's count, five nulls, where the load above cut it to the two
  // samples read.
  options.keepSamplesRead = false;
  outcome = LoadFile(file.Path(), options);
  EXPECT_EQ(Values(outcome, "GR"), (std::vector<float>{X, X, X, X, X}));
  EXPECT_EQ(outcome.well->GetNumSamples(), 5);
}

TEST(LoadFile, ReaderStateAndAnswersAreRecorded) {
  TempFile file(Las(2, "100 1\n101 x\n"));
  std::vector<std::string> asked;
  LoadOptions options;
  // The answerer runs inside LoadFile and writes to `asked` by reference, so `asked` has to
  // outlive the load. Its IDYES is what carries the load past the bad value, since `answers` is
  // left at its default.
  options.answerer = [&](const CMessageBoxRequest& request) {
    asked.emplace_back(request.text);
    return IDYES;
  };
  RecordingHandler processWide;  // must see nothing: the load answers on its own thread
  const LoadOutcome outcome = LoadFile(file.Path(), options);
  EXPECT_TRUE(processWide.Boxes().empty());
  EXPECT_EQ(outcome.status, LoadStatus::LoadedWithErrors);
  ASSERT_EQ(outcome.boxes.size(), 1u);
  const lasload::BoxRecord& box = outcome.boxes[0];
  EXPECT_EQ(asked, std::vector<std::string>{box.text});
  EXPECT_EQ(box.text,
            "A non-number 'x' was found in the data section at depth 101.000000. Continue?");
  EXPECT_EQ(box.style, MB_YESNO | MB_ICONERROR);
  EXPECT_EQ(box.answer, IDYES);
  EXPECT_FALSE(box.caption);

  const lasload::ReaderState& r = outcome.reader;
  EXPECT_TRUE(r.headerLocated);
  EXPECT_FALSE(r.version1);
  EXPECT_EQ(r.version, "2.0");
  EXPECT_EQ(r.depthUnit, "M");
  EXPECT_EQ(r.start, 100);
  EXPECT_EQ(r.stop, 101);
  EXPECT_EQ(r.size, file.Read().size());
  // `find` gives the place of the `~`, and 3 steps over `~`, `A` and the line feed, so `dataStart`
  // is the byte offset of the first digit of `100 1`.
  EXPECT_EQ(r.dataStart, file.Read().find("~A\n") + 3);
  EXPECT_EQ(outcome.well->GetDepthCurve(), outcome.well->GetCurve("DEPT"));
}

// A load under a profile: how it ends, what its errors cost and the samples it keeps.
struct LossRow {
  const char* name;
  std::string contents;
  const char* profile;
  LoadStatus status;
  std::optional<std::string> loss;
  int samples;
};

// The row's file loaded on that many threads (several: whatever the section's size), questions
// answered yes.
void ExpectLoss(const LossRow& row, int threads = 1) {
  SCOPED_TRACE(std::string(row.name) + ", " + std::to_string(threads) + " threads");
  TempFile file(row.contents);
  LoadOptions options;
  options.answers = lasload::AnswerPolicy::Yes;
  ASSERT_TRUE(ReadSettings::FromName(row.profile, options.settings));
  options.settings.threads = threads;
  if (threads > 1) options.settings.parallelBytes = 0;
  const LoadOutcome outcome = LoadFile(file.Path(), options);
  EXPECT_EQ(outcome.status, row.status);
  EXPECT_EQ(outcome.loss, row.loss);
  EXPECT_EQ(outcome.well->GetNumSamples(), row.samples);
}

// A load that reads to its end is loaded only when it raised no error: an error box, or a
// question answered to go on past values it could not read, makes it loaded with errors, and the
// loss says what they cost. A notice of a profile is no error.
TEST(LoadFile, ErrorsOfALoadThatEndsAreCounted) {
  const std::string noWell = "~C\nDEPT.F :\n~A\n     200.0\n     201.0\n";
  const LossRow rows[] = {
      {"clean", Las(2, "100 1\n101 2\n"), "design", LoadStatus::Loaded, {}, 2},
      {"the section goes on past the header's count",
       Las(1, "100 1\n101.5 2.25\n\n# a note\n102 3\n"), "design", LoadStatus::LoadedWithErrors,
       "1 of 4 samples read", 1},
      {"a line too short for the box is still a line left", Las(1, "100 1\n101 2\n"), "design",
       LoadStatus::LoadedWithErrors, "1 of 2 samples read", 1},
      {"blank lines and an end-of-file mark are no lines left",
       Las(2, "100 1\n101 2\n\n \r\n\x1a"),
       "design",
       LoadStatus::Loaded,
       {},
       2},
      {"values that are no numbers", Las(2, "100 1\n101 x\n"), "design",
       LoadStatus::LoadedWithErrors, "2 samples, 1 of 4 values null", 2},
      {"no value a number", Las(2, "a b\nc d\n"), "design", LoadStatus::LoadedWithErrors,
       "2 samples, every value null", 2},
      {"no ~W, the header's count", noWell, "design", LoadStatus::LoadedWithErrors,
       "0 of 2 samples read", 0},
      {"no ~W, counted from the data", noWell, "lenient", LoadStatus::Loaded, {}, 2},
      {"a notice of the profile", Las(3, "100 1\n101 2\n"), "lenient", LoadStatus::Loaded, {}, 2},
  };
  for (const LossRow& row : rows) ExpectLoss(row);
}

// The lines after a NUL are lines not read, whether the samples are counted (STEP 0, or any under
// lenient) or the header's count is read before it; the zeros a file is padded with are no lines.
// On one thread and on several, and over a section large enough to be mapped.
TEST(LoadFile, LinesAfterANulAreLinesNotRead) {
  const std::string nul(1, '\0');
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += std::to_string(100 + i) + " " + std::to_string(i) + ".5\n";
  const std::string five = ten.substr(0, ten.find("105 "));
  const std::string cut = five + nul + ten.substr(five.size());
  std::string big;  // past the size a section is mapped from
  for (int i = 0; i < 30000; ++i) big += std::to_string(100 + i) + " 12.25\n";
  const LoadStatus lost = LoadStatus::LoadedWithErrors;
  const LossRow rows[] = {
      {"STEP 0, lenient", Las(10, cut, 0), "lenient", lost, "5 of 10 samples read", 5},
      {"STEP 0, standard", Las(10, cut, 0), "standard", lost, "5 of 10 samples read", 5},
      {"a regular STEP, lenient", Las(10, cut), "lenient", lost, "5 of 10 samples read", 5},
      {"inside a value", Las(10, five + "105 5" + nul + ten.substr(five.size() + 5), 0), "lenient",
       lost, "6 of 10 samples read", 6},
      {"after the header's count", Las(5, five + nul + "  105 5.5\n"), "design", lost,
       "5 of 6 samples read", 5},
      {"a comment after it, skipped",
       Las(5, five + nul + "# end\n"),
       "lenient",
       LoadStatus::Loaded,
       {},
       5},
      {"padded with zeros",
       Las(10, ten + std::string(3000, '\0')),
       "lenient",
       LoadStatus::Loaded,
       {},
       10},
      {"padded, then a section",
       Las(10, ten + nul + nul + "~O\nnotes\n"),
       "lenient",
       LoadStatus::Loaded,
       {},
       10},
      {"mapped, the header's count", Las(30000, big + nul + "1 2\n"), "design", lost,
       "30000 of 30001 samples read", 30000},
      {"mapped, counted", Las(30000, big + nul + "1 2\n", 0), "standard", lost,
       "30000 of 30001 samples read", 30000},
  };
  for (const LossRow& row : rows) {
    for (const int threads : {1, 4}) ExpectLoss(row, threads);
  }
}

// Without ~W, a profile that counts the samples gives the well the range its depths run over.
TEST(LoadFile, AHeaderWithoutAWellSectionTakesItsRangeFromTheDepths) {
  // The depths run down by 0.5 from 201 to 200. Since the samples are turned over, the range items
  // describe the ascending order: STRT 200, STOP 201 and a positive STEP of 0.5.
  TempFile file("~C\nDEPT.F :\nGR. :\n~A\n201.0 1\n200.5 2\n200.0 3\n");
  LoadOptions options;
  ReadSettings::FromName("lenient", options.settings);
  const LoadOutcome outcome = LoadFile(file.Path(), options);
  EXPECT_EQ(outcome.status, LoadStatus::Loaded);
  EXPECT_EQ(Values(outcome, "DEPT"), (std::vector<float>{200, 200.5, 201}));
  EXPECT_EQ(Values(outcome, "GR"), (std::vector<float>{3, 2, 1}));
  ASSERT_NE(outcome.well->GetParam("STRT"), nullptr);
  EXPECT_EQ(outcome.well->GetParam("STRT")->GetValue(), 200);
  EXPECT_EQ(outcome.well->GetParam("STOP")->GetValue(), 201);
  EXPECT_EQ(outcome.well->GetParam("STEP")->GetValue(), 0.5);
}

TEST(LoadFile, BinaryFilesByTheirMarkerAndAShortBlockIsIncomplete) {
  const std::string header =
      "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nSTRT.M 1 :\nSTOP.M 3 :\nSTEP.M 1 :\n~C\nDEPT.M :\nGR. "
      ":\n~B\n";
  // The block holds one curve after the other, not sample by sample: DEPT 1, 2, 3, then GR 10, 20,
  // 30, six floats or 24 bytes.
  const std::string block = LittleEndianFloats({1, 2, 3, 10, 20, 30});
  TempFile whole(header + block, ".bin");
  LoadOutcome outcome = LoadFile(whole.Path());
  EXPECT_EQ(outcome.format, InputFormat::Binary);
  EXPECT_EQ(outcome.status, LoadStatus::Loaded);
  EXPECT_EQ(outcome.reader.samplesStored, 3);
  EXPECT_EQ(Values(outcome, "GR"), (std::vector<float>{10, 20, 30}));

  // Cutting 6 bytes leaves 18: four whole floats, 1, 2, 3 and 10, and half of a fifth. DEPT is
  // complete but GR has one value, so one sample counts as stored.
  TempFile cut(header + block.substr(0, block.size() - 6), ".bin");
  outcome = LoadFile(cut.Path());
  EXPECT_EQ(outcome.status, LoadStatus::Incomplete);
  EXPECT_EQ(outcome.reader.samplesStored, 1);
  EXPECT_EQ(outcome.shortfall,
            "the float block holds 18 of the 24 bytes its header describes; the values after them "
            "are null");
}

TEST(LoadFile, HeaderOnlyReadsNoDataAndHeaderItemsKeepTheirSections) {
  LoadOptions options;
  options.headerOnly = true;
  options.headerItems = true;
  // A data section that would stop a full load at its second line.
  const std::string withParams = Las(3, "100 1\n101\n");
  // The ~P section goes in just ahead of ~C, so BHT comes last in the list, which follows the
  // order of the file. Curve lines of ~C are not among the items.
  TempFile text(withParams.substr(0, withParams.find("~C")) + "~P\nBHT.C 35 : TEMP\n" +
                withParams.substr(withParams.find("~C")));
  LoadOutcome outcome = LoadFile(text.Path(), options);
  EXPECT_EQ(outcome.status, LoadStatus::Loaded);
  EXPECT_TRUE(outcome.boxes.empty());
  EXPECT_EQ(outcome.reader.samplesStored, 0);
  EXPECT_EQ(Values(outcome, "GR"), (std::vector<float>(3, -999.25f)));  // as made, never read
  std::string items;
  for (const lasload::HeaderItem& item : outcome.headerItems)
    items += std::string(1, item.section) + ":" + item.mnemonic + "." + item.unit + "=" +
             item.value + ":" + item.description + " ";
  EXPECT_EQ(items,
            "V:VERS.=2.0: V:WRAP.=NO: W:STRT.M=100: W:STOP.M=102.000000: W:STEP.M=1.000000: "
            "W:NULL.=-999.25: W:WELL.=W: P:BHT.C=35:TEMP ");
  // The default reads the data and fills no items.
  outcome = LoadFile(text.Path());
  EXPECT_EQ(outcome.status, LoadStatus::Stopped);
  EXPECT_TRUE(outcome.headerItems.empty());

  // A binary file: nothing of its block is read.
  const std::string header =
      "~V\nVERS. 2.0 :\n~W\nSTRT.M 1 :\nSTOP.M 2 :\nSTEP.M 1 :\n~C\nDEPT.M :\nGR. :\n~B\n";
  TempFile binary(header + LittleEndianFloats({1, 2, 10, 20}), ".bin");
  outcome = LoadFile(binary.Path(), options);
  EXPECT_EQ(outcome.status, LoadStatus::Loaded);
  // The curves are sized from the header's range, 1 to 2 by 1, though the block is left unread.
  // This header has no NULL item, yet the values are -999.25 here too.
  EXPECT_EQ(Values(outcome, "GR"), (std::vector<float>(2, -999.25f)));
  EXPECT_EQ(outcome.headerItems.size(), 4u);
}

// The items are those the load's own walk of the header cut, however the load ended after it.
TEST(LoadFile, HeaderItemsAreTheWalksOwnAlsoWhenTheLoadStopsOrFindsNoData) {
  struct Row {
    const char* name;
    std::string contents;
    bool headerWithoutData;
    bool lastColon;
    LoadStatus status;
    std::string items;
  };
  const std::string kLasItems =
      "V:VERS.=2.0: V:WRAP.=NO: W:STRT.M=100: W:STOP.M=102.000000: W:STEP.M=1.000000: "
      "W:NULL.=-999.25: W:WELL.=W: ";
  // Without a data section the items depend on `headerWithoutData`: false gives none, though the
  // header has two, and true gives VERS and STRT, passing over the ~C line between them. In the
  // last row the split is at the last colon, so `12:30 : noon` gives the value 12:30 and the
  // description noon.
  const Row rows[] = {
      {"stopped at the second line", Las(3, "100 1\n101\n"), false, false, LoadStatus::Stopped,
       kLasItems},
      {"data ran out", Las(3, "100 1\n"), false, false, LoadStatus::Incomplete, kLasItems},
      {"no data section", "~V\nVERS. 2.0 :\n~W\nSTRT.M 1 :\n", false, false,
       LoadStatus::NoDataSection, ""},
      {"no data section, header loaded", "~V\nVERS. 2.0 :\n~C\nDEPT.M :\n~W\nSTRT.M 1 :\n", true,
       false, LoadStatus::NoDataSection, "V:VERS.=2.0: W:STRT.M=1: "},
      // Before any section line the letter is NUL; a lower-case section letter is raised.
      {"lines outside the sections", "X.Y 1 : d\n~w\nA. b : c\n~c\nDEPT. :\n~A\n", false, false,
       LoadStatus::Incomplete, "0:X.Y=1:d W:A.=b:c "},
      {"value to the last colon", "~W\nTIME. 12:30 : noon\n~A\n", false, true, LoadStatus::Loaded,
       "W:TIME.=12:30:noon "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempFile file(row.contents);
    LoadOptions options;
    options.headerItems = true;
    options.settings.headerWithoutData = row.headerWithoutData;
    options.settings.lastColon = row.lastColon;
    const LoadOutcome outcome = LoadFile(file.Path(), options);
    EXPECT_EQ(outcome.status, row.status);
    std::string items;
    // A NUL section letter is written as 0, because a row's expected text is built from a literal
    // and would end at a NUL inside it.
    for (const lasload::HeaderItem& item : outcome.headerItems)
      items += std::string(1, item.section ? item.section : '0') + ":" + item.mnemonic + "." +
               item.unit + "=" + item.value + ":" + item.description + " ";
    EXPECT_EQ(items, row.items);
  }
}

TEST(LoadFile, FileErrorsAreReportedNotThrown) {
  LoadOutcome outcome = LoadFile(MissingPath());
  EXPECT_EQ(outcome.status, LoadStatus::FileError);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->cause, CFileException::fileNotFound);
  // A load that found no file still returns a well, so a host can follow the pointer after a file
  // error.
  ASSERT_NE(outcome.well, nullptr);

  const std::string dir = std::filesystem::temp_directory_path().string();
  outcome = LoadFile(dir);
  EXPECT_EQ(outcome.status, LoadStatus::FileError);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->message, "the path is a directory, not a file");

#ifndef _WIN32
  // A pipe is refused before anything reads it: reading it would wait for a writer for ever.
  const TempFile near("");
  const std::string fifo = near.Path() + ".fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The pipe is removed right after the load and ahead of the checks, because a failed ASSERT_
  // leaves the test at once and would leave the pipe behind.
  outcome = LoadFile(fifo);
  ::unlink(fifo.c_str());
  EXPECT_EQ(outcome.status, LoadStatus::FileError);
  ASSERT_TRUE(outcome.error);
  EXPECT_NE(outcome.error->message.find("not a regular file"), std::string::npos);
#endif
}

// Eight different files, each with its own boxes, loaded on eight threads at once give what
// each gives alone.
TEST(LoadFile, LoadsOnManyThreadsMatchSequentialLoads) {
  std::vector<std::unique_ptr<TempFile>> files;
  for (int f = 0; f < 8; ++f) {
    std::string lines;
    for (int i = 0; i < 200 + f; ++i) {
      lines += std::to_string(100 + i) + " " + (i % (f + 3) == 0 ? "bad" : std::to_string(i * f));
      lines += "\n";
    }
    // File f has 200 + f lines, and `f % 2` makes the header of an odd file promise one more: file
    // 1 holds 201 lines and promises 202, so it runs out of data. The `bad` values come at every
    // (f + 3)rd line, 67 in file 0 and 21 in file 7, so that one load's boxes cannot pass for
    // another's.
    files.push_back(std::make_unique<TempFile>(Las(200 + f + f % 2, lines)));
  }
  LoadOptions options;
  options.answers = lasload::AnswerPolicy::Yes;
  // `together` has its full size before a thread starts, so a thread assigns to an element of its
  // own while the vector stays put, and no lock is needed.
  std::vector<LoadOutcome> alone, together(files.size());
  for (const auto& file : files) alone.push_back(LoadFile(file->Path(), options));
  std::vector<std::thread> threads;
  for (std::size_t f = 0; f < files.size(); ++f) {
    // `f` is captured by value because the loop changes it while threads run. The vectors and the
    // options are shared by reference, which holds because the threads are joined before they go
    // out of scope and before a result is read.
    threads.emplace_back([&, f] { together[f] = LoadFile(files[f]->Path(), options); });
  }
  for (auto& t : threads) t.join();
  for (std::size_t f = 0; f < files.size(); ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(together[f].status, alone[f].status);
    EXPECT_EQ(together[f].thrown, alone[f].thrown);
    ASSERT_EQ(together[f].boxes.size(), alone[f].boxes.size());
    for (std::size_t b = 0; b < alone[f].boxes.size(); ++b) {
      EXPECT_EQ(together[f].boxes[b].text, alone[f].boxes[b].text);
    }
    EXPECT_EQ(Values(together[f], "GR"), Values(alone[f], "GR"));
    EXPECT_EQ(together[f].well->GetNumInfo(), alone[f].well->GetNumInfo());
  }
  // Guards against a comparison of empty lists: file 0 has `bad` in 67 of its 200 lines.
  EXPECT_GT(alone[0].boxes.size(), 10u);
}

}  // namespace

// Every host parses and names the same words: each word round-trips, nothing else parses.
TEST(LoadFile, VocabularyWordsRoundTrip) {
  for (const std::string& word : lasload::FormatWords()) {
    const std::optional<InputFormat> format = lasload::ParseFormat(word);
    ASSERT_TRUE(format) << word;
    EXPECT_EQ(lasload::FormatName(*format), word);
  }
  for (const std::string& word : lasload::AnswerWords()) {
    const std::optional<lasload::AnswerPolicy> policy = lasload::ParseAnswerPolicy(word);
    ASSERT_TRUE(policy) << word;
    EXPECT_EQ(lasload::AnswerPolicyName(*policy), word);
  }
  for (const std::string& word : lasload::ProfileWords()) {
    ReadSettings settings;
    ASSERT_TRUE(ReadSettings::FromName(word, settings)) << word;
    EXPECT_EQ(settings.ProfileName(), word);
  }
  // Both parsers get the same strings and must refuse them: neither takes an empty string for a
  // default. The profile names are not tried with these.
  for (const char* other : {"", "LAS", "las ", "ask", "Yes", "custom"}) {
    EXPECT_FALSE(lasload::ParseFormat(other)) << other;
    EXPECT_FALSE(lasload::ParseAnswerPolicy(other)) << other;
  }
}

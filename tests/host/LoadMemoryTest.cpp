#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#endif

// A sanitizer's shadow memory takes more address space than any limit a test would set.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LIMITS_DEFEATED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LIMITS_DEFEATED 1
#endif
#endif

#include "host/LoadFile.h"
#include "reader/MemoryBudget.h"
#include "tests/reader/PimFixtures.h"
#include "tests/support/TempFile.h"

namespace {

using lasload::LoadFile;
using lasload::LoadOptions;
using lasload::LoadOutcome;
using lasload::LoadStatus;

// A two-curve header from 100 by step to stop, closed by marker.
std::string Header(const std::string& stop, const std::string& step, const char* marker) {
  return "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nSTRT.M 100 :\nSTOP.M " + stop + " :\nSTEP.M " + step +
         " :\nNULL. -999.25 :\n~C\nDEPT.M :\nGR. :\n" + marker + "\n";
}

std::string Lines(int n) {
  std::string lines;
  for (int i = 0; i < n; ++i) lines += std::to_string(100 + i) + " " + std::to_string(i) + "\n";
  return lines;
}

// The LAS 3.0 log of Lines(n), its header as Header gives it.
std::string Las3(int n) {
  return "~Version\nVERS. 3.0 :\nWRAP. NO :\n~Well\nNULL. -999.25 :\n~Log_Definition\nDEPT.M :\n"
         "GR. :\n~Log_Data | Log_Definition\n" +
         Lines(n);
}

// A load that would need more than is available ends with a file error naming both sizes, for
// every way a reader sizes its allocation; the same file loads when the memory is there, and
// its header alone loads within the small figure.
TEST(LoadMemory, ALoadNeedingMoreThanIsAvailableIsAFileError) {
  struct Row {
    const char* name;
    std::string contents;
    const char* suffix;
    const char* profile;
    std::string needs;  // what the message says is read, and its size
  };
  const std::string las3 = Las3(2000);
  const Row rows[] = {
      // 2000 samples: the section's text and a NUL, two buffers of 2001 floats.
      {"las, header count", Header("2099", "1", "~A") + Lines(2000), ".las", "design",
       "the data section: it needs 33.2 KiB"},
      // Counted from the section (a STEP of 0): its text is checked before it is counted.
      {"las, counted", Header("100", "0", "~A") + Lines(2000), ".las", "lenient",
       "the data section: it needs 17.6 KiB"},
      // The curves' arrays: 2000 samples of two curves.
      {"binary, header count", Header("2099", "1", "~B") + std::string(2000 * 2 * 4, '\0'), ".bin",
       "design", "the data section: it needs 15.6 KiB"},
      {"binary, counted", Header("100", "0", "~B") + std::string(2000 * 2 * 4, '\0'), ".bin",
       "lenient", "the data section: it needs 15.6 KiB"},
      // The LAS 3.0 reader takes the file whole, and a NUL.
      {"las3", las3, ".las", "lenient",
       std::string("the file: it needs ") + FormatByteSize(las3.size() + 1).c_str()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempFile file(row.contents, row.suffix);
    LoadOptions options;
    ASSERT_TRUE(ReadSettings::FromName(row.profile, options.settings));
    {
      const ScopedAvailableMemory available(std::uint64_t{10000});
      const LoadOutcome outcome = LoadFile(file.Path(), options);
      EXPECT_EQ(outcome.status, LoadStatus::FileError);
      ASSERT_TRUE(outcome.error);
      EXPECT_EQ(outcome.error->message, file.Path() + ": not enough memory to read " + row.needs +
                                            " and 9.8 KiB are available");
      options.headerOnly = true;
      EXPECT_EQ(LoadFile(file.Path(), options).status, LoadStatus::Loaded);
      options.headerOnly = false;
    }
    const ScopedAvailableMemory unknown(std::nullopt);
    const LoadOutcome outcome = LoadFile(file.Path(), options);
    EXPECT_NE(outcome.status, LoadStatus::FileError);
    EXPECT_EQ(outcome.well->GetNumSamples(), 2000);
  }
}

#if defined(__linux__) && !defined(LIMITS_DEFEATED)
// The process's size in bytes (the first figure of /proc/self/statm, in pages).
std::uint64_t VirtualSize() {
  unsigned long long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// What load gives (99 when it throws: an allocation the budget let through failed), run in a
// child process whose address space may grow by headroom bytes.
template <class Load>
int InChildUnderLimit(std::uint64_t headroom, Load&& load) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit limit{VirtualSize() + headroom, RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    int code = 99;
    try {
      code = load();
    } catch (...) {
    }
    _exit(code);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// How a load ends under a limit (InChildUnderLimit): its status and samples, as one number.
int OutcomeUnderLimit(const std::string& path, int threads, std::uint64_t headroom) {
  return InChildUnderLimit(headroom, [&] {
    LoadOptions options;
    ReadSettings::FromName("lenient", options.settings);
    options.settings.threads = threads;
    options.settings.parallelBytes = 0;
    const LoadOutcome outcome = LoadFile(path, options);
    return static_cast<int>(outcome.status) * 2 + (outcome.well->GetNumSamples() > 0 ? 1 : 0);
  });
}
#endif

// Under a limit on the address space, a load ends the same way on one thread or on several, and
// run after run: its threads are those the memory left holds, decided before any starts, and what
// they take is no check's business after (a reading of the process's size once they had run saw
// their stacks, and an allocator arena some runs made and others did not).
TEST(LoadMemory, ALimitEndsTheLoadTheSameWayOnAnyThreads) {
#if !defined(__linux__) || defined(LIMITS_DEFEATED)
  GTEST_SKIP() << "needs a limit on the address space, which a sanitizer's shadow memory defeats";
#else
  TempFile file(Header("100", "0", "~A") + Lines(400000));
  constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
  std::vector<int> ends;
  for (std::uint64_t headroom = 0; headroom <= 120 * kMiB; headroom += 3 * kMiB) {
    SCOPED_TRACE(std::to_string(headroom / kMiB) + " MiB");
    const int one = OutcomeUnderLimit(file.Path(), 1, headroom);
    EXPECT_EQ(OutcomeUnderLimit(file.Path(), 4, headroom), one);
    EXPECT_EQ(OutcomeUnderLimit(file.Path(), 4, headroom), one);
    ends.push_back(one);
  }
  // The sweep runs from a refusal to a load.
  EXPECT_EQ(ends.front(), static_cast<int>(LoadStatus::FileError) * 2);
  EXPECT_EQ(ends.back(), static_cast<int>(LoadStatus::Loaded) * 2 + 1);
#endif
}

#if defined(__linux__) && !defined(LIMITS_DEFEATED)
// A size of a shortfall's message ("92.8 MiB") in bytes.
double Bytes(double figure, const std::string& unit) {
  const char* units[] = {"bytes", "KiB", "MiB", "GiB"};
  for (const char* u : units) {
    if (unit == u) return figure;
    figure *= 1024;
  }
  return -1;
}

// How a full load ends under a limit (InChildUnderLimit): 0 loaded, 1 a file error giving a need
// beyond what it says is available (or rounded alike), 2 one that does not, 3 another end.
int ShortfallUnderLimit(const std::string& path, std::uint64_t headroom) {
  return InChildUnderLimit(headroom, [&] {
    const LoadOutcome outcome = LoadFile(path);
    if (outcome.status == LoadStatus::Loaded) return 0;
    if (outcome.status != LoadStatus::FileError) return 3;
    const std::string& message = outcome.error->message;
    const std::size_t at = message.find("it needs ");
    double needed = 0, available = 0;
    char neededUnit[8] = {}, availableUnit[8] = {};
    const bool both =
        at != std::string::npos && std::sscanf(message.c_str() + at, "it needs %lf %7s and %lf %7s",
                                               &needed, neededUnit, &available, availableUnit) == 4;
    return both && Bytes(needed, neededUnit) >= Bytes(available, availableUnit) ? 1 : 2;
  });
}
#endif

// Under a limit on the address space a LAS 3.0 load ends as the others do: loaded, or a file error
// whose message gives a need beyond what is available (what its data sets hold is not available
// to the next allocation), never an exception.
TEST(LoadMemory, ALimitEndsALas3LoadWithBothSizes) {
#if !defined(__linux__) || defined(LIMITS_DEFEATED)
  GTEST_SKIP() << "needs a limit on the address space, which a sanitizer's shadow memory defeats";
#else
  TempFile file(Las3(100000));
  constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
  std::vector<int> ends;
  for (std::uint64_t headroom = 0; headroom <= 64 * kMiB; headroom += 2 * kMiB) {
    SCOPED_TRACE(std::to_string(headroom / kMiB) + " MiB");
    ends.push_back(ShortfallUnderLimit(file.Path(), headroom));
    EXPECT_TRUE(ends.back() == 0 || ends.back() == 1) << ends.back();
  }
  EXPECT_EQ(ends.front(), 1);
  EXPECT_EQ(ends.back(), 0);
#endif
}

// The header text is read whole, so it is checked too, also when there is no data section.
TEST(LoadMemory, AHeaderBeyondTheMemoryAvailableIsAFileError) {
  const std::string header = Header("101", "1", "~A");
  const std::string padded =
      header.substr(0, header.size() - 3) + std::string(20000, '#') + "\n~A\n100 1\n101 2\n";
  TempFile file(padded);
  const ScopedAvailableMemory available(std::uint64_t{4096});
  LoadOptions options;
  options.headerOnly = true;
  const LoadOutcome outcome = LoadFile(file.Path(), options);
  EXPECT_EQ(outcome.status, LoadStatus::FileError);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->message,
            file.Path() + ": not enough memory to read the header: it needs " +
                FormatByteSize(padded.find("~A\n1")).c_str() + " and 4.0 KiB are available");
  TempFile noData(padded.substr(0, padded.find("~A")));
  options.settings.headerWithoutData = true;
  EXPECT_EQ(LoadFile(noData.Path(), options).status, LoadStatus::FileError);
}

// The bytes after a NUL are never read as text: a section or header padded with zeros (as a
// sparse file is) loads as the text before them, however many they are.
TEST(LoadMemory, TextEndsAtTheFirstNul) {
  const std::string header = Header("101", "1", "~A");
  const std::string zeros(1 << 20, '\0');
  const ScopedAvailableMemory available(std::uint64_t{64} << 10);
  TempFile paddedData(header + "100 1\n101 2\n" + zeros);
  LoadOutcome outcome = LoadFile(paddedData.Path());
  EXPECT_EQ(outcome.status, LoadStatus::Loaded);
  EXPECT_EQ(ValuesOf(*outcome.well->GetCurve("GR")), (std::vector<float>{1, 2}));
  // A line after them is a line not read.
  TempFile lineAfter(header + "100 1\n101 2\n" + zeros + "102 3\n");
  outcome = LoadFile(lineAfter.Path());
  EXPECT_EQ(outcome.status, LoadStatus::LoadedWithErrors);
  EXPECT_EQ(outcome.loss, "2 of 3 samples read");
  // A NUL in the header: the marker after it still ends the header; its items are those before.
  TempFile paddedHeader(header.substr(0, header.find("~C")) + zeros +
                        header.substr(header.find("~C")) + "100 1\n101 2\n");
  LoadOptions options;
  options.headerOnly = true;
  outcome = LoadFile(paddedHeader.Path(), options);
  EXPECT_EQ(outcome.status, LoadStatus::Loaded);
  EXPECT_TRUE(outcome.reader.headerLocated);
  EXPECT_EQ(outcome.well->GetNumCurves(), 0);
  EXPECT_NE(outcome.well->GetParam("NULL"), nullptr);
}

// A line with more values than curves keeps the curves' values and counts the others wherever
// they lie, blank- or comma-separated (empty fields and a last comma as the splitter takes them).
TEST(LoadMemory, ValuesBeyondTheCurvesAreCountedNotKept) {
  struct Row {
    const char* line;
    bool commas;
    int found;
    float gr;
  };
  const Row rows[] = {
      {"100 1 2 3 4", false, 5, 1},   {"100\t1  2\t\t3 ", false, 4, 1},
      {"100,1,,5", true, 4, 1},       {"100,1,2,,", true, 4, 1},
      {"100,1,2,3,4,,,", true, 7, 1}, {"100 , 1 , 2 ,3,", true, 4, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    std::string header = Header("101", "1", "~A");
    if (row.commas) header.insert(header.find("~W"), "DLM. COMMA :\n");
    TempFile file(header + row.line + "\n" + (row.commas ? "101,2\n" : "101 2\n"));
    LoadOptions options;
    options.settings.delimiterItem = true;
    options.answers = lasload::AnswerPolicy::Yes;
    const LoadOutcome outcome = LoadFile(file.Path(), options);
    ASSERT_FALSE(outcome.boxes.empty());
    EXPECT_NE(outcome.boxes[0].text.find("Expected 2 values, found " + std::to_string(row.found)),
              std::string::npos)
        << outcome.boxes[0].text;
    EXPECT_EQ(ValuesOf(*outcome.well->GetCurve("GR")), (std::vector<float>{row.gr, 2}));
  }
}

}  // namespace

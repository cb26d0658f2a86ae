// The file mapping: its bytes and the writable byte past them, a file that cannot be mapped, and
// a file shortened while mapped, whose lost pages read as zeros and mark the mapping failed
// while a fault elsewhere still reaches the handler that was there before, and a host's handler
// installed since is left in place.
#include <gtest/gtest.h>

#include <string>

#include "platform/CFile.h"
#include "platform/CFileMap.h"
#include "tests/support/TempFile.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

namespace {

std::string Pattern(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 23);
  return text;
}

TEST(CFileMap, MapsARangeWithAWritableByteAfterIt) {
  const std::string text = Pattern(3 * 65536 + 100);
  TempFile file(text);
  CFile open(file.c_str(), CFile::modeRead);
  // Ranges that start off a page and end inside one, at its end, and at the file's end.
  const std::size_t cases[][2] = {
      {0, 10}, {5000, 65536 - 5000}, {70001, text.size() - 70001}, {0, text.size()}};
  for (const auto& range : cases) {
    SCOPED_TRACE(std::to_string(range[0]) + " + " + std::to_string(range[1]));
    CFileMap map;
    ASSERT_TRUE(map.Map(open, range[0], range[1]));
    ASSERT_EQ(map.GetLength(), range[1]);
    EXPECT_EQ(std::string(map.GetData(), range[1]), text.substr(range[0], range[1]));
    map.GetData()[range[1]] = '\0';
    map.GetData()[0] = '#';
    EXPECT_FALSE(map.HasFailed());
  }
  // Writes stay in the process.
  EXPECT_EQ(file.Read(), text);
}

TEST(CFileMap, AnEmptyRangeIsNotMapped) {
  TempFile file("abc");
  CFile open(file.c_str(), CFile::modeRead);
  CFileMap map;
  EXPECT_FALSE(map.Map(open, 0, 0));
  EXPECT_FALSE(map.IsMapped());
}

#ifndef _WIN32

// A process about to end leaves mappings to its exit up to the bytes it allows, then unmaps.
TEST(CFileMap, LeavesMappingsToTheExitUpToItsAllowance) {
  TempFile file(Pattern(3 * 65536));
  CFile open(file.c_str(), CFile::modeRead);
  const auto mapped = [](const void* at) {
    unsigned char resident = 0;
    const std::uintptr_t page = reinterpret_cast<std::uintptr_t>(at) & ~std::uintptr_t{4095};
    return ::mincore(reinterpret_cast<void*>(page), 1, &resident) == 0;
  };
  CFileMap::LeaveToExit(3 * 65536 + 65536);
  CFileMap first, second;
  ASSERT_TRUE(first.Map(open, 0, 3 * 65536));
  ASSERT_TRUE(second.Map(open, 0, 3 * 65536));
  const char* kept = first.GetData();
  const char* gone = second.GetData();
  first.Unmap();
  second.Unmap();  // past the allowance
  CFileMap::LeaveToExit(0);
  EXPECT_TRUE(mapped(kept));
  EXPECT_EQ(kept[5], Pattern(6)[5]);
  EXPECT_FALSE(mapped(gone));
}

TEST(CFileMap, APipeIsNotMapped) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string path = "/dev/fd/" + std::to_string(fds[0]);
  {
    CFile open(path.c_str(), CFile::modeRead);
    CFileMap map;
    EXPECT_FALSE(map.Map(open, 0, 4096));
  }
  ::close(fds[0]);
  ::close(fds[1]);
}

void Expect(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "%s\n", what);
  std::_Exit(1);
}

// A handler in place before the first mapping: it mends its own fault as ours does, and counts it.
int g_previousFaults = 0;
void PreviousHandler(int, siginfo_t* info, void*) {
  ++g_previousFaults;
  const std::uintptr_t size = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t page = reinterpret_cast<std::uintptr_t>(info->si_addr) & ~(size - 1);
  ::mmap(reinterpret_cast<void*>(page), size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
         -1, 0);
}

// A file of the pattern's 8 * 64 KiB, mapped from byte 100 then cut to its first 64 KiB.
const std::string kText = Pattern(8 * 65536);
void MapThenShorten(CFileMap& map, TempFile& file) {
  CFile open(file.c_str(), CFile::modeRead);
  ASSERT_TRUE(map.Map(open, 100, kText.size() - 100));
  file.Write(kText.substr(0, 65536));
}

TEST(CFileMap, AFileShortenedWhileMappedReadsZerosAndFails) {
  TempFile file(kText);
  CFileMap map;
  MapThenShorten(map, file);
  // The page still in the file reads as before; one past its new end reads as zeros.
  volatile const char* data = map.GetData();
  EXPECT_EQ(data[0], kText[100]);
  EXPECT_EQ(data[5 * 65536], '\0');
  EXPECT_TRUE(map.HasFailed());
}

// The handler is installed once for the process: the handler it replaced is seen in a process of
// its own, where no mapping has been made yet.
TEST(CFileMapDeathTest, AFaultOutsideOurMappingsGoesToTheHandlerThatWasThere) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [] {
    struct sigaction previous;
    std::memset(&previous, 0, sizeof previous);
    previous.sa_sigaction = PreviousHandler;
    previous.sa_flags = SA_SIGINFO;
    Expect(::sigaction(SIGBUS, &previous, nullptr) == 0, "no handler");
    TempFile file(kText);
    TempFile other(kText);
    CFile open(file.c_str(), CFile::modeRead);
    CFileMap map;
    Expect(map.Map(open, 100, kText.size() - 100), "not mapped");
    file.Write("x");
    Expect(static_cast<volatile const char*>(map.GetData())[3 * 65536] == '\0', "ours: no zeros");
    Expect(map.HasFailed() && g_previousFaults == 0, "ours went to the previous handler");

    int fd = ::open(other.c_str(), O_RDONLY);
    void* foreign = ::mmap(nullptr, kText.size(), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    Expect(foreign != MAP_FAILED, "foreign not mapped");
    other.Write("x");
    Expect(static_cast<volatile const char*>(foreign)[3 * 65536] == '\0', "foreign: no zeros");
    Expect(g_previousFaults == 1, "the previous handler did not run");
    std::_Exit(0);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

// A host's handler put in place after ours, one that passes on the faults it does not own.
int g_hostSignals = 0;
struct sigaction g_hostPrevious;
void HostHandler(int signal, siginfo_t* info, void* context) {
  ++g_hostSignals;
  if (info->si_code > 0) g_hostPrevious.sa_sigaction(signal, info, context);
}

// A host that installs its handler while a mapping lives keeps it after the mapping is gone, and
// no mapping is made under it; a fault in the live mapping still reaches ours through it.
TEST(CFileMap, AHostHandlerInstalledBetweenMappingsStaysInPlace) {
  TempFile file(kText);
  CFileMap first;
  MapThenShorten(first, file);
  struct sigaction host;
  std::memset(&host, 0, sizeof host);
  host.sa_sigaction = HostHandler;
  host.sa_flags = SA_SIGINFO;
  ASSERT_EQ(::sigaction(SIGBUS, &host, &g_hostPrevious), 0);
  ASSERT_TRUE(g_hostPrevious.sa_flags & SA_SIGINFO);

  TempFile second(kText);
  CFile open(second.c_str(), CFile::modeRead);
  CFileMap map;
  EXPECT_FALSE(map.Map(open, 0, kText.size()));
  EXPECT_EQ(static_cast<volatile const char*>(first.GetData())[5 * 65536], '\0');
  EXPECT_TRUE(first.HasFailed());
  EXPECT_EQ(g_hostSignals, 1);
  map.Unmap();
  first.Unmap();

  struct sigaction now;
  ASSERT_EQ(::sigaction(SIGBUS, nullptr, &now), 0);
  ASSERT_EQ(now.sa_sigaction, &HostHandler);
  ::raise(SIGBUS);
  EXPECT_EQ(g_hostSignals, 2);

  // With ours back in place, files are mapped again.
  ASSERT_EQ(::sigaction(SIGBUS, &g_hostPrevious, nullptr), 0);
  EXPECT_TRUE(map.Map(open, 0, kText.size()));
}

#endif

}  // namespace

// The file mapping: its bytes and the writable byte past them, a file that cannot be mapped, and
// a file shortened while mapped, whose lost pages read as zeros and mark the mapping failed
// while a fault elsewhere still reaches the handler that was there before.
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

// A handler in place before the mapping: it mends its own fault as ours does, and counts it.
int g_previousFaults = 0;
void PreviousHandler(int, siginfo_t* info, void*) {
  ++g_previousFaults;
  const std::uintptr_t size = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t page = reinterpret_cast<std::uintptr_t>(info->si_addr) & ~(size - 1);
  ::mmap(reinterpret_cast<void*>(page), size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
         -1, 0);
}

TEST(CFileMap, AFileShortenedWhileMappedReadsZerosAndFails) {
  struct sigaction mine;
  std::memset(&mine, 0, sizeof mine);
  mine.sa_sigaction = PreviousHandler;
  mine.sa_flags = SA_SIGINFO;
  struct sigaction before;
  ASSERT_EQ(::sigaction(SIGBUS, &mine, &before), 0);

  const std::string text = Pattern(8 * 65536);
  TempFile file(text);
  TempFile other(text);
  {
    CFile open(file.c_str(), CFile::modeRead);
    CFileMap map;
    ASSERT_TRUE(map.Map(open, 100, text.size() - 100));
    file.Write(text.substr(0, 65536));
    // The page still in the file reads as before; one past its new end reads as zeros.
    volatile const char* data = map.GetData();
    EXPECT_EQ(data[0], text[100]);
    EXPECT_EQ(data[5 * 65536], '\0');
    EXPECT_TRUE(map.HasFailed());
    EXPECT_EQ(g_previousFaults, 0);

    // A fault outside our mappings goes to the handler that was there.
    int fd = ::open(other.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    void* foreign = ::mmap(nullptr, text.size(), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    ASSERT_NE(foreign, MAP_FAILED);
    other.Write("x");
    EXPECT_EQ(static_cast<volatile const char*>(foreign)[3 * 65536], '\0');
    EXPECT_EQ(g_previousFaults, 1);
    ::munmap(foreign, text.size());
  }
  // With no mapping left, ours is gone again.
  struct sigaction now;
  ASSERT_EQ(::sigaction(SIGBUS, &before, &now), 0);
  EXPECT_EQ(now.sa_sigaction, &PreviousHandler);
}

#endif

}  // namespace

// The memory checks: small requests are granted without reading the machine, a large one is
// checked against a fresh figure, a test's figure wins, threads may ask at once; and within a
// load's budget every answer comes from one figure, less what the load holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "reader/MemoryBudget.h"

TEST(MemoryBudget, SmallRequestsDoNotReadTheMachine) {
  const std::optional<std::uint64_t> available = AvailableMemory();
  if (!available) GTEST_SKIP() << "the platform does not tell the memory available";
  const std::uint64_t before = MemoryProbeCount();
  for (int i = 0; i < 1000; ++i) EnsureMemoryFor(4096, "a line", "a.las");
  EXPECT_EQ(MemoryProbeCount(), before);
}

TEST(MemoryBudget, LargeRequestsAreCheckedAfresh) {
  const std::optional<std::uint64_t> available = AvailableMemory();
  if (!available) GTEST_SKIP() << "the platform does not tell the memory available";
  const std::uint64_t before = MemoryProbeCount();
  EXPECT_THROW(
      EnsureMemoryFor(*available * 4 + (std::uint64_t{1} << 40), "the data section", "a.las"),
      CMemoryShortfall);
  EXPECT_GE(MemoryProbeCount() - before, 1u);
  // An eighth of what is free: read again, and it fits.
  const std::uint64_t probes = MemoryProbeCount();
  EXPECT_NO_THROW(EnsureMemoryFor(*available / 8, "the samples", "a.las"));
  EXPECT_GE(MemoryProbeCount() - probes, 1u);
}

TEST(MemoryBudget, ATestFigureWins) {
  {
    const ScopedAvailableMemory scoped(std::uint64_t{2048});
    EXPECT_NO_THROW(EnsureMemoryFor(2048, "a line", "a.las"));
    EXPECT_THROW(EnsureMemoryFor(2049, "a line", "a.las"), CMemoryShortfall);
  }
  {
    const ScopedAvailableMemory unknown(std::nullopt);
    EXPECT_NO_THROW(EnsureMemoryFor(~std::uint64_t{0}, "a line", "a.las"));
  }
  if (AvailableMemory()) {
    EXPECT_NO_THROW(EnsureMemoryFor(2049, "a line", "a.las"));
  }
}

TEST(MemoryBudget, ThreadsAskAtOnce) {
  std::vector<std::thread> threads;
  std::vector<int> refused(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &refused] {
      for (int i = 0; i < 2000; ++i) {
        try {
          EnsureMemoryFor(512, "a line", "a.las");
        } catch (const CMemoryShortfall&) {
          ++refused[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(refused, std::vector<int>(4, 0));
}

// A load's budget reads the machine once, when a check first needs it, and answers every later
// check from that figure less what the load holds, whatever the machine does meanwhile; threads
// come off the limits. A budget made inside another is that one.
TEST(MemoryBudget, ALoadsChecksAnswerFromOneFigure) {
  {
    const ScopedAvailableMemory scoped(std::uint64_t{1} << 30);
    const ScopedMemoryBudget budget;
    HoldMemory(1000);
    {
      const ScopedMemoryBudget inner;
      HoldMemory(24);
    }
    EXPECT_EQ(AvailableMemory(), (std::uint64_t{1} << 30) - 1024);
    EXPECT_THROW(EnsureMemoryFor((std::uint64_t{1} << 30) - 1000, "the samples", "a.las"),
                 CMemoryShortfall);
    // A test's figure is memory, not a limit on threads.
    EXPECT_EQ(ThreadsWithinMemory(4, 0), 4);
  }
  if (!AvailableMemory()) GTEST_SKIP() << "the platform does not tell the memory available";
  const ScopedMemoryBudget budget;
  const std::uint64_t before = MemoryProbeCount();
  const std::optional<std::uint64_t> figure = AvailableMemory();
  std::vector<char> taken(std::size_t{64} << 20, 1);  // the machine has less now
  for (int i = 0; i < 100; ++i) EXPECT_EQ(AvailableMemory(), figure);
  EXPECT_NO_THROW(EnsureMemoryFor(*figure / 2, "the data section", "a.las"));
  EXPECT_EQ(MemoryProbeCount() - before, 1u);
}

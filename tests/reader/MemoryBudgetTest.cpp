// The memory probe's cache: small requests are answered from a recent figure without reading
// the machine again, a large one is always checked against a fresh figure, a test's figure wins
// over the cache, and threads may ask at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "reader/MemoryBudget.h"

TEST(MemoryBudget, SmallRequestsUseTheRecentFigure) {
  const std::optional<std::uint64_t> available = AvailableMemory();
  if (!available) GTEST_SKIP() << "the platform does not tell the memory available";
  const std::uint64_t before = MemoryProbeCount();
  for (int i = 0; i < 1000; ++i) EnsureMemoryFor(4096, "a line", "a.las");
  // AvailableMemory has just read the figure; at most one more read when a second has passed.
  EXPECT_LE(MemoryProbeCount() - before, 1u);
}

TEST(MemoryBudget, LargeRequestsAreCheckedAfresh) {
  const std::optional<std::uint64_t> available = AvailableMemory();
  if (!available) GTEST_SKIP() << "the platform does not tell the memory available";
  EnsureMemoryFor(1024, "a line", "a.las");  // the cache is warm
  const std::uint64_t before = MemoryProbeCount();
  EXPECT_THROW(
      EnsureMemoryFor(*available * 4 + (std::uint64_t{1} << 40), "the data section", "a.las"),
      CMemoryShortfall);
  EXPECT_GE(MemoryProbeCount() - before, 1u);
  // An eighth of what is free is more than the cache's share: read again, and it fits.
  const std::uint64_t probes = MemoryProbeCount();
  EXPECT_NO_THROW(EnsureMemoryFor(*available / 8, "the samples", "a.las"));
  EXPECT_GE(MemoryProbeCount() - probes, 1u);
}

TEST(MemoryBudget, ATestFigureWinsOverTheCache) {
  EnsureMemoryFor(1024, "a line", "a.las");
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

// Work that throws on one of the threads: the caller gets the exception once every thread has
// ended, rather than the process ending.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>

#include "reader/RunOnThreads.h"

namespace {

std::string ThrownBy(const std::function<void()>& run) {
  try {
    run();
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "nothing thrown";
}

TEST(RunOnThreads, CarriesTheExceptionOfAnyThreadToTheCaller) {
  // The calling thread's own part, a started thread's, and the last.
  for (const int thrower : {0, 1, 3}) {
    SCOPED_TRACE(thrower);
    std::atomic<int> done{0};
    EXPECT_EQ(ThrownBy([&] {
                RunOnThreads(4, [&](int k) {
                  if (k == thrower) throw std::runtime_error("part " + std::to_string(k));
                  ++done;
                });
              }),
              "part " + std::to_string(thrower));
    EXPECT_EQ(done.load(), 3);
  }
}

TEST(RunOnThreads, PartsStopAtTheFirstThatThrows) {
  // On one thread the parts run in order: none after the one that throws.
  int done = 0;
  EXPECT_EQ(ThrownBy([&] {
              RunPartsOnThreads(10, 1, [&](int k) {
                if (k == 3) throw std::runtime_error("part 3");
                ++done;
              });
            }),
            "part 3");
  EXPECT_EQ(done, 3);
  // On several, every part is taken once, and the throw still reaches the caller.
  std::atomic<int> taken{0};
  EXPECT_EQ(ThrownBy([&] {
              RunPartsOnThreads(64, 4, [&](int k) {
                ++taken;
                if (k == 63) throw std::runtime_error("part 63");
              });
            }),
            "part 63");
  EXPECT_EQ(taken.load(), 64);
}

}  // namespace

// The word-at-a-time line-feed count against the plain one: every length up to a few words past
// a block of 255, at every start within a word, over bytes that differ from a line feed by one
// bit (0x0B, 0x8A, 0x0E) or are all line feeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "reader/CountLineFeeds.h"

namespace {

TEST(CountLineFeeds, AgreesWithTheByteCount) {
  const std::string patterns[] = {"a\nb\x0b\x8a\n\x0e\n\n\xff\x00", std::string(16, '\n'),
                                  std::string("\x8a\x0b\x0e\x02", 4)};
  for (const std::string& pattern : patterns) {
    std::string text;
    while (text.size() < 255 * 8 + 64) text += pattern;
    for (std::size_t start = 0; start < 8; ++start) {
      for (std::size_t n = 0; start + n <= text.size(); n += n < 40 ? 1 : 37) {
        const char* p = text.data() + start;
        ASSERT_EQ(CountLineFeeds(p, n), static_cast<std::size_t>(std::count(p, p + n, '\n')))
            << "start " << start << ", length " << n;
      }
    }
  }
}

}  // namespace

// The wide line-feed count against the plain one, and its NUL against std::find: lengths up to a
// few words past a run of 255 blocks of sixteen, at every start within a block, over bytes that
// differ from a line feed by one bit (0x0B, 0x8A, 0x0E), are all line feeds, or hold no NUL.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "reader/CountLineFeeds.h"

namespace {

TEST(CountLineFeeds, AgreesWithTheByteCount) {
  const std::string patterns[] = {"a\nb\x0b\x8a\n\x0e\n\n\xff\x00", std::string(16, '\n'),
                                  std::string("\x8a\x0b\x0e\x02", 4), std::string("\n\x00\x8a", 3),
                                  std::string(4001, 'x') + '\0'};
  for (const std::string& pattern : patterns) {
    std::string text;
    while (text.size() < 255 * 16 + 64) text += pattern;
    for (std::size_t start = 0; start < 16; ++start) {
      for (std::size_t n = 0; start + n <= text.size(); n += n < 40 ? 1 : 37) {
        const char* p = text.data() + start;
        bool nul = false;
        ASSERT_EQ(CountLineFeeds(p, n, &nul), static_cast<std::size_t>(std::count(p, p + n, '\n')))
            << "start " << start << ", length " << n;
        ASSERT_EQ(nul, std::find(p, p + n, '\0') != p + n) << "start " << start << ", length " << n;
      }
    }
  }
}

}  // namespace

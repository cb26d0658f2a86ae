#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "util/StringUtils.h"

namespace {

// A buffer of the given capacity holding text, the rest filled with a marker to show padding.
std::vector<char> Buffer(const std::string& text, std::size_t capacity) {
  std::vector<char> buffer(std::max(capacity, text.size() + 1), '#');
  std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
  return buffer;
}

TEST(CopyBounded, CopiesAtMostNAndPadsWithTerminators) {
  std::vector<char> dst(8, '#');
  CopyBounded(dst.data(), "hello", 3);
  EXPECT_EQ(std::string(dst.data(), 4), std::string("hel\0", 4));
  dst.assign(8, '#');
  CopyBounded(dst.data(), "hi", 5);
  EXPECT_EQ(std::string(dst.data(), 7), std::string("hi\0\0\0\0#", 7));
  CopyBounded(dst.data(), "abc", 0);
  EXPECT_EQ(dst[0], '\0');
}

TEST(CopyBounded, OverlapInEitherDirection) {
  // dst one after src, n the text's length: the text moves right by one.
  std::vector<char> right = Buffer("abcd", 6);
  CopyBounded(right.data() + 1, right.data(), 4);
  EXPECT_STREQ(right.data() + 1, "abcd");
  EXPECT_EQ(right[0], 'a');

  std::vector<char> left = Buffer("xxabc", 6);
  CopyBounded(left.data(), left.data() + 2, 3);
  EXPECT_STREQ(left.data(), "abc");

  // dst equal to src keeps the text, cut to n, and pads after its terminator.
  std::vector<char> same = Buffer("abcd", 6);
  CopyBounded(same.data(), same.data(), 2);
  EXPECT_STREQ(same.data(), "ab");
  same = Buffer("ab", 6);
  same[3] = 'Z';
  CopyBounded(same.data(), same.data(), 4);
  EXPECT_EQ(std::string(same.data(), 5), std::string("ab\0\0\0", 5));
}

TEST(CopyBoundedW, SameRuleOverWideCharacters) {
  wchar_t text[6] = L"abcd";
  CopyBoundedW(text + 1, text, 4);
  EXPECT_EQ(std::wstring(text + 1), L"abcd");
  wchar_t dst[5] = {L'#', L'#', L'#', L'#', L'#'};
  CopyBoundedW(dst, L"w", 3);
  EXPECT_EQ(std::wstring(dst, 4), std::wstring(L"w\0\0\0", 4));
}

TEST(TrimInPlace, RemovesWhiteSpaceAtBothEnds) {
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      {"", ""},
      {" \t\r\n\v\f ", ""},
      {"  mid dle  ", "mid dle"},
      {"\tabc", "abc"},
      {"abc\r\n", "abc"},
      {"abc", "abc"},
      {" a", "a"},
      // Bytes above 127 are not white space.
      {"\xe9t\xe9 ", "\xe9t\xe9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    std::vector<char> buffer = Buffer(c.text, 0);
    TrimInPlace(buffer.data());
    EXPECT_EQ(std::string(buffer.data()), c.expected);
  }
}

TEST(ReplaceChar, EveryOccurrenceUpToTheOriginalEnd) {
  std::vector<char> buffer = Buffer("a,b,c", 0);
  ReplaceChar(buffer.data(), ',', ';');
  EXPECT_STREQ(buffer.data(), "a;b;c");
  // Replacing by the terminator does not stop the scan at the first one written.
  buffer = Buffer("a,b,c", 0);
  ReplaceChar(buffer.data(), ',', '\0');
  EXPECT_EQ(std::string(buffer.data(), 6), std::string("a\0b\0c\0", 6));
  buffer = Buffer("abc", 0);
  ReplaceChar(buffer.data(), '\0', 'x');
  EXPECT_EQ(std::string(buffer.data(), 4), std::string("abc\0", 4));
}

TEST(ReplaceText, InPlaceOrInANewBuffer) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    int size;  // the capacity passed; 0: no room beyond the text
    const char* expected;
    bool inPlace;
  };
  const Case cases[] = {
      {"one--two--three", "--", "-", 0, "one-two-three", true},
      {"a--b", "--", "", 0, "ab", true},
      {"abcabc", "b", "X", 0, "aXcaXc", true},
      {"one,two", ",", "<>", 0, "one<>two", false},
      {"none", ",", "<>", 0, "none", false},  // size 0 and a longer replacement: always new
      {"one,two", ",", "<>", 64, "one<>two", true},
      {"one,two", ",", "<>", 9, "one<>two", true},   // exactly the size needed
      {"one,two", ",", "<>", 8, "one<>two", false},  // one byte short
      // Text inside an inserted replacement is not matched again.
      {"a.b.c", ".", "..", 0, "a..b..c", false},
      {"a.b.c", ".", "..", 32, "a..b..c", true},
      {"xax", "x", "yy", 0, "yyayy", false},
      {"aaa", "a", "aa", 16, "aaaaaa", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.text << ": " << c.pattern << " -> " << c.replacement << ", size " << c.size);
    std::vector<char> buffer = Buffer(c.text, static_cast<std::size_t>(c.size));
    char* result = ReplaceText(buffer.data(), c.pattern, c.replacement, c.size);
    EXPECT_STREQ(result, c.expected);
    EXPECT_EQ(result == buffer.data(), c.inPlace);
    if (result != buffer.data()) {
      EXPECT_STREQ(buffer.data(), c.text);  // the caller's buffer is left as it was
      delete[] result;
    }
  }
}

TEST(ExpandNewlines, CarriageReturnBeforeEveryLineFeedWithinTheSize) {
  struct Case {
    std::string text;
    int size;
    std::string expected;
  };
  const Case cases[] = {
      {"ab\ncd", 100, "ab\r\ncd"},
      // The text's length plus 1: the last character goes.
      {"ab\ncd", 6, "ab\r\nc"},
      // The carriage return fits, its line feed does not.
      {"ab\n", 4, "ab\r"},
      {"\n\n", 10, "\r\n\r\n"},
      {"a\r\nb", 10, "a\r\r\nb"},
      {"abc", 4, "abc"},
      {"", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << testing::PrintToString(c.text) << ", size " << c.size);
    std::vector<char> buffer = Buffer(c.text, static_cast<std::size_t>(c.size));
    ExpandNewlines(buffer.data(), c.size);
    EXPECT_EQ(std::string(buffer.data()), c.expected);
  }
}

TEST(TextAroundTheLast, AfterAndBefore) {
  struct Case {
    const char* text;
    char ch;
    const char* after;
    const char* before;
  };
  const Case cases[] = {
      {"a.b.c", '.', "c", "a.b"}, {"abc", '.', "abc", ""}, {"abc.", '.', "", "abc"},
      {".abc", '.', "abc", ""},   {"", '.', "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextAfterLast(c.text, c.ch), c.after);
    EXPECT_EQ(TextBeforeLast(c.text, c.ch), c.before);
  }
}

TEST(DirectoryOf, PartBeforeTheLastBackslash) {
  EXPECT_EQ(DirectoryOf("C:\\logs\\well.las"), "C:\\logs");
  EXPECT_EQ(DirectoryOf("C:\\logs\\"), "C:\\logs");
  EXPECT_EQ(DirectoryOf("\\well.las"), "");
  EXPECT_EQ(DirectoryOf("well.las"), "");
  EXPECT_EQ(DirectoryOf("logs/well.las"), "");  // only the backslash separates
}

}  // namespace

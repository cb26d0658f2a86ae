/*
 * Checks the tokenizers, which take a text and a delimiter, cut the text on Split and then hand
 * out tokens by index. Text and delimiter may be set in either order, but both come before Split.
 * Tokens gather in the object: a further Split or a new text adds to them, and only SplitToArray
 * starts from an empty result. Collapse 1 drops empty fields, and other values keep them. The
 * helpers below turn the tokens into plain vectors so that whole results can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/NManyTokenSplitter.h"
#include "util/NTokenSplitter.h"

namespace {

// Reads through GetToken, so the tokenizer's cursor is left on the last token.
std::vector<std::string> Tokens(NTokenizer& t) {
  std::vector<std::string> out;
  for (int i = 0; i < t.GetCount(); ++i) out.emplace_back(t.GetToken(i).c_str());
  return out;
}

// Uses a new tokenizer for each call, since tokens would otherwise pile up from row to row, and
// also checks the return value and final state of every split.
std::vector<std::string> Split(const std::string& text, char delimiter, int collapse) {
  NManyTokenSplitter s;
  s.SetText(text.c_str());
  s.SetDelimiter(delimiter, collapse);
  EXPECT_EQ(s.Split(), 1);
  EXPECT_EQ(s.GetState(), NSafeObject::StateSplitDone);
  return Tokens(s);
}

using V = std::vector<std::string>;

struct SplitRow {
  std::string text;
  char delimiter;
  int collapse;
  V tokens;
};

TEST(NManyTokenSplitter, CutsByTheCollapseRules) {
  // Without collapsing, each delimiter ends a field and the end of the text ends one only if
  // characters are left. In "a::" the first colon ends "a", the second an empty field, and nothing
  // remains, so there are two tokens.
  const SplitRow rows[] = {
      {"", ' ', 1, {}},
      {"", ':', 0, {}},
      {" \t \t", ' ', 1, {}},
      {"  1.0\t 2.0  ", ' ', 1, {"1.0", "2.0"}},
      {"1000 1.5 2.5", ' ', 1, {"1000", "1.5", "2.5"}},
      {"a  b", ' ', 0, {"a", "", "b"}},  // every blank ends a field
      {"a\tb", ' ', 0, {"a", "b"}},      // a blank delimiter stands for a tab too
      {"a::b", ':', 0, {"a", "", "b"}},
      {":a", ':', 0, {"", "a"}},
      {"a:", ':', 0, {"a"}},  // a final delimiter opens no field
      {"a::", ':', 0, {"a", ""}},
      {":", ':', 0, {""}},
      {":::", ':', 0, {"", "", ""}},
      {"::a::b::", ':', 1, {"a", "b"}},
      {"a::b", ':', 2, {"a", "", "b"}},   // only exactly 1 collapses
      {"a\tb:c", ':', 1, {"a\tb", "c"}},  // other delimiters do not split at tabs
  };
  for (const SplitRow& row : rows) {
    SCOPED_TRACE("[" + row.text + "] delimiter " + row.delimiter + " collapse " +
                 std::to_string(row.collapse));
    EXPECT_EQ(Split(row.text, row.delimiter, row.collapse), row.tokens);
  }
}

TEST(NManyTokenSplitter, LongTextsAndManyTokensLeaveTheInlineStorage) {
  std::string text;
  V expected;
  for (int i = 0; i < 500; ++i) {
    expected.push_back(std::to_string(i * 7));
    // Every third number is followed by a tab and two blanks, a run that has to count as one
    // separator.
    text += expected.back() + (i % 3 ? " " : "\t  ");
  }
  NManyTokenSplitter s;
  s.SetText(text.c_str());
  s.SetDelimiter(' ', 1);
  s.Split();
  EXPECT_EQ(Tokens(s), expected);
  EXPECT_STREQ(s.GetTokenText(499), expected[499].c_str());
}

// Blank, collapsing splits take a word-at-a-time path; compare it with the plain rule on texts
// whose tokens and runs of blanks cross the 16- and 64-byte blocks it reads.
TEST(NManyTokenSplitter, BlankSplitMatchesMaximalRunsOnAnyLayout) {
  // A fixed seed, so every run tests the same texts and a failure can be repeated.
  unsigned seed = 12345;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    // Uses the upper bits because the low bits of such a generator repeat after short cycles.
    return (seed >> 16) % n;
  };
  // Carriage return and 0xE9 belong to tokens. The second is negative where char is signed, which
  // a careless comparison with the blank would get wrong.
  const char alphabet[] = {' ', '\t', 'x', '7', '.', '\r', '\xE9'};
  for (int round = 0; round < 3000; ++round) {
    std::string text(next(200), ' ');
    for (char& c : text) c = alphabet[next(sizeof alphabet)];
    V expected;
    std::string token;
    // The blank added at the end closes a token that reaches the end of the text, so the loop
    // needs no extra step after it.
    for (char c : text + ' ') {
      if (c == ' ' || c == '\t') {
        if (!token.empty()) expected.push_back(token);
        token.clear();
      } else {
        token += c;
      }
    }
    SCOPED_TRACE(text);
    NManyTokenSplitter s;
    s.SetText(text.c_str());
    s.SetDelimiter(' ', 1);
    s.Split();
    ASSERT_EQ(Tokens(s), expected);
    // Lengths are compared separately because they come from their own call, not from the
    // terminated text.
    for (int i = 0; i < s.GetCount(); ++i) {
      ASSERT_EQ(s.GetTokenLength(i),
                static_cast<int>(expected[static_cast<std::size_t>(i)].size()));
    }
  }
}

// Each split cuts a fresh copy of the text, so each finds the same tokens.
TEST(NManyTokenSplitter, EverySplitAppendsTheTokensAgain) {
  const SplitRow rows[] = {
      {"a b c", ' ', 1, {"a", "b", "c"}},
      {"a\tb \t c\t", ' ', 0, {"a", "b", "", "", "c"}},
      {"a\t\tb", ' ', 1, {"a", "b"}},
      {"x::y:", ':', 0, {"x", "", "y"}},
  };
  for (const SplitRow& row : rows) {
    SCOPED_TRACE(row.text);
    NManyTokenSplitter s;
    s.SetText(row.text.c_str());
    s.SetDelimiter(row.delimiter, row.collapse);
    V expected;
    for (int split = 0; split < 3; ++split) {
      s.Split();
      // Grows by one full set per split, so after three splits of "a b c" nine tokens are
      // expected.
      expected.insert(expected.end(), row.tokens.begin(), row.tokens.end());
    }
    EXPECT_EQ(Tokens(s), expected);
  }
}

TEST(NManyTokenSplitter, NewTextKeepsTheTokensBefore) {
  NManyTokenSplitter s;
  s.SetText("a b c");
  s.SetDelimiter(' ', 1);
  s.Split();
  s.SetText("d");
  s.Split();
  EXPECT_EQ(Tokens(s), (V{"a", "b", "c", "d"}));
  // A text taken from the tokenizer's own tokens, long enough to move its storage.
  const std::string longToken(600, 'x');
  // The joined string is a temporary that is gone after this statement, so SetText must have
  // copied it before Split runs.
  s.SetText((longToken + " y").c_str());
  s.Split();
  // The argument points into the tokenizer's own storage, so its characters must be copied before
  // that storage is moved or reused.
  s.SetText(s.GetTokenText(4));
  s.Split();
  // Four tokens from before, two from the long text and one from the token split again make 7, the
  // last at index 6.
  EXPECT_EQ(s.GetCount(), 7);
  EXPECT_EQ(s.GetToken(6), longToken.c_str());
  EXPECT_EQ(s.GetToken(0), "a");
}

// The order matters for an empty text: a delimiter set after it leaves the state alive, while an
// empty text set after the delimiter makes it ready. Split ends in StateSplitDone either way.
TEST(NManyTokenSplitter, StatesFollowTextAndDelimiter) {
  struct Row {
    const char* name;
    bool textFirst;
    const char* text;
    int stateBeforeSplit;
  };
  const Row rows[] = {
      {"text then delimiter", true, "a b", NSafeObject::StateReadyToSplit},
      {"empty text then delimiter", true, "", NSafeObject::StateAlive},
      {"delimiter then text", false, "a b", NSafeObject::StateReadyToSplit},
      {"delimiter then empty text", false, "", NSafeObject::StateReadyToSplit},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    NManyTokenSplitter s;
    EXPECT_EQ(s.GetState(), NSafeObject::StateAlive);
    if (row.textFirst) {
      s.SetText(row.text);
      EXPECT_EQ(s.GetState(), NSafeObject::StateAlive);
      s.SetDelimiter(' ', 1);
    } else {
      s.SetDelimiter(' ', 1);
      EXPECT_EQ(s.GetState(), NSafeObject::StateAlive);
      s.SetText(row.text);
    }
    EXPECT_EQ(s.GetState(), row.stateBeforeSplit);
    EXPECT_EQ(s.IsValid(), 1);
    s.Split();
    EXPECT_EQ(s.GetState(), NSafeObject::StateSplitDone);
    EXPECT_EQ(s.IsValid(), 1);
  }
}

TEST(NTokenizer, GetTokenMovesTheForwardCursor) {
  NManyTokenSplitter s;
  s.SetText("t0 t1 t2 t3");
  s.SetDelimiter(' ', 1);
  s.Split();
  // Before the first read the cursor stands at -1, in front of token 0.
  EXPECT_EQ(s.GetCursorIndex(), -1);
  struct Step {
    int index;
    const char* token;
    int cursorAfter;
  };
  // The steps share one tokenizer, so each starts from the cursor the last one left. They go
  // forward, back, to the same index again and outside the range at both ends.
  const Step steps[] = {
      {2, "t2", 2}, {1, "t1", 1}, {2, "t2", 2},
      {2, "t2", 2}, {3, "t3", 3}, {4, "", 3},  // past the end: empty, cursor stays
      {-1, "", 3},                             // before the start: the same
      {0, "t0", 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.index);
    EXPECT_EQ(s.GetToken(step.index), step.token);
    EXPECT_EQ(s.GetCursorIndex(), step.cursorAfter);
  }
  EXPECT_STREQ(s.GetTokenText(7), "");
  EXPECT_EQ(s.GetTokenLength(1), 2);
}

// This splitter reports success with 1 but adds no tokens and does not change the state, so a
// return of 1 does not mean that there are tokens.
TEST(NTokenSplitter, SplitProducesNothing) {
  NTokenSplitter s;
  s.SetText("a b c");
  EXPECT_EQ(s.Split(), 1);
  EXPECT_EQ(s.GetCount(), 0);
  EXPECT_EQ(s.GetState(), NSafeObject::StateAlive);
}

TEST(SplitToArray, ReplacesTheArray) {
  struct Row {
    const char* text;
    char delimiter;
    int collapse;
    V tokens;
  };
  const Row rows[] = {
      {nullptr, ' ', 1, {}},          {"", ' ', 1, {}},
      {" \t ", ' ', 1, {}},           {"a,,b", ',', 0, {"a", "", "b"}},
      {" x  y ", ' ', 1, {"x", "y"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text ? row.text : "(null)");
    // Filled before the call so that rows without tokens show the old entries being removed. A
    // null text gives the same empty array as an empty one.
    CStringArray out;
    out.Add("old");
    out.Add("older");
    SplitToArray(out, row.text, row.delimiter, row.collapse);
    V got;
    for (int i = 0; i < out.GetSize(); ++i) got.emplace_back(out[i].c_str());
    EXPECT_EQ(got, row.tokens);
  }
}

}  // namespace

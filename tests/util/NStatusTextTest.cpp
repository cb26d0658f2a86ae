/*
 * Checks an object that pairs a status number with a text, where setting a text also raises a
 * status of 0 or 1 to 2.
 */
#include <gtest/gtest.h>

#include "util/NStatusText.h"

namespace {

TEST(NStatusText, SetTextMovesOnlyStatusZeroOrOneToTwo) {
  struct Case {
    int status, expected;
  };
  const Case cases[] = {{0, 2}, {1, 2}, {2, 2}, {5, 5}, {-1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    NStatusText status(c.status, "old");
    status.SetText("new");
    EXPECT_EQ(status.GetStatus(), c.expected);
    EXPECT_STREQ(status.GetText(), "new");
  }
}

TEST(NStatusText, NewObjectAndCopies) {
  NStatusText fresh;
  EXPECT_EQ(fresh.GetStatus(), 0);
  EXPECT_STREQ(fresh.GetText(), "");

  NStatusText source(7, "seven");
  // Filled beforehand to show that GetText replaces the string and does not append to it.
  CString out = "overwritten";
  source.GetText(out);
  EXPECT_EQ(out, "seven");

  NStatusText copy;
  EXPECT_EQ(&(copy = source), &copy);
  EXPECT_EQ(copy.GetStatus(), 7);
  EXPECT_STREQ(copy.GetText(), "seven");
  source.SetText("changed");
  EXPECT_STREQ(copy.GetText(), "seven");  // the copy owns its text
}

}  // namespace

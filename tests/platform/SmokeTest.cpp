/*
 * Formats 1000 characters, a dash and one digit, 1002 in all.
 */
#include <gtest/gtest.h>

#include "platform/CString.h"

TEST(CStringSmoke, FormatsAnyLength) {
  CString s;
  s.Format("%s-%d", std::string(1000, 'x').c_str(), 7);
  EXPECT_EQ(s.GetLength(), 1002);
}

// What the 2.0 and 3.0 check tests share: a check of a text, a report as text, and a finding's
// subject compared with the one expected.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "check/LasCheck.h"

namespace check_testing {

inline lasload::CheckReport Check(const std::string& text,
                                  lasload::CheckRules rules = lasload::CheckRules::FromFile) {
  lasload::LasChecker checker(rules);
  checker.Feed(text.data(), text.size());
  return checker.Finish();
}

inline std::string Describe(const lasload::CheckReport& report) {
  std::string text;
  for (const lasload::CheckFinding& f : report.findings)
    text += std::to_string(f.line) + ": " + CheckRuleId(f.rule) + ": " + f.message + "\n";
  return text;
}

// The first finding of a rule at a line, and what it is about.
struct Subject {
  lasload::CheckRule rule;
  long long line;
  const char* section;
  std::vector<std::string> mnemonics;
  std::size_t column = 0, width = 0;
};

inline void ExpectSubject(const lasload::CheckReport& report, const Subject& expected) {
  const lasload::CheckFinding* found = nullptr;
  for (const lasload::CheckFinding& f : report.findings)
    if (f.rule == expected.rule && f.line == expected.line && !found) found = &f;
  ASSERT_TRUE(found) << Describe(report);
  EXPECT_EQ(found->section, expected.section);
  EXPECT_EQ(found->mnemonics, expected.mnemonics);
  EXPECT_EQ(found->column, expected.column);
  EXPECT_EQ(found->width, expected.width);
}

}  // namespace check_testing

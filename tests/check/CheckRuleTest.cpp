// One list of the check's rules: tools/README.md's rule tables of `lasload check` name exactly
// the rules the check gives, by the ids the reports write.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "check/CheckRule.h"

namespace {

using lasload::CheckRule;

// The ids in the first column of each "| rule |" table of the README's section on checking.
std::set<std::string> ReadmeRuleIds(const std::string& path) {
  std::ifstream in(path);
  std::set<std::string> ids;
  bool inSection = false, inTable = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## ", 0) == 0) inSection = line == "## Checking conformance";
    if (!inSection) continue;
    if (line.rfind("| rule |", 0) == 0) {
      inTable = true;
      continue;
    }
    if (line.rfind("|", 0) != 0) inTable = false;
    if (!inTable) continue;
    const std::string first = line.substr(1, line.find('|', 1) - 1);
    for (std::size_t open = first.find('`'); open != std::string::npos;) {
      const std::size_t close = first.find('`', open + 1);
      if (close == std::string::npos) break;
      ids.insert(first.substr(open + 1, close - open - 1));
      open = first.find('`', close + 1);
    }
  }
  return ids;
}

TEST(CheckRule, TheReadmeNamesEachRuleOfTheList) {
  std::string root = __FILE__;  // <root>/tests/check/CheckRuleTest.cpp
  for (int i = 0; i < 3; ++i) root = root.substr(0, root.find_last_of("/\\"));
  const std::set<std::string> readme = ReadmeRuleIds(root + "/tools/README.md");
  std::set<std::string> list;
  for (std::size_t i = 0; i < lasload::kCheckRuleCount; ++i) {
    const std::string id = lasload::CheckRuleId(static_cast<CheckRule>(i));
    EXPECT_TRUE(list.insert(id).second) << id << " twice";
  }
  EXPECT_EQ(readme, list);
}

}  // namespace

// A conformance check's report: its findings, each with its rule and what it is about, as data.
// The message is for people; a program (the repair, a host) acts on the other fields.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "check/CheckRule.h"

namespace lasload {

enum class CheckSeverity { Error, Warning };

struct CheckFinding {
  long long line = 0;  // 1-based; 0 for the file as a whole
  CheckSeverity severity = CheckSeverity::Error;
  CheckRule rule = CheckRule::SectionOrder;
  std::string message;
  // The section of the finding's line, or for a finding of the file as a whole the one it is
  // about; upper case: in 1.2 and 2.0 its letter ("W"), in 3.0 its title ("LOG_DEFINITION[2]");
  // "" for none (a line before the first section, a title "~" alone, a count).
  std::string section;
  // The items it is about, as the file spells them; for a missing item, the names any one of
  // which would do, the usual one first.
  std::vector<std::string> mnemonics;
  // The bytes of the line it is about: the 1-based column of the first, and how many; 0 and 0
  // for the line as a whole, or where the check does not keep them.
  std::size_t column = 0, width = 0;
  // The finding that counts a rule's findings not shown (at line 0, after the others): how many.
  long long notShown = 0;
};

struct CheckReport {
  std::string version;                 // the rules applied: "1.2", "2.0" or "3.0"
  std::vector<CheckFinding> findings;  // by line; the "more not shown" findings last
  long long errors = 0;                // every error, shown or not
  long long warnings = 0;
  bool Conforms() const { return errors == 0; }
};

}  // namespace lasload

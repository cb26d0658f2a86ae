// What the 2.0 and the 3.0 checks share as they go: the findings, capped per rule, and the index
// of the data, step by step. Internal.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "check/CheckReport.h"

namespace lasload {

// Whether two successive index values differ by step, within what the decimal texts of a
// well-log index can carry (nine significant digits).
bool IndexStepMatches(double from, double to, double step);

// What a finding is about besides its line (CheckFinding's fields of those names).
struct FindingSubject {
  FindingSubject() = default;
  FindingSubject(std::string inSection, std::vector<std::string> items = {}, std::size_t at = 0,
                 std::size_t bytes = 0)
      : section(std::move(inSection)), mnemonics(std::move(items)), column(at), width(bytes) {}
  std::string section;
  std::vector<std::string> mnemonics;
  std::size_t column = 0, width = 0;
};

// The findings so far: each rule's first kShownPerRule kept, every one counted.
class FindingList {
 public:
  static constexpr int kShownPerRule = 20;

  void Add(long long line, CheckSeverity severity, CheckRule rule, std::string message,
           FindingSubject subject);
  // The findings by line, then one at line 0 for each rule of more than were shown, which counts
  // the rest; call once.
  CheckReport Report(std::string version);

 private:
  std::vector<CheckFinding> m_findings;
  std::array<long long, kCheckRuleCount> m_perRule{};
  long long m_errors = 0, m_warnings = 0;
};

// The index values of a data section, one after another: the first and the last, and whether
// they step by STEP and by one step throughout.
class IndexSteps {
 public:
  // STEP as the header gives it (call before the first value; without it no step is judged).
  void SetStep(double step) {
    m_hasStep = true;
    m_step = step;
  }
  bool HasStep() const { return m_hasStep; }
  // The next index value, at line: a step finding when it is not STEP from the last.
  void Take(double value, long long line, const std::string& section, FindingList& findings);
  // At the end: a STEP of 0 against an index that moves by one step throughout; stepLine is
  // STEP's line (0 for none), in section.
  void CheckZeroStep(long long stepLine, const std::string& section, FindingList& findings) const;

  bool Any() const { return m_any; }
  double First() const { return m_first; }
  double Last() const { return m_last; }
  long long FirstLine() const { return m_firstLine; }
  long long LastLine() const { return m_lastLine; }

 private:
  bool m_hasStep = false;
  double m_step = 0;
  bool m_any = false;
  double m_first = 0, m_last = 0;
  long long m_firstLine = 0, m_lastLine = 0;
  bool m_hasFirstStep = false, m_irregular = false;
  double m_firstStep = 0;
};

}  // namespace lasload

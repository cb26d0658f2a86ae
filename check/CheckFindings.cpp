/*
 * Gathers a check's findings and judges the data's index step by step. IndexSteps::Take compares
 * each value with the one before and adds mismatches to a FindingList, which counts every finding
 * but keeps only a rule's first 20. CheckZeroStep judges what Take has gathered, so it follows the
 * last value; Report moves the findings out, so it comes after both.
 */
#include "check/CheckFindings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "check/CheckText.h"

namespace lasload {

using namespace check_text;

// The tolerance grows with the larger index, not with the step: from 1000 to 1000.5 the step may
// be off by about 0.000025.
bool IndexStepMatches(double from, double to, double step) {
  return Near(to - from, step, std::max(std::fabs(from), std::fabs(to)));
}

void FindingList::Add(long long line, CheckSeverity severity, CheckRule rule, std::string message,
                      FindingSubject subject) {
  (severity == CheckSeverity::Error ? m_errors : m_warnings) += 1;
  // The counts go up before the cap applies, so a 21st finding is dropped but still counted.
  if (++m_perRule[static_cast<std::size_t>(rule)] > kShownPerRule) return;
  CheckFinding f;
  f.line = line;
  f.severity = severity;
  f.rule = rule;
  f.message = std::move(message);
  f.section = std::move(subject.section);
  f.mnemonics = std::move(subject.mnemonics);
  f.column = subject.column;
  f.width = subject.width;
  m_findings.push_back(std::move(f));
}

CheckReport FindingList::Report(std::string version) {
  CheckReport report;
  report.version = std::move(version);
  // Stable, so findings of one line stay in the order they were added.
  std::stable_sort(m_findings.begin(), m_findings.end(),
                   [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
  report.findings = std::move(m_findings);
  // The counts go in the order of the rules' ids.
  std::vector<CheckRule> over;
  for (std::size_t i = 0; i < kCheckRuleCount; ++i)
    if (m_perRule[i] > kShownPerRule) over.push_back(static_cast<CheckRule>(i));
  std::sort(over.begin(), over.end(), [](CheckRule a, CheckRule b) {
    return std::strcmp(CheckRuleId(a), CheckRuleId(b)) < 0;
  });
  for (const CheckRule rule : over) {
    CheckSeverity severity = CheckSeverity::Error;
    // The counts hold no severity, so the rule's last kept finding gives it.
    for (const CheckFinding& f : report.findings) {
      if (f.rule == rule) severity = f.severity;
    }
    CheckFinding count;
    count.severity = severity;
    count.rule = rule;
    count.notShown = m_perRule[static_cast<std::size_t>(rule)] - kShownPerRule;
    count.message = std::to_string(count.notShown) + " more findings of this rule not shown";
    report.findings.push_back(std::move(count));
  }
  report.errors = m_errors;
  report.warnings = m_warnings;
  return report;
}

void IndexSteps::Take(double value, long long line, const std::string& section,
                      FindingList& findings) {
  if (m_any) {
    const double from = m_last;
    // A STEP of 0 is left to CheckZeroStep. With STEP 0.5, the values 100, 100.5, 101.5, 102 give
    // one finding, at 101.5, since each is compared with its predecessor.
    if (m_hasStep && m_step != 0 && !IndexStepMatches(from, value, m_step)) {
      findings.Add(line, CheckSeverity::Error, CheckRule::Step,
                   "STEP " + Show(m_step) + " does not match the data at line " +
                       std::to_string(line) + ": the index goes from " + Show(from) + " to " +
                       Show(value),
                   {section, {"STEP"}});
    }
    // The first difference is the reference for later ones, with or without a STEP.
    if (!m_hasFirstStep) {
      m_hasFirstStep = true;
      m_firstStep = value - from;
    } else if (!IndexStepMatches(from, value, m_firstStep)) {
      m_irregular = true;
    }
  } else {
    m_any = true;
    m_first = value;
    m_firstLine = line;
  }
  m_last = value;
  m_lastLine = line;
}

// An index that never moves has no step but 0.
void IndexSteps::CheckZeroStep(long long stepLine, const std::string& section,
                               FindingList& findings) const {
  // With fewer than two values m_hasFirstStep is still false, and nothing is judged.
  if (!m_hasStep || m_step != 0 || !m_hasFirstStep || m_irregular || m_firstStep == 0) return;
  findings.Add(stepLine, CheckSeverity::Error, CheckRule::Step,
               "STEP is 0, but the index steps by " + Show(m_firstStep) +
                   " throughout: STEP 0 is for an index whose steps differ",
               {section, {"STEP"}});
}

}  // namespace lasload

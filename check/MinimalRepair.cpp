#include "check/MinimalRepair.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "check/ConformWriter.h"
#include "check/RepairLines.h"
#include "lastext/LasText.h"
#include "util/NumericText.h"
#include "util/StringUtils.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload {

namespace {

// Findings that no line edit repairs: the file is written whole.
bool NeedsWhole(const CheckFinding& f) {
  if (f.rule == CheckRule::SectionOrder || f.rule == CheckRule::SectionRepeated ||
      f.rule == CheckRule::LineLength)
    return true;
  // ~V and ~W can be added from the conforming file; a file without curves or data cannot.
  return f.rule == CheckRule::RequiredSection && f.section != "V" && f.section != "W";
}

std::set<std::string> ErrorRules(const CheckReport& report) {
  std::set<std::string> rules;
  for (const CheckFinding& f : report.findings)
    if (f.severity == CheckSeverity::Error) rules.insert(CheckRuleId(f.rule));
  return rules;
}

RepairResult Whole(std::string conform, CheckReport report, std::string why) {
  RepairResult result;
  result.text = std::move(conform);
  result.report = std::move(report);
  result.whole = true;
  result.why = std::move(why);
  return result;
}

// Whether the load turned the file's rows over (as a negative STEP makes it): the conforming
// file's range then runs the other way from the file's rows.
bool LoadTurnedRows(const lastext::LasText& doc, const HuxDekWell& well) {
  const HuxDekCurve* index = well.GetDepthCurve();
  if (!index && well.GetNumCurves() > 0) index = well.GetCurveAt(0);
  double first = 0, last = 0;
  if (!index || index->GetNumSamples() < 2 || !DataIndexEnds(doc, first, last)) return false;
  const float* values = index->GetDataPointer();
  const float wellFirst = values[0], wellLast = values[index->GetNumSamples() - 1];
  return wellFirst == static_cast<float>(last) && wellLast == static_cast<float>(first);
}

// Each pass repairs what the check of the text so far finds; a repair can bring out a finding
// the first check could not see (an item added to a section that was missing, findings past
// the shown twenty of a rule).
constexpr int kMaxPasses = 64;

}  // namespace

CheckReport CheckLasText(const std::string& bytes) {
  LasChecker checker;
  checker.Feed(bytes.data(), bytes.size());
  return checker.Finish();
}

RepairResult RepairLas(const std::string& bytes, const HuxDekWell& well) {
  return RepairLas(bytes, well, CheckLasText);
}

RepairResult RepairLas(const std::string& bytes, const HuxDekWell& well, const TextCheck& check) {
  std::string conform;
  CheckReport conformReport = WriteConformingLas(
      well, [&](const char* data, std::size_t size) { conform.append(data, size); });
  CheckReport report = check(bytes);
  if (report.version == "3.0") return Whole(std::move(conform), std::move(conformReport), "");
  RepairResult result;
  result.report = report;
  if (report.Conforms()) {
    result.text = bytes;
    return result;
  }
  std::set<std::string> whole;
  for (const CheckFinding& f : report.findings)
    if (f.severity == CheckSeverity::Error && NeedsWhole(f)) whole.insert(CheckRuleId(f.rule));
  if (!whole.empty())
    return Whole(std::move(conform), std::move(conformReport), JoinRuleIds(whole));

  lastext::LasText doc = lastext::LasText::Parse(bytes);
  const bool turned = LoadTurnedRows(doc, well);
  const lastext::LasText conf = lastext::LasText::Parse(conform);
  for (int pass = 0; pass < kMaxPasses && !report.Conforms(); ++pass) {
    LineRepair repair(doc, conf, turned);
    const bool changed = repair.Apply(report);
    if (!repair.Whole().empty()) {
      return Whole(std::move(conform), std::move(conformReport), repair.Whole());
    }
    if (!changed) break;
    report = check(doc.Text());
  }
  // What the well leaves in the conforming file may stay; anything more was not repaired.
  const std::set<std::string> allowed = ErrorRules(conformReport);
  std::set<std::string> left;
  for (const std::string& rule : ErrorRules(report))
    if (!allowed.count(rule)) left.insert(rule);
  if (!left.empty()) return Whole(std::move(conform), std::move(conformReport), JoinRuleIds(left));
  result.text = doc.Text();
  result.report = std::move(report);
  return result;
}

}  // namespace lasload

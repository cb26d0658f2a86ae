// One pass of the line by line repair (MinimalRepair.h): the edits of a check's error findings
// on the document, each taken from the conforming file's text where it has the line. Internal.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "check/LasCheck.h"
#include "lastext/LasText.h"

namespace lasload {

// The first index of the file's data and the last (of wrapped data, each sample's first value);
// false when there are not two that differ.
bool DataIndexEnds(const lastext::LasText& doc, double& first, double& last);

// The rules' ids as a report names them: "range, step".
std::string JoinRuleIds(const std::set<std::string>& ids);

class LineRepair {
 public:
  // turned: the load turned the file's rows over, so that the well runs the other way.
  LineRepair(lastext::LasText& doc, const lastext::LasText& conform, bool turned)
      : m_doc(doc), m_conf(conform), m_turned(turned) {}
  // Repairs what it can of the report's errors; true when a line changed.
  bool Apply(const CheckReport& report);
  // The rules that need the whole file written from the well; empty when none do.
  std::string Whole() const;

 private:
  void Finding(const CheckFinding& f, int line);
  void SetFromConform(const std::string& section, const std::string& mnem, lastext::Field field);
  void Set(const std::string& section, const std::string& mnem, lastext::Field field,
           const std::string& value);
  void Range(int line);
  void Step();
  int DataDirection() const;
  void DepthUnit(int line);
  void Index(int line);
  void Delimiters(int line);
  void RequiredItem(const CheckFinding& f);
  void FixDataLines();
  void RewriteData();
  void AddSection(char letter);
  std::string NullText() const;
  char SectionAt(int line) const;

  lastext::LasText& m_doc;
  const lastext::LasText& m_conf;
  bool m_turned;
  bool m_changed = false;
  std::set<int> m_remove;  // lines to delete, after the edits in place
  struct Missing {
    std::string section, mnem;
  };
  std::vector<Missing> m_missing;  // items to add
  std::set<char> m_sections;       // sections to add whole
  bool m_fixData = false, m_rewriteData = false, m_stepDone = false;
  std::set<std::string> m_whole;
};

}  // namespace lasload

// The conformance check of a LAS 2.0 (or 1.2) text file: the raw bytes, read line by line with
// their line numbers, against the rules of the format (check/CheckRule.h lists them;
// tools/README.md gives each one's id, its severity and the text it comes from). The check is
// independent of the readers: it reports what the file holds, whatever a load would make of it.
//
// The bytes are fed in pieces of any size (a file read in chunks, a writer's output as it is
// written), so that a file of any size is checked in one pass with memory for one line at a
// time. Lines end at LF; a CR before it is part of the ending. A tab counts as a space wherever
// it separates fields (and is a warning of its own).
//
// Each rule keeps at most kShownPerRule findings; the others are counted, and one more finding
// at line 0 says how many were left out.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "check/CheckFindings.h"
#include "check/CheckReport.h"

namespace lasload {

// Which version's rules apply: the one VERS gives (1.2 for a VERS of 1.2, else 2.0), or one
// chosen by the caller whatever VERS says.
enum class CheckRules { FromFile, Las12, Las20 };

class Las3Checker;

class LasChecker {
 public:
  static constexpr int kShownPerRule = FindingList::kShownPerRule;
  // Version 1.2's longest line, its CR LF counted.
  static constexpr std::size_t kMaxLine12 = 256;

  // Under CheckRules::FromFile a file whose ~V says VERS 3.x goes to the LAS 3.0 check.
  explicit LasChecker(CheckRules rules = CheckRules::FromFile);
  ~LasChecker();
  LasChecker(LasChecker&&) noexcept;
  LasChecker& operator=(LasChecker&&) noexcept;
  void Feed(const char* data, std::size_t size);
  // Ends the input (a last line without LF counts) and gives the report; call once.
  CheckReport Finish();

 private:
  struct Item {
    long long line = 0;
    char section = 0;
    std::string mnem, unit, value, desc;
    std::size_t valueColumn = 0, valueWidth = 0;  // where the value is; 0 when not known
  };
  struct Section {
    char letter;  // upper case; 0 for a "~" alone
    long long line;
  };

  void Take(const char* data, std::size_t size);
  void Spill();
  void KeepTail(const char* data, std::size_t size);
  void EndLine();
  void Line(std::string& text);
  void CheckLine(std::string& text);  // one line under the rules of 1.2 or 2.0
  void HeaderLine(const std::string& text, std::size_t begin);
  void DataTokens(std::string& text, std::size_t begin, std::size_t end);
  void DataLine(std::string& text, std::size_t begin);
  void IndexValue(double value);
  void StartData();
  void CheckHeader();
  long long SectionLine(char letter) const;  // the first line of that section; -1 for none
  void CheckVersionItems();
  void CheckWellItems(long long wLine);
  void CheckIndexCurve(long long cLine);
  void CheckDepthItems();
  void CheckSections();
  void CheckIndexRange();
  // A finding; one of the line being read is in the section being read unless subject names one.
  void Add(long long line, CheckSeverity severity, CheckRule rule, std::string message,
           FindingSubject subject = {});
  std::string SectionName() const { return m_section ? std::string(1, m_section) : ""; }
  // A finding about the item, or about its value.
  static FindingSubject About(const Item& item);
  static FindingSubject ValueOf(const Item& item);
  bool Is12() const { return m_version == "1.2"; }
  const Item* Find(const std::vector<Item>& items, const char* mnem) const;

  CheckRules m_rules;
  std::string m_version = "2.0";
  // The line not yet ended. A line of any length costs bounded memory: its bytes are scanned
  // and counted as they come, and of a line longer than kKeptLine only its first bytes are kept,
  // except that a data line gives its complete values to the value rules as it goes.
  static constexpr std::size_t kKeptLine = 64 * 1024;
  std::string m_pending;
  std::size_t m_lineLength = 0;  // every byte of the line so far, those not kept counted
  bool m_lineEndsCr = false;
  bool m_lineCut = false;   // bytes after the first kKeptLine were dropped
  std::string m_cutTail;    // of those, the ones from the last colon on (a description), if any
  bool m_tokenCut = false;  // a value's bytes after its first kKeptLine are being dropped
  enum class LineKind { Unknown, Data, Other } m_lineKind = LineKind::Unknown;
  std::string m_badCharacter;  // the line's characters finding, if any
  std::size_t m_badColumn = 0;
  // The values of the data line so far.
  std::size_t m_tokens = 0;
  std::string m_badToken;  // why the first value that is not a plain number is not
  std::size_t m_badTokenColumn = 0, m_badTokenWidth = 0;  // where it is; 0 when not known
  std::size_t m_pendingFrom = 0;  // the line's bytes before the pending text's first
  bool m_columnsLost = false;     // bytes were dropped inside the pending text
  double m_firstValue = 0;
  bool m_firstParsed = false;
  long long m_lineNo = 0;
  char m_section = 0;  // the current section's letter; 0 before the first
  bool m_inSection = false;
  bool m_inData = false;
  bool m_afterData = false;
  bool m_headerChecked = false;
  std::vector<Section> m_sections;
  std::vector<Item> m_version_items, m_well, m_curves;
  std::unordered_map<std::string, long long> m_curveLines;  // each curve mnemonic's first line
  struct LongLine {
    long long line;
    char section;
  };
  std::vector<LongLine> m_longLines;  // lines over 256 characters, judged once VERS is known
  long long m_longLineCount = 0;

  // The data section's state.
  bool m_wrapped = false;
  bool m_hasNull = false;
  double m_null = 0;
  std::size_t m_curveCount = 0;
  std::size_t m_sampleValues = 0;  // values of the wrapped sample being read
  long long m_sampleLine = 0;
  long long m_samples = 0;
  IndexSteps m_index;

  FindingList m_findings;

  // The lines up to VERS, kept until it says which rules apply; a 3.0 file then goes to m_las3.
  void ChooseRules();
  std::vector<std::string> m_early;
  bool m_rulesChosen = false;
  std::unique_ptr<Las3Checker> m_las3;
};

// Checks the file at path. Returns false, with the system's reason in error, when it cannot be
// opened or read.
bool CheckLasFile(const std::string& path, CheckRules rules, CheckReport& report,
                  std::string& error);

}  // namespace lasload

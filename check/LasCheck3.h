// The conformance check of a LAS 3.0 file: its text, line by line, against the 3.0 structure
// rules (tools/README.md lists each rule's id, its severity and the text it comes from). Like
// the 2.0 check it is independent of the readers and reports what the file holds.
//
// LasChecker hands a file to this check once ~Version's VERS says 3.x; it can also be fed
// directly. Lines end at LF (a CR before it is part of the ending). A 3.0 data line has no length
// limit: Las3LineReader splits its values by DLM as they come and holds a bounded part of any line.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "check/LasCheck.h"
#include "check/LasCheck3Line.h"

namespace lasload {

// A {format} of a parameter or definition line, as read.
struct Las3Format {
  enum class Type { Float, Integer, Exponential, String, DateTime, Degrees } type = Type::Float;
  bool array = false;       // {A...}: a member of an array channel
  std::string pattern;      // the exponential or date/time pattern, "" for the others
  int decimals = -1;        // {Fx.y}: y; -1 when not given
  bool explicitly = false;  // a {format} was on the line
};

// Reads a format's text (within the braces); false, with why, when it is none of the forms.
bool ParseLas3Format(const std::string& text, Las3Format& format, std::string& why);
// Whether a value is written in that format; why says how it is not. An empty value is a null.
bool Las3ValueMatches(const std::string& value, const Las3Format& format, std::string& why);

class Las3Checker {
 public:
  Las3Checker();
  void Feed(const char* data, std::size_t size);
  // Ends the input (a last line without LF counts) and gives the report; call once.
  CheckReport Finish();

 private:
  enum class Kind { None, Version, Well, Parameter, Definition, Data, Other };
  struct Param {
    long long line = 0;
    std::string mnem, unit, value, desc;
    Las3Format format;
    std::vector<std::string> associations;
  };
  struct Section {
    std::string title;  // upper case, with its [n] index
    std::string root;   // upper case: the title less its suffix and index ("LOG" for ~Curve)
    std::string index;  // the [n] index, "" for none
    Kind kind = Kind::None;
    long long line = 0;
  };
  struct DataUse {
    long long line;
    std::string title;       // the data section's
    std::string definition;  // upper case
    bool found;              // the definition came before the data section
  };

  void EndLine();
  void Line(const Las3LineReader::Line& line);
  void TitleLine(const std::string& text, std::size_t begin);
  bool TitleKind(Section& section, const std::string& original);
  void CheckTitleName(const Section& section, bool hasAssociation);
  void StartData(const std::string& association);
  void EndSection();
  void ParamLine(const std::string& text, std::size_t begin, bool tabDropped);
  bool SplitParam(const std::string& text, std::size_t begin, Param& param);
  void CheckParamValue(const Param& param);
  void CheckDuplicates();
  void CheckArrays();
  void CheckVersionSection();
  void CheckWellSection();
  void CheckWellSets(long long line);
  void DataLine(const Las3LineReader::Line& line);
  std::vector<std::string> SplitData(const std::string& text, long long line);
  void DataValue(std::string&& value);
  void IndexValue(const std::string& text);
  void CheckSectionOrder();
  void CheckAssociations();
  void CheckIndexRange();
  // A finding; one of the line being read is in the section being read unless subject names one.
  void Add(long long line, CheckSeverity severity, CheckRule rule, std::string message,
           FindingSubject subject = {});
  std::string CurrentTitle() const { return m_kind == Kind::None ? "" : m_sections.back().title; }
  const Param* FindWell(const char* mnem) const;

  Las3LineReader m_reader;
  long long m_lineNo = 0;
  char m_dlm = ' ';
  bool m_dlmKnown = false;
  std::vector<Section> m_sections;
  Kind m_kind = Kind::None;
  std::vector<Param> m_params;  // the current parameter or definition section's lines
  std::vector<Param> m_version, m_well;
  std::map<std::string, std::vector<Param>> m_definitions;  // by upper-case title
  std::set<std::string> m_definitionsUsed;
  std::vector<DataUse> m_dataUses;
  std::set<std::string> m_mnemonics;  // every parameter and definition mnemonic, upper case
  struct AssociationUse {
    long long line;
    std::string section;   // the title of the line's section
    std::string from, to;  // upper case
  };
  std::vector<AssociationUse> m_associations;

  // The data section being read.
  const std::vector<Param>* m_columns = nullptr;
  std::string m_dataTitle;
  bool m_dataStarted = false;
  long long m_gapLine = 0;  // a blank or comment line after a data line; 0 for none
  bool m_gapBlank = false;
  bool m_logData = false;  // the data set that STRT, STOP and STEP describe
  bool m_logDataSeen = false;
  bool m_numericIndex = false;
  bool m_hasNull = false;
  double m_null = 0;
  // The data line being read: its values so far, its first (the index), and the findings of its
  // values, which follow the line's count of values.
  std::size_t m_values = 0;
  std::string m_firstValue;
  bool m_formatSaid = false, m_decimalsSaid = false;
  struct Held {
    CheckSeverity severity;
    CheckRule rule;
    std::string message;
    FindingSubject subject;
  };
  std::vector<Held> m_valueFindings;
  // The log data's index.
  IndexSteps m_index;
  int m_direction = 0;
  bool m_directionBroken = false;
  std::string m_wellTitle = "WELL";  // the ~Well section's title as the file has it

  FindingList m_findings;
};

}  // namespace lasload

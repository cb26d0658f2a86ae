#include "check/ConformWriter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "check/ConformRange.h"
#include "platform/CString.h"
#include "reader/IndexCurve.h"
#include "reader/LasTextWriter.h"
#include "util/NumericText.h"
#include "util/StringUtils.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload {

namespace {

constexpr std::size_t kChunk = 1 << 20;

// Text of any field: a tab is no allowed character, and a line end would end the line.
std::string Clean(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

// A mnemonic or unit holds none of the characters that delimit the line.
std::string Token(const char* text, const char* forbidden) {
  std::string out = Clean(text);
  while (!out.empty() && out.front() == ' ') out.erase(out.begin());
  while (!out.empty() && out.back() == ' ') out.pop_back();
  for (char& c : out) {
    if (std::strchr(forbidden, c)) c = '_';
  }
  return out;
}

std::string Mnemonic(const char* text) { return Token(text, " .:"); }
std::string Unit(const char* text) { return Token(text, " :"); }

// The depth units of other spellings, in the ones the format names.
std::string DepthUnit(const std::string& unit) {
  const std::string u = AsciiUpper(unit);
  if (u == "METER" || u == "METERS" || u == "METRE" || u == "METRES") return "M";
  if (u == "FEET" || u == "FOOT") return "FT";
  return unit;
}

// An index in one of these units is a time, whatever its name.
bool IsTimeUnit(const std::string& unit) {
  const std::string u = AsciiUpper(unit);
  for (const char* time : {"S", "SEC", "MS", "US", "MIN", "H", "HR"}) {
    if (u == time) return true;
  }
  return false;
}

class Output {
 public:
  Output(const std::function<void(const char*, std::size_t)>& write) : m_write(write) {}
  std::string& Text() { return m_text; }
  void Line(const std::string& mnem, const std::string& unit, const std::string& value,
            const std::string& desc) {
    m_text += mnem + '.' + unit + ' ' + value + " :" + desc + "\r\n";
  }
  void FlushIfFull() {
    if (m_text.size() >= kChunk) Flush();
  }
  void Flush() {
    if (m_text.empty()) return;
    m_write(m_text.data(), m_text.size());
    m_checker.Feed(m_text.data(), m_text.size());
    m_text.clear();
  }
  CheckReport Finish() {
    Flush();
    return m_checker.Finish();
  }

 private:
  const std::function<void(const char*, std::size_t)>& m_write;
  std::string m_text;
  LasChecker m_checker{CheckRules::Las20};
};

// The value of a text or numeric item of that mnemonic, with its description; false when the
// well has neither.
bool ItemText(const HuxDekWell& well, const char* mnem, std::string& value, std::string& desc) {
  const HuxDekParam* item = well.GetInfo(mnem);
  if (!item) item = well.GetParam(mnem);
  if (!item) return false;
  CString text;
  item->GetValue(text);
  value = Clean(text);
  desc = Clean(item->GetDesc());
  return true;
}

// The range items: the well section writes its own, so the well's copies of them are left out or
// moved.
constexpr std::array<const char*, 4> kRangeMnemonics = {"STRT", "STOP", "STEP", "NULL"};

bool IsRange(const char* mnem) {
  for (const char* name : kRangeMnemonics) {
    if (std::strcmp(mnem, name) == 0) return true;
  }
  return false;
}

// The file of one well, section by section. What the sections share (the NULL text, the curves
// in the order written, the index's name, unit and range) is settled before any is written.
class ConformingFile {
 public:
  ConformingFile(const HuxDekWell& well, Output& out);

  void Write() {
    WriteVersionAndWell();
    WriteCurves();
    WriteParams();
    WriteData();
  }

 private:
  void OrderCurves();
  void FindRange();
  void NameIndex();
  void ValueText(std::string& text, const HuxDekCurve& curve, int i) const;
  void WriteVersionAndWell();
  void WriteRequired(std::initializer_list<const char*> names, const char* desc);
  bool TakeOnce(const char* mnem);
  void WriteCurves();
  void WriteParams();
  void WriteData();

  const HuxDekWell& m_well;
  Output& m_out;
  int m_numSamples;
  float m_null;
  std::string m_nullText;
  const HuxDekCurve* m_index = nullptr;
  std::vector<const HuxDekCurve*> m_curves;  // the index first, then the others in the well's order
  std::string m_strt, m_stop, m_step;
  bool m_reversed = false;                // the rows written last first (ConformRange.h)
  std::vector<std::string> m_indexTexts;  // each row's index, empty for a null one
  std::string m_indexName, m_indexUnit;
  std::vector<std::string> m_usedOnce;  // the required mnemonics written, each taken once after
};

ConformingFile::ConformingFile(const HuxDekWell& well, Output& out)
    : m_well(well),
      m_out(out),
      m_numSamples(std::max(0, well.GetNumSamples())),
      m_null(std::isfinite(well.GetNull()) ? well.GetNull() : kDekNullValue) {
  AppendHeaderNumber(m_nullText, m_null);
  OrderCurves();
  FindRange();
  NameIndex();
}

void ConformingFile::OrderCurves() {
  m_index = m_well.GetDepthCurve();
  if (!m_index && m_well.GetNumCurves() > 0) m_index = m_well.GetCurveAt(0);
  if (m_index) m_curves.push_back(m_index);
  for (int i = 0; i < m_well.GetNumCurves(); ++i) {
    if (m_well.GetCurveAt(i) != m_index) m_curves.push_back(m_well.GetCurveAt(i));
  }
}

void ConformingFile::ValueText(std::string& text, const HuxDekCurve& curve, int i) const {
  const float v = i < curve.GetNumSamples() ? curve.GetDataPointer()[i] : m_null;
  if (std::isinf(v) || IsNullSample(v, m_null))  // an infinity has no LAS text
    text += m_nullText;
  else
    AppendLasValue(text, v);
}

// The range from the index values as they will be written; a null index keeps its row.
void ConformingFile::FindRange() {
  if (m_index) {
    m_indexTexts.resize(static_cast<std::size_t>(m_numSamples));
    for (int i = 0; i < m_numSamples; ++i) {
      std::string& text = m_indexTexts[static_cast<std::size_t>(i)];
      ValueText(text, *m_index, i);
      if (text == m_nullText) text.clear();
    }
  }
  const ConformRange range = FindConformRange(m_indexTexts);
  m_reversed = range.reversed;
  m_step = range.step;
  if (!range.strt.empty()) {
    m_strt = range.strt;
    m_stop = range.stop;
  } else {
    // No index to go by: a single sample still reads back as one.
    AppendHeaderNumber(m_strt, m_well.GetStart());
    if (m_numSamples == 1)
      m_stop = m_strt;
    else
      AppendHeaderNumber(m_stop, m_well.GetStop());
    m_step = m_numSamples == 1 ? "1" : "0";
  }
}

void ConformingFile::NameIndex() {
  m_indexName = m_index ? Mnemonic(m_index->GetMnem()) : "DEPT";
  const std::string upperName = AsciiUpper(m_indexName);
  const bool isTime = upperName == "TIME";
  m_indexUnit = m_index ? Unit(m_index->GetUnit()) : "";
  // Only an index is named as one: another curve first keeps its name, and the check of what
  // is written says that the first curve is not the index.
  const bool ownName = !m_indexName.empty() && !IsIndexMnemonic(m_indexName);
  if (!ownName && upperName != "DEPT" && upperName != "DEPTH" && !isTime && upperName != "INDEX")
    m_indexName = IsTimeUnit(m_indexUnit) ? "TIME" : "DEPT";
  if (AsciiUpper(m_indexName) != "TIME") m_indexUnit = DepthUnit(m_indexUnit);
}

void ConformingFile::WriteVersionAndWell() {
  std::string& text = m_out.Text();
  text += "~V\r\n";
  m_out.Line("VERS", "", "2.0", "CWLS LOG ASCII STANDARD - VERSION 2.0");
  m_out.Line("WRAP", "", "NO", "One line per depth step");
  text += "~W\r\n";
  m_out.Line("STRT", m_indexUnit, m_strt, "START DEPTH");
  m_out.Line("STOP", m_indexUnit, m_stop, "STOP DEPTH");
  m_out.Line("STEP", m_indexUnit, m_step, "STEP");
  m_out.Line("NULL", "", m_nullText, "NULL VALUE");
  WriteRequired({"COMP"}, "COMPANY");
  WriteRequired({"WELL"}, "WELL");
  WriteRequired({"FLD"}, "FIELD");
  WriteRequired({"LOC"}, "LOCATION");
  WriteRequired({"PROV", "CNTY", "CTRY", "STAT"}, "PROVINCE");
  WriteRequired({"SRVC"}, "SERVICE COMPANY");
  WriteRequired({"DATE"}, "LOG DATE");
  WriteRequired({"UWI", "API"}, "UNIQUE WELL ID");
  CString value;
  for (int i = 0; i < m_well.GetNumInfo(); ++i) {
    const HuxDekParam& item = *m_well.GetInfoAt(i);
    if (IsRange(item.GetMnem()) || std::strcmp(item.GetMnem(), "VERS") == 0 ||
        std::strcmp(item.GetMnem(), "WRAP") == 0)
      continue;
    if (TakeOnce(item.GetMnem())) continue;
    const std::string mnem = Mnemonic(item.GetMnem());
    if (mnem.empty()) continue;
    item.GetValue(value);
    m_out.Line(mnem, Unit(item.GetUnit()), Clean(value), Clean(item.GetDesc()));
  }
}

// Every item the well has of these mnemonics, or the first with an empty value when it has none.
void ConformingFile::WriteRequired(std::initializer_list<const char*> names, const char* desc) {
  bool any = false;
  for (const char* name : names) {
    std::string value, itemDesc;
    if (!ItemText(m_well, name, value, itemDesc)) continue;
    m_out.Line(name, "", value, itemDesc);
    m_usedOnce.push_back(name);
    any = true;
  }
  if (!any) m_out.Line(*names.begin(), "", "", desc);
}

// The first item of each required mnemonic went in the well section; the version's own lines
// are ours.
bool ConformingFile::TakeOnce(const char* mnem) {
  const auto found = std::find(m_usedOnce.begin(), m_usedOnce.end(), mnem);
  if (found == m_usedOnce.end()) return false;
  m_usedOnce.erase(found);
  return true;
}

void ConformingFile::WriteCurves() {
  m_out.Text() += "~C\r\n";
  for (std::size_t c = 0; c < m_curves.size(); ++c) {
    std::string mnem = c == 0 ? m_indexName : Mnemonic(m_curves[c]->GetMnem());
    if (mnem.empty()) mnem = "CURVE" + std::to_string(c + 1);
    m_out.Line(mnem, c == 0 ? m_indexUnit : Unit(m_curves[c]->GetUnit()), "",
               Clean(m_curves[c]->GetDesc()));
  }
}

void ConformingFile::WriteParams() {
  m_out.Text() += "~P\r\n";
  // The first numeric item of each range mnemonic is the well section's; later ones stay here.
  std::array<bool, kRangeMnemonics.size()> rangeSkipped{};
  for (int i = 0; i < m_well.GetNumParams(); ++i) {
    const HuxDekParam& item = *m_well.GetParamAt(i);
    bool skip = false;
    for (std::size_t r = 0; r < kRangeMnemonics.size() && !skip; ++r) {
      if (!rangeSkipped[r] && std::strcmp(item.GetMnem(), kRangeMnemonics[r]) == 0)
        skip = rangeSkipped[r] = true;
    }
    if (skip || TakeOnce(item.GetMnem())) continue;
    const std::string mnem = Mnemonic(item.GetMnem());
    if (mnem.empty()) continue;
    std::string number;
    AppendHeaderNumber(number, item.GetValue());
    m_out.Line(mnem, Unit(item.GetUnit()), number, Clean(item.GetDesc()));
  }
  // A text item named as a range item reads back as the text it is here.
  CString value;
  for (int i = 0; i < m_well.GetNumInfo(); ++i) {
    const HuxDekParam& item = *m_well.GetInfoAt(i);
    if (!IsRange(item.GetMnem())) continue;
    item.GetValue(value);
    m_out.Line(item.GetMnem(), Unit(item.GetUnit()), Clean(value), Clean(item.GetDesc()));
  }
}

void ConformingFile::WriteData() {
  std::string& text = m_out.Text();
  text += "~A\r\n";
  if (m_curves.empty()) return;
  for (int row = 0; row < m_numSamples; ++row) {
    const int i = m_reversed ? m_numSamples - 1 - row : row;
    const std::string& index = m_indexTexts[static_cast<std::size_t>(i)];
    text += index.empty() ? m_nullText : index;
    for (std::size_t c = 1; c < m_curves.size(); ++c) {
      text += ' ';
      ValueText(text, *m_curves[c], i);
    }
    text += "\r\n";
    m_out.FlushIfFull();
  }
}

}  // namespace

CheckReport WriteConformingLas(const HuxDekWell& well,
                               const std::function<void(const char*, std::size_t)>& write) {
  Output out(write);
  ConformingFile(well, out).Write();
  return out.Finish();
}

}  // namespace lasload

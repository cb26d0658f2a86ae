#include "check/ConformWriter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/CString.h"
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

bool IsRange(const char* mnem) {
  for (const char* name : {"STRT", "STOP", "STEP", "NULL"}) {
    if (std::strcmp(mnem, name) == 0) return true;
  }
  return false;
}

// The step the index texts share, in as many decimals as they have, or 0 when they differ.
std::string CommonStep(const std::vector<std::string>& texts) {
  std::vector<double> values;
  std::size_t decimals = 0;
  for (const std::string& text : texts) {
    double v = 0;
    if (!ParseDouble(v, text.c_str())) continue;
    values.push_back(v);
    const std::size_t point = text.find('.');
    if (point != std::string::npos) decimals = std::max(decimals, text.size() - point - 1);
  }
  if (values.size() < 2 || decimals > 9) return "0";
  const double scale = std::pow(10.0, static_cast<double>(decimals));
  const long long units = std::llround((values[1] - values[0]) * scale);
  if (units == 0) return "0";
  const double step = static_cast<double>(units) / scale;
  for (std::size_t i = 1; i < values.size(); ++i) {
    if (!IndexStepMatches(values[i - 1], values[i], step)) return "0";
  }
  // Integer units with the point put back in: no locale can change it.
  std::string digits = std::to_string(units < 0 ? -units : units);
  if (decimals > 0) {
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, ".");
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  return (units < 0 ? "-" : "") + digits;
}

}  // namespace

CheckReport WriteConformingLas(const HuxDekWell& well,
                               const std::function<void(const char*, std::size_t)>& write) {
  Output out(write);
  const int numSamples = std::max(0, well.GetNumSamples());
  const float wellNull = std::isfinite(well.GetNull()) ? well.GetNull() : kDekNullValue;
  std::string nullText;
  AppendHeaderNumber(nullText, wellNull);

  // The index first, then the others in the well's order.
  std::vector<const HuxDekCurve*> curves;
  const HuxDekCurve* index = well.GetDepthCurve();
  if (!index && well.GetNumCurves() > 0) index = well.GetCurveAt(0);
  if (index) curves.push_back(index);
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    if (well.GetCurveAt(i) != index) curves.push_back(well.GetCurveAt(i));
  }
  const auto valueText = [&](std::string& text, const HuxDekCurve& curve, int i) {
    const float v = i < curve.GetNumSamples() ? curve.GetDataPointer()[i] : wellNull;
    if (!std::isfinite(v) || v == wellNull || v == kDekNullValue)
      text += nullText;
    else
      AppendLasValue(text, v);
  };

  // The range from the index values as they will be written; null indexes have no place in it.
  std::vector<std::string> indexTexts;
  if (index) {
    for (int i = 0; i < numSamples; ++i) {
      std::string text;
      valueText(text, *index, i);
      if (text != nullText) indexTexts.push_back(std::move(text));
    }
  }
  std::string strt, stop, step;
  if (!indexTexts.empty()) {
    strt = indexTexts.front();
    stop = indexTexts.back();
    step = indexTexts.size() > 1 ? CommonStep(indexTexts) : "0";
  } else {
    AppendHeaderNumber(strt, well.GetStart());
    AppendHeaderNumber(stop, well.GetStop());
    step = "0";
  }
  indexTexts.clear();
  indexTexts.shrink_to_fit();

  std::string indexName = index ? Mnemonic(index->GetMnem()) : "DEPT";
  const std::string upperName = AsciiUpper(indexName);
  const bool isTime = upperName == "TIME";
  std::string indexUnit = index ? Unit(index->GetUnit()) : "";
  if (upperName != "DEPT" && upperName != "DEPTH" && !isTime && upperName != "INDEX")
    indexName = IsTimeUnit(indexUnit) ? "TIME" : "DEPT";
  if (AsciiUpper(indexName) != "TIME") indexUnit = DepthUnit(indexUnit);

  std::string& text = out.Text();
  text += "~V\r\n";
  out.Line("VERS", "", "2.0", "CWLS LOG ASCII STANDARD - VERSION 2.0");
  out.Line("WRAP", "", "NO", "One line per depth step");
  text += "~W\r\n";
  out.Line("STRT", indexUnit, strt, "START DEPTH");
  out.Line("STOP", indexUnit, stop, "STOP DEPTH");
  out.Line("STEP", indexUnit, step, "STEP");
  out.Line("NULL", "", nullText, "NULL VALUE");
  std::vector<std::string> usedOnce;  // the required mnemonics written, each taken once below
  const auto required = [&](std::initializer_list<const char*> names, const char* desc) {
    bool any = false;
    for (const char* name : names) {
      std::string value, itemDesc;
      if (!ItemText(well, name, value, itemDesc)) continue;
      out.Line(name, "", value, itemDesc);
      usedOnce.push_back(name);
      any = true;
    }
    if (!any) out.Line(*names.begin(), "", "", desc);
  };
  required({"COMP"}, "COMPANY");
  required({"WELL"}, "WELL");
  required({"FLD"}, "FIELD");
  required({"LOC"}, "LOCATION");
  required({"PROV", "CNTY", "CTRY", "STAT"}, "PROVINCE");
  required({"SRVC"}, "SERVICE COMPANY");
  required({"DATE"}, "LOG DATE");
  required({"UWI", "API"}, "UNIQUE WELL ID");
  // The first item of each required mnemonic went above; the version's own lines are ours.
  const auto takeOnce = [&](const char* mnem) {
    const auto found = std::find(usedOnce.begin(), usedOnce.end(), mnem);
    if (found == usedOnce.end()) return false;
    usedOnce.erase(found);
    return true;
  };
  CString value;
  for (int i = 0; i < well.GetNumInfo(); ++i) {
    const HuxDekParam& item = *well.GetInfoAt(i);
    if (IsRange(item.GetMnem()) || std::strcmp(item.GetMnem(), "VERS") == 0 ||
        std::strcmp(item.GetMnem(), "WRAP") == 0)
      continue;
    if (takeOnce(item.GetMnem())) continue;
    const std::string mnem = Mnemonic(item.GetMnem());
    if (mnem.empty()) continue;
    item.GetValue(value);
    out.Line(mnem, Unit(item.GetUnit()), Clean(value), Clean(item.GetDesc()));
  }

  text += "~C\r\n";
  for (std::size_t c = 0; c < curves.size(); ++c) {
    std::string mnem = c == 0 ? indexName : Mnemonic(curves[c]->GetMnem());
    if (mnem.empty()) mnem = "CURVE" + std::to_string(c + 1);
    out.Line(mnem, c == 0 ? indexUnit : Unit(curves[c]->GetUnit()), "",
             Clean(curves[c]->GetDesc()));
  }

  text += "~P\r\n";
  bool rangeSkipped[4] = {false, false, false, false};
  const char* const rangeNames[4] = {"STRT", "STOP", "STEP", "NULL"};
  for (int i = 0; i < well.GetNumParams(); ++i) {
    const HuxDekParam& item = *well.GetParamAt(i);
    bool skip = false;
    for (int r = 0; r < 4 && !skip; ++r) {
      if (!rangeSkipped[r] && std::strcmp(item.GetMnem(), rangeNames[r]) == 0)
        skip = rangeSkipped[r] = true;
    }
    if (skip || takeOnce(item.GetMnem())) continue;
    const std::string mnem = Mnemonic(item.GetMnem());
    if (mnem.empty()) continue;
    std::string number;
    AppendHeaderNumber(number, item.GetValue());
    out.Line(mnem, Unit(item.GetUnit()), number, Clean(item.GetDesc()));
  }
  // A text item named as a range item reads back as the text it is here.
  for (int i = 0; i < well.GetNumInfo(); ++i) {
    const HuxDekParam& item = *well.GetInfoAt(i);
    if (!IsRange(item.GetMnem())) continue;
    item.GetValue(value);
    out.Line(item.GetMnem(), Unit(item.GetUnit()), Clean(value), Clean(item.GetDesc()));
  }

  text += "~A\r\n";
  if (!curves.empty()) {
    for (int i = 0; i < numSamples; ++i) {
      for (std::size_t c = 0; c < curves.size(); ++c) {
        if (c > 0) text += ' ';
        valueText(text, *curves[c], i);
      }
      text += "\r\n";
      out.FlushIfFull();
    }
  }
  return out.Finish();
}

}  // namespace lasload

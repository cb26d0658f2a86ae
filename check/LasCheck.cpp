#include "check/LasCheck.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>

#include "util/NumericText.h"
#include "util/StringUtils.h"

namespace lasload {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& text, std::size_t begin, std::size_t end) {
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

bool SameText(const std::string& a, const char* b) { return AsciiUpper(a) == b; }

// A number as messages show it: the shortest text that reads back the same.
std::string Show(double value) {
  char text[40];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

std::string Quote(const std::string& text) { return "'" + text + "'"; }

// Why a token is not a plain number: an exponent, or text.
std::string WhyNotPlain(const char* token) {
  double ignored;
  if (ParseDoubleWithExponent(ignored, token) == 2)
    return Quote(token) + " has an exponent: values are plain decimals";
  return Quote(token) + " is not a number: values are plain decimals";
}

// What a header number's text is, or why it is not one.
bool HeaderNumber(const std::string& text, double& value, std::string& why) {
  if (text.empty()) {
    why = "has no value";
    return false;
  }
  if (ParseDouble(value, text.c_str())) return true;
  why = "value " + WhyNotPlain(text.c_str());
  return false;
}

bool Near(double a, double b, double scale) {
  return std::fabs(a - b) <= 2.5e-8 * std::max({std::fabs(scale), std::fabs(a), 1e-300});
}

bool IsWhole(double quotient) {
  return std::fabs(quotient - std::round(quotient)) <= 1e-9 * std::max(1.0, std::fabs(quotient));
}

// The ~W items every file has, the numeric ones first.
constexpr std::size_t kNumericRequired = 4;
const char* const kRequired[][2] = {
    {"STRT", "start depth"},     {"STOP", "stop depth"}, {"STEP", "step"}, {"NULL", "null value"},
    {"COMP", "company"},         {"WELL", "well name"},  {"FLD", "field"}, {"LOC", "location"},
    {"SRVC", "service company"}, {"DATE", "log date"},
};

}  // namespace

bool IndexStepMatches(double from, double to, double step) {
  return Near(to - from, step, std::max(std::fabs(from), std::fabs(to)));
}

LasChecker::LasChecker(CheckRules rules) : m_rules(rules) {
  if (rules == CheckRules::Las12) m_version = "1.2";
}

void LasChecker::Add(long long line, CheckSeverity severity, const char* rule,
                     std::string message) {
  (severity == CheckSeverity::Error ? m_errors : m_warnings) += 1;
  if (++m_perRule[rule] > kShownPerRule) return;
  m_findings.push_back(CheckFinding{line, severity, rule, std::move(message)});
}

const LasChecker::Item* LasChecker::Find(const std::vector<Item>& items, const char* mnem) const {
  for (const Item& item : items) {
    if (SameText(item.mnem, mnem)) return &item;
  }
  return nullptr;
}

void LasChecker::Feed(const char* data, std::size_t size) {
  const char* end = data + size;
  while (data < end) {
    const char* lf = static_cast<const char*>(std::memchr(data, '\n', end - data));
    if (!lf) {
      m_pending.append(data, end);
      return;
    }
    m_pending.append(data, lf);
    Line(m_pending);
    m_pending.clear();
    data = lf + 1;
  }
}

void LasChecker::Line(std::string& text) {
  ++m_lineNo;
  if (!text.empty() && text.back() == '\r') text.pop_back();
  // The characters allowed are CR, LF and 32 to 126; one finding a line, at its first other.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c >= 32 && c <= 126) || c == '\r') continue;
    static const char kHex[] = "0123456789ABCDEF";
    const std::string what =
        (c == '\t' ? std::string("a tab") : std::string("byte 0x") + kHex[c >> 4] + kHex[c & 15]) +
        " at column " + std::to_string(i + 1);
    Add(m_lineNo, CheckSeverity::Warning, "characters",
        what + ": the characters allowed are CR, LF and ASCII 32 to 126");
    break;
  }
  if (text.size() + 2 > 256) {
    ++m_longLineCount;
    if (m_longLines.size() < static_cast<std::size_t>(kShownPerRule))
      m_longLines.push_back(m_lineNo);
  }
  std::size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  if (begin == text.size()) {
    // ~O and sections of a user's own have no formatting requirements.
    if (m_inSection && m_section && std::strchr("VWCPA", m_section))
      Add(m_lineNo, CheckSeverity::Error, "blank-line",
          "a blank line inside ~" + std::string(1, m_section) + ": sections hold no empty lines");
    return;
  }
  if (text[begin] == '~') {
    const char letter = begin + 1 < text.size() ? AsciiUpper(text[begin + 1]) : 0;
    const std::string name = letter ? "~" + std::string(1, letter) : "~";
    if (m_inData || m_afterData) {
      Add(m_lineNo, CheckSeverity::Error, "section-order",
          name + " after ~A: the data section is the last");
      m_inData = false;
      m_afterData = true;
    }
    m_sections.push_back(Section{letter, m_lineNo});
    m_section = letter;
    m_inSection = true;
    if (letter == 'A' && !m_afterData) StartData();
    return;
  }
  if (m_inData) {
    DataLine(text, begin);
    return;
  }
  if (text[begin] == '#') return;
  if (!m_inSection) {
    Add(m_lineNo, CheckSeverity::Error, "section-order",
        "a line before the first section: the file begins with ~V");
    return;
  }
  if (m_section && std::strchr("VWCP", m_section)) HeaderLine(text, begin);
}

void LasChecker::HeaderLine(const std::string& text, std::size_t begin) {
  const auto bad = [&](const std::string& why) {
    Add(m_lineNo, CheckSeverity::Error, "delimiters",
        why + ": a header line is MNEM.UNIT VALUE:DESCRIPTION");
  };
  const std::size_t dot = text.find('.', begin);
  const std::size_t colon = text.rfind(':');
  if (dot == std::string::npos) {
    bad(colon == std::string::npos ? "no dot and no colon" : "no dot after the mnemonic");
    return;
  }
  Item item;
  item.line = m_lineNo;
  item.mnem = Trim(text, begin, dot);
  std::size_t space = dot + 1;
  while (space < text.size() && !IsBlank(text[space])) ++space;
  const std::size_t unitEnd = std::min(space, colon == std::string::npos ? text.size() : colon);
  item.unit = text.substr(dot + 1, unitEnd > dot ? unitEnd - dot - 1 : 0);
  if (colon == std::string::npos || colon < dot) {
    bad(colon == std::string::npos ? "no colon" : "the last colon comes before the first dot");
  } else {
    item.value = space < colon ? Trim(text, space + 1, colon) : "";
    item.desc = Trim(text, colon + 1, text.size());
    if (item.mnem.empty())
      bad("no mnemonic before the dot");
    else if (item.mnem.find_first_of(" \t:") != std::string::npos)
      bad("mnemonic " + Quote(item.mnem) + " holds a space or a colon");
    else if (space > colon)
      bad("no space between the unit " + Quote(item.unit) + " and the colon");
  }
  if (item.mnem.empty()) return;
  switch (m_section) {
    case 'V':
      m_version_items.push_back(std::move(item));
      break;
    case 'W':
      m_well.push_back(std::move(item));
      break;
    case 'C':
      for (const Item& other : m_curves) {
        if (other.mnem == item.mnem) {
          Add(m_lineNo, CheckSeverity::Warning, "duplicate-curve",
              "curve " + item.mnem + " again (first at line " + std::to_string(other.line) +
                  "): each curve has a mnemonic of its own");
          break;
        }
      }
      m_curves.push_back(std::move(item));
      break;
    default:
      break;
  }
}

void LasChecker::CheckHeader() {
  if (m_headerChecked) return;
  m_headerChecked = true;
  const auto sectionLine = [&](char letter) -> long long {
    for (const Section& s : m_sections) {
      if (s.letter == letter) return s.line;
    }
    return -1;
  };
  for (const char letter : {'V', 'W', 'C'}) {
    if (sectionLine(letter) < 0)
      Add(0, CheckSeverity::Error, "required-section",
          "no ~" + std::string(1, letter) + " section: a file has ~V, ~W, ~C and ~A");
  }

  const long long vLine = std::max(0LL, sectionLine('V'));
  const Item* vers = Find(m_version_items, "VERS");
  double version = 0;
  std::string why;
  if (!vers) {
    Add(vLine, CheckSeverity::Error, "required-item", "~V has no VERS line: VERS is 1.2 or 2.0");
  } else if (!HeaderNumber(vers->value, version, why) || (version != 1.2 && version != 2.0)) {
    Add(vers->line, CheckSeverity::Error, "version",
        "VERS " + Quote(vers->value) + " is not a version of this format: VERS is 1.2 or 2.0");
  }
  if (m_rules == CheckRules::FromFile) m_version = version == 1.2 ? "1.2" : "2.0";
  const Item* wrap = Find(m_version_items, "WRAP");
  if (!wrap) {
    Add(vLine, CheckSeverity::Error, "required-item", "~V has no WRAP line: WRAP is YES or NO");
  } else if (!SameText(wrap->value, "YES") && !SameText(wrap->value, "NO")) {
    Add(wrap->line, CheckSeverity::Error, "wrap",
        "WRAP " + Quote(wrap->value) + ": WRAP is YES or NO");
  }
  m_wrapped = wrap && SameText(wrap->value, "YES");

  if (sectionLine('W') >= 0) {
    const long long wLine = sectionLine('W');
    // A required item with an empty value is the well's lack, not the file's structure: a
    // warning. Version 1.2 puts the text after the colon.
    const auto required = [&](const Item& item) {
      if (item.value.empty() && (!Is12() || item.desc.empty()))
        Add(item.line, CheckSeverity::Warning, "required-value",
            AsciiUpper(item.mnem) + " has no value");
    };
    for (std::size_t i = 0; i < std::size(kRequired); ++i) {
      const char* const* entry = kRequired[i];
      const Item* item = Find(m_well, entry[0]);
      if (!item) {
        Add(wLine, CheckSeverity::Error, "required-item",
            std::string("~W has no ") + entry[0] + " line (" + entry[1] + ")");
      } else if (i < kNumericRequired) {
        double value;
        if (!HeaderNumber(item->value, value, why))
          Add(item->line, CheckSeverity::Error, "item-number",
              std::string(entry[0]) + " " + why + ": it is a plain number");
      } else {
        required(*item);
      }
    }
    const auto either = [&](std::initializer_list<const char*> names, const char* text) {
      for (const char* name : names) {
        if (const Item* item = Find(m_well, name)) {
          required(*item);
          return;
        }
      }
      Add(wLine, CheckSeverity::Error, "required-item", std::string("~W has no ") + text);
    };
    either({"UWI", "API"}, "UWI or API line (the unique well id or API number)");
    either({"PROV", "CNTY", "CTRY", "STAT"}, "PROV, CNTY, CTRY or STAT line (where the well is)");
  }

  if (sectionLine('C') >= 0) {
    if (m_curves.empty()) {
      Add(sectionLine('C'), CheckSeverity::Error, "index", "~C lists no curve");
    } else {
      const std::string first = AsciiUpper(m_curves[0].mnem);
      if (first != "DEPT" && first != "DEPTH" && first != "TIME" && first != "INDEX")
        Add(m_curves[0].line, Is12() ? CheckSeverity::Warning : CheckSeverity::Error, "index",
            "the first curve is " + m_curves[0].mnem +
                ": the index curve is DEPT, DEPTH, TIME or INDEX");
    }
  }
  if (!Is12()) CheckDepthItems();
}

// The units of a depth index and STRT and STOP as multiples of STEP.
void LasChecker::CheckDepthItems() {
  const Item* strt = Find(m_well, "STRT");
  const Item* stop = Find(m_well, "STOP");
  const Item* step = Find(m_well, "STEP");
  const Item* index = m_curves.empty() ? nullptr : &m_curves[0];
  const std::string indexName = index ? AsciiUpper(index->mnem) : "";
  if (indexName != "TIME" && indexName != "INDEX") {
    for (const Item* item : {index, strt, stop, step}) {
      if (!item) continue;
      const std::string unit = AsciiUpper(item->unit);
      const std::string name =
          item == index ? "the index curve " + item->mnem : AsciiUpper(item->mnem);
      if (unit != "M" && unit != "F" && unit != "FT") {
        Add(item->line, CheckSeverity::Error, "depth-unit",
            name + " has the unit " + Quote(item->unit) + ": a depth is in M, F or FT");
      } else if (index && item != index && unit != AsciiUpper(index->unit)) {
        Add(item->line, CheckSeverity::Error, "depth-unit",
            name + " is in " + item->unit + ", the index curve in " + index->unit +
                ": STRT, STOP, STEP and the index have one unit");
      }
    }
  }
  double stepValue = 0, value = 0;
  std::string why;
  if (!step || !HeaderNumber(step->value, stepValue, why) || stepValue == 0) return;
  for (const Item* item : {strt, stop}) {
    if (!item || !HeaderNumber(item->value, value, why)) continue;
    const double quotient = value / stepValue;
    if (!IsWhole(quotient))
      Add(item->line, CheckSeverity::Error, "step-multiple",
          AsciiUpper(item->mnem) + " " + item->value + " / STEP " + step->value + " is " +
              Show(quotient) + ": it is a whole number");
  }
}

void LasChecker::StartData() {
  CheckHeader();
  m_inData = true;
  m_curveCount = m_curves.size();
  std::string why;
  if (const Item* null = Find(m_well, "NULL")) m_hasNull = HeaderNumber(null->value, m_null, why);
  if (const Item* step = Find(m_well, "STEP")) m_hasStep = HeaderNumber(step->value, m_step, why);
}

void LasChecker::DataLine(std::string& text, std::size_t begin) {
  if (text[begin] == '#') {
    Add(m_lineNo, CheckSeverity::Error, "data-comment",
        "a comment line in the data section: comments come before ~A");
    return;
  }
  if (m_wrapped && text.size() + 2 > 80)
    Add(m_lineNo, CheckSeverity::Error, "wrap",
        "a wrapped data line of " + std::to_string(text.size() + 2) +
            " characters with its CR LF: wrapped lines are at most 80");
  // Tokens are ended in place, so that the strict parser reads each without a copy.
  std::size_t count = 0;
  bool firstBad = true;
  double first = 0;
  bool firstParsed = false;
  const std::size_t size = text.size();
  std::size_t i = begin;
  while (i < size) {
    while (i < size && IsBlank(text[i])) ++i;
    if (i == size) break;
    const std::size_t start = i;
    while (i < size && !IsBlank(text[i])) ++i;
    if (i < size) text[i] = '\0';
    double value = 0;
    const char* token = text.c_str() + start;
    const bool parsed = ParseDouble(value, token) != 0;
    if (!parsed && firstBad) {
      Add(m_lineNo, CheckSeverity::Error, "number", WhyNotPlain(token));
      firstBad = false;
    }
    if (count == 0) {
      first = value;
      firstParsed = parsed;
    }
    ++count;
    if (i < size) ++i;
  }
  const bool startsSample = !m_wrapped || m_sampleValues == 0;
  if (startsSample) {
    ++m_samples;
    m_sampleLine = m_lineNo;
    if (firstParsed) IndexValue(first);
  }
  if (m_curveCount == 0) return;
  if (!m_wrapped) {
    if (count != m_curveCount)
      Add(m_lineNo, CheckSeverity::Error, "value-count",
          std::to_string(count) + " value" + (count == 1 ? "" : "s") + " for " +
              std::to_string(m_curveCount) + " curves: each sample has one value per curve");
    return;
  }
  if (startsSample && count != 1)
    Add(m_lineNo, CheckSeverity::Error, "wrap",
        "the index is not alone on its line (" + std::to_string(count) +
            " values): in wrapped data the index stands alone");
  m_sampleValues += count;
  if (m_sampleValues > m_curveCount) {
    Add(m_lineNo, CheckSeverity::Error, "value-count",
        "the sample from line " + std::to_string(m_sampleLine) + " has " +
            std::to_string(m_sampleValues) + " values or more for " + std::to_string(m_curveCount) +
            " curves: each sample has one value per curve");
    m_sampleValues = 0;
  } else if (m_sampleValues == m_curveCount) {
    m_sampleValues = 0;
  }
}

void LasChecker::IndexValue(double value) {
  if (m_hasNull && value == m_null) {
    Add(m_lineNo, CheckSeverity::Error, "index-null",
        "the index is the NULL value " + Show(value) + ": every sample has an index");
    return;
  }
  if (m_hasIndex) {
    const double from = m_lastIndex;
    if (m_hasStep && m_step != 0 && !IndexStepMatches(from, value, m_step)) {
      Add(m_lineNo, CheckSeverity::Error, "step",
          "STEP " + Show(m_step) + " does not match the data at line " + std::to_string(m_lineNo) +
              ": the index goes from " + Show(from) + " to " + Show(value));
    }
    if (!m_hasFirstStep) {
      m_hasFirstStep = true;
      m_firstStep = value - from;
    } else if (!IndexStepMatches(from, value, m_firstStep)) {
      m_irregular = true;
    }
  } else {
    m_hasIndex = true;
    m_firstIndex = value;
    m_firstIndexLine = m_lineNo;
  }
  m_lastIndex = value;
  m_lastIndexLine = m_lineNo;
}

CheckReport LasChecker::Finish() {
  if (!m_pending.empty()) {
    Line(m_pending);
    m_pending.clear();
  }
  CheckHeader();
  bool hasData = false;
  for (const Section& s : m_sections) hasData = hasData || s.letter == 'A';
  if (!hasData)
    Add(0, CheckSeverity::Error, "required-section", "no ~A section: a file has ~V, ~W, ~C and ~A");
  if (m_wrapped && m_sampleValues > 0 && m_curveCount > 0)
    Add(m_sampleLine, CheckSeverity::Error, "value-count",
        "the last sample has " + std::to_string(m_sampleValues) + " values for " +
            std::to_string(m_curveCount) + " curves: each sample has one value per curve");
  if (!Is12()) {
    if (!m_sections.empty() && m_sections[0].letter != 'V')
      Add(m_sections[0].line, CheckSeverity::Error, "section-order",
          "the first section is ~" + std::string(1, m_sections[0].letter) + ": ~V comes first");
    std::map<char, long long> seen;
    for (const Section& s : m_sections) {
      if (!s.letter || !std::strchr("VWCPOA", s.letter)) continue;
      const auto found = seen.find(s.letter);
      if (found == seen.end()) {
        seen[s.letter] = s.line;
      } else {
        Add(s.line, CheckSeverity::Error, "section-repeated",
            "~" + std::string(1, s.letter) + " again (first at line " +
                std::to_string(found->second) + "): each section appears at most once");
      }
    }
  } else {
    for (const long long line : m_longLines)
      Add(line, CheckSeverity::Error, "line-length",
          "a line of more than 256 characters with its CR LF: version 1.2 lines are shorter");
    // The lines beyond those kept are counted, never shown.
    for (long long i = static_cast<long long>(m_longLines.size()); i < m_longLineCount; ++i)
      Add(0, CheckSeverity::Error, "line-length", "");
  }
  if (m_hasIndex) {
    std::string why;
    double value = 0;
    const auto range = [&](const char* mnem, double data, long long dataLine, const char* which) {
      const Item* item = Find(m_well, mnem);
      if (!item || !HeaderNumber(item->value, value, why)) return;
      if (!Near(value, data, data))
        Add(item->line, CheckSeverity::Error, "range",
            std::string(mnem) + " " + item->value + " is not the " + which +
                " index value of the data, " + Show(data) + " at line " + std::to_string(dataLine));
    };
    range("STRT", m_firstIndex, m_firstIndexLine, "first");
    range("STOP", m_lastIndex, m_lastIndexLine, "last");
    // An index that never moves has no step but 0.
    if (m_hasStep && m_step == 0 && m_hasFirstStep && !m_irregular && m_firstStep != 0) {
      const Item* step = Find(m_well, "STEP");
      Add(step ? step->line : 0, CheckSeverity::Error, "step",
          "STEP is 0, but the index steps by " + Show(m_firstStep) +
              " throughout: STEP 0 is for an index whose steps differ");
    }
  }

  CheckReport report;
  report.version = m_version;
  std::stable_sort(m_findings.begin(), m_findings.end(),
                   [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
  report.findings = std::move(m_findings);
  for (const auto& rule : m_perRule) {
    if (rule.second <= kShownPerRule) continue;
    CheckSeverity severity = CheckSeverity::Error;
    for (const CheckFinding& f : report.findings) {
      if (f.rule == rule.first) severity = f.severity;
    }
    report.findings.push_back(CheckFinding{
        0, severity, rule.first,
        std::to_string(rule.second - kShownPerRule) + " more findings of this rule not shown"});
  }
  report.errors = m_errors;
  report.warnings = m_warnings;
  return report;
}

bool CheckLasFile(const std::string& path, CheckRules rules, CheckReport& report,
                  std::string& error) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  LasChecker checker(rules);
  // A buffer for the file, up to 1 MB: a catalog checks thousands of small files.
  std::error_code ignored;
  const std::uintmax_t size = std::filesystem::file_size(path, ignored);
  std::vector<char> buffer(
      size == static_cast<std::uintmax_t>(-1)
          ? std::size_t{1} << 20
          : static_cast<std::size_t>(std::clamp<std::uintmax_t>(size + 1, 4096, 1 << 20)));
  for (;;) {
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get());
    if (n > 0) checker.Feed(buffer.data(), n);
    if (n < buffer.size()) break;
  }
  if (std::ferror(file.get())) {
    error = std::strerror(errno);
    return false;
  }
  report = checker.Finish();
  return true;
}

}  // namespace lasload

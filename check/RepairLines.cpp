#include "check/RepairLines.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "reader/IndexCurve.h"
#include "reader/LasTextWriter.h"
#include "util/NumericText.h"
#include "util/StringUtils.h"
#include "wellmodel/NullValue.h"

namespace lasload {

namespace {

using lastext::Field;
using lastext::LasText;
using lastext::TextItem;

bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && Blank(text[begin])) ++begin;
  while (end > begin && Blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

bool IsTitle(const std::string& text) {
  const std::string t = Trimmed(text);
  return !t.empty() && t[0] == '~';
}

// The [begin, end) of each blank-separated value of a data line.
std::vector<std::pair<std::size_t, std::size_t>> Tokens(const std::string& text) {
  std::vector<std::pair<std::size_t, std::size_t>> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && Blank(text[i])) ++i;
    if (i == text.size()) break;
    const std::size_t begin = i;
    while (i < text.size() && !Blank(text[i])) ++i;
    tokens.emplace_back(begin, i);
  }
  return tokens;
}

const TextItem* ItemAt(const LasText& text, int line) {
  for (const TextItem& item : text.GetItems())
    if (item.line == line) return &item;
  return nullptr;
}

std::vector<const TextItem*> ItemsOf(const LasText& text, const std::string& section) {
  std::vector<const TextItem*> items;
  for (const TextItem& item : text.GetItems())
    if (item.section == section) items.push_back(&item);
  return items;
}

// The title line of the section of that letter; -1 when there is none.
int TitleLine(const LasText& text, char letter) {
  const auto& lines = text.GetLines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string t = Trimmed(lines[i].text);
    if (t.size() > 1 && t[0] == '~' && std::toupper(static_cast<unsigned char>(t[1])) == letter)
      return static_cast<int>(i);
  }
  return -1;
}

bool IsPlain(const std::string& token) {
  double ignored;
  return ParseDouble(ignored, token.c_str()) != 0;
}

}  // namespace

bool DataIndexEnds(const LasText& doc, double& first, double& last) {
  const std::size_t curves = ItemsOf(doc, "C").size();
  const TextItem* wrap = doc.Find("V", "WRAP");
  const bool wrapped = wrap && AsciiUpper(doc.Get(*wrap, Field::Value)) == "YES";
  const auto& lines = doc.GetLines();
  std::size_t values = 0;  // of a wrapped file, the values so far: each sample's first is its index
  bool any = false;
  for (int i = doc.DataStartLine(); i >= 0 && i < static_cast<int>(lines.size()); ++i) {
    const std::string& text = lines[static_cast<std::size_t>(i)].text;
    const auto tokens = Tokens(text);
    if (tokens.empty() || text[tokens[0].first] == '#') continue;
    const std::size_t at = wrapped && curves > 0 ? (curves - values % curves) % curves : 0;
    values += tokens.size();
    if (at >= tokens.size()) continue;
    double v;
    if (!ParseDouble(v,
                     text.substr(tokens[at].first, tokens[at].second - tokens[at].first).c_str()))
      continue;
    if (!any) first = v;
    any = true;
    last = v;
  }
  return any && first != last;
}

std::string JoinRuleIds(const std::set<std::string>& ids) {
  std::string out;
  for (const std::string& id : ids) out += (out.empty() ? "" : ", ") + id;
  return out;
}

std::string LineRepair::Whole() const { return JoinRuleIds(m_whole); }

bool LineRepair::Apply(const CheckReport& report) {
  for (const CheckFinding& f : report.findings)
    if (f.severity == CheckSeverity::Error) Finding(f, static_cast<int>(f.line) - 1);
  if (m_rewriteData)
    RewriteData();
  else if (m_fixData)
    FixDataLines();
  for (auto line = m_remove.rbegin(); line != m_remove.rend(); ++line) {
    m_doc.DeleteLine(*line);
    m_changed = true;
  }
  for (const char letter : m_sections) AddSection(letter);
  for (const Missing& item : m_missing) {
    if (m_doc.Find(item.section, item.mnem)) continue;
    const TextItem* from = m_conf.Find(item.section, item.mnem);
    const std::string unit = from ? m_conf.Get(*from, Field::Unit) : "";
    const std::string value = from ? m_conf.Get(*from, Field::Value) : "";
    const std::string desc = from ? m_conf.Get(*from, Field::Description) : "";
    // A 1.x ~W line gives its value after the colon: an empty one leaves no room for the
    // description.
    if (m_doc.Add(item.section, item.mnem, unit, value, desc).empty() ||
        m_doc.Add(item.section, item.mnem, unit, value, "").empty())
      m_changed = true;
  }
  return m_changed;
}

void LineRepair::Finding(const CheckFinding& f, int line) {
  const int lines = static_cast<int>(m_doc.GetLines().size());
  const TextItem* item = line >= 0 && line < lines ? ItemAt(m_doc, line) : nullptr;
  switch (f.rule) {
    case CheckRule::BlankLine:
    case CheckRule::DataComment:
      if (line >= 0 && line < lines) m_remove.insert(line);
      break;
    case CheckRule::Range:
      if (item) Range(line);
      break;
    case CheckRule::Step:
      Step();
      break;
    case CheckRule::DepthUnit:
      if (item) DepthUnit(line);
      break;
    case CheckRule::Index:
      if (item) Index(line);
      break;
    case CheckRule::ItemNumber:
      if (item) SetFromConform("W", m_doc.Get(*item, Field::Mnemonic), Field::Value);
      break;
    case CheckRule::Version:
      SetFromConform("V", "VERS", Field::Value);
      break;
    case CheckRule::Wrap:
      if (item)
        SetFromConform("V", "WRAP", Field::Value);
      else
        m_rewriteData = true;  // a wrapped data line: the data are written unwrapped
      break;
    case CheckRule::Delimiters:
      if (line >= 0 && line < lines) Delimiters(line);
      break;
    case CheckRule::RequiredItem:
      RequiredItem(f);
      break;
    case CheckRule::RequiredSection:
      if (f.section.size() == 1) m_sections.insert(f.section[0]);
      break;
    case CheckRule::Number:
    case CheckRule::ValueCount:
      m_fixData = true;
      break;
    default:
      // The others (index-null, step-multiple) are the well's data: the conforming file keeps
      // them; warnings and the 3.0 rules never come here.
      break;
  }
}

void LineRepair::Set(const std::string& section, const std::string& mnem, Field field,
                     const std::string& value) {
  const TextItem* item = m_doc.Find(section, mnem);
  if (!item || m_doc.Get(*item, field) == value) return;
  if (m_doc.Set(section, mnem, field, value).empty()) m_changed = true;
}

void LineRepair::SetFromConform(const std::string& section, const std::string& mnem, Field field) {
  const TextItem* from = m_conf.Find(section, mnem);
  if (from) Set(section, mnem, field, m_conf.Get(*from, field));
}

// STRT or STOP as the conforming file has it (a null index keeps its row), its other end when
// the load turned the rows over.
void LineRepair::Range(int line) {
  const std::string mnem = AsciiUpper(m_doc.Get(*ItemAt(m_doc, line), Field::Mnemonic));
  const std::string other = mnem == "STRT" ? "STOP" : mnem == "STOP" ? "STRT" : mnem;
  const TextItem* from = m_conf.Find("W", m_turned ? other : mnem);
  if (from) Set("W", mnem, Field::Value, m_conf.Get(*from, Field::Value));
}

// The index's direction in the file's rows: the sign of the last index less the first.
int LineRepair::DataDirection() const {
  double first = 0, last = 0;
  if (!DataIndexEnds(m_doc, first, last)) return 0;
  return last > first ? 1 : last < first ? -1 : 0;
}

// STEP as the conforming file has it (0 for steps that differ), its sign the file's rows': they
// stay in their order.
void LineRepair::Step() {
  if (m_stepDone) return;
  m_stepDone = true;
  const TextItem* from = m_conf.Find("W", "STEP");
  const TextItem* had = m_doc.Find("W", "STEP");
  if (!from || !had) return;
  std::string step = m_conf.Get(*from, Field::Value);
  double value = 0, old = 0;
  if (ParseDouble(value, step.c_str()) && value != 0 && DataDirection() * value < 0)
    step = step[0] == '-' ? step.substr(1) : "-" + step;
  // A reader turns the rows of a negative STEP over: a STEP of the other sign would read them
  // back in another order than the file's load.
  if (ParseDouble(old, m_doc.Get(*had, Field::Value).c_str()) &&
      (old < 0) != (!step.empty() && step[0] == '-')) {
    m_whole.insert(CheckRuleId(CheckRule::Step));
    return;
  }
  Set("W", "STEP", Field::Value, step);
}

void LineRepair::DepthUnit(int line) {
  const TextItem& item = *ItemAt(m_doc, line);
  const std::string mnem = m_doc.Get(item, Field::Mnemonic);
  if (item.section == "W") {
    SetFromConform("W", mnem, Field::Unit);
    return;
  }
  const auto curves = ItemsOf(m_doc, "C");
  const auto conformCurves = ItemsOf(m_conf, "C");
  if (item.section != "C" || curves.empty() || curves[0]->line != line || conformCurves.empty())
    return;
  Set("C", mnem, Field::Unit, m_conf.Get(*conformCurves[0], Field::Unit));
}

// Another index name becomes the conforming one; a first curve that is no index stays (the
// writer keeps it too).
void LineRepair::Index(int line) {
  const auto curves = ItemsOf(m_doc, "C");
  const auto conformCurves = ItemsOf(m_conf, "C");
  if (curves.empty() || curves[0]->line != line || conformCurves.empty()) return;
  const std::string from = m_doc.Get(*curves[0], Field::Mnemonic);
  const std::string to = m_conf.Get(*conformCurves[0], Field::Mnemonic);
  if (from == to || !IsIndexMnemonic(from)) return;
  if (m_doc.RenameCurve(from, to).empty()) m_changed = true;
}

// A header line without its delimiters: the conforming file's line of that item (of a curve, the
// one in its place), or else the line kept as a comment.
void LineRepair::Delimiters(int line) {
  const std::string text = m_doc.GetLines()[static_cast<std::size_t>(line)].text;
  int title = line;
  while (title >= 0 && !IsTitle(m_doc.GetLines()[static_cast<std::size_t>(title)].text)) --title;
  if (title < 0) return;
  const std::string titleText = Trimmed(m_doc.GetLines()[static_cast<std::size_t>(title)].text);
  const char letter =
      titleText.size() > 1
          ? static_cast<char>(std::toupper(static_cast<unsigned char>(titleText[1])))
          : 0;
  const std::string section(1, letter);
  if (letter == 'C') {
    int ordinal = 0, count = 0;
    const auto& lines = m_doc.GetLines();
    for (std::size_t i = static_cast<std::size_t>(title) + 1; i < lines.size(); ++i) {
      const std::string t = Trimmed(lines[i].text);
      if (!t.empty() && t[0] == '~') break;
      if (t.empty() || t[0] == '#') continue;
      if (static_cast<int>(i) < line) ++ordinal;
      ++count;
    }
    const auto conformCurves = ItemsOf(m_conf, "C");
    if (count != static_cast<int>(conformCurves.size())) return;
    const std::size_t from =
        static_cast<std::size_t>(conformCurves[static_cast<std::size_t>(ordinal)]->line);
    m_doc.ReplaceLine(line, m_conf.GetLines()[from].text);
    m_changed = true;
    return;
  }
  const std::string mnem = Trimmed(text.substr(0, text.find('.')));
  const TextItem* from = !mnem.empty() && mnem.find_first_of(" \t:") == std::string::npos
                             ? m_conf.Find(section, mnem)
                             : nullptr;
  m_doc.ReplaceLine(
      line, from ? m_conf.GetLines()[static_cast<std::size_t>(from->line)].text : "#" + text);
  m_changed = true;
}

void LineRepair::RequiredItem(const CheckFinding& f) {
  const std::string& section = f.section;
  const std::vector<std::string>& names = f.mnemonics;
  if (section.empty() || names.empty()) return;
  // Of alternatives, the one the conforming file has.
  for (const std::string& name : names) {
    if (m_conf.Find(section, name)) {
      m_missing.push_back({section, name});
      return;
    }
  }
  m_missing.push_back({section, names[0]});
}

std::string LineRepair::NullText() const {
  const TextItem* null = m_doc.Find("W", "NULL");
  const std::string text = null ? m_doc.Get(*null, Field::Value) : "";
  if (IsPlain(text)) return text;
  const TextItem* conform = m_conf.Find("W", "NULL");
  return conform ? m_conf.Get(*conform, Field::Value) : kDekNullText;
}

// Each unwrapped data line: a value that is not a plain number in the conforming form (an
// exponent's value as a plain decimal, text as the NULL value), one value per curve (a short line
// padded with the NULL value, values past the curves left out). A line that is right stays.
void LineRepair::FixDataLines() {
  const int start = m_doc.DataStartLine();
  const std::size_t curves = ItemsOf(m_doc, "C").size();
  if (start < 0 || curves == 0) return;
  const std::string null = NullText();
  const auto& lines = m_doc.GetLines();
  for (std::size_t i = static_cast<std::size_t>(start); i < lines.size(); ++i) {
    std::string text = lines[i].text;
    const std::string t = Trimmed(text);
    if (t.empty() || t[0] == '#') continue;
    const auto tokens = Tokens(text);
    if (tokens.size() > curves) text.erase(tokens[curves - 1].second);
    for (std::size_t k = std::min(tokens.size(), curves); k-- > 0;) {
      const std::string token = text.substr(tokens[k].first, tokens[k].second - tokens[k].first);
      if (IsPlain(token)) continue;
      double value = 0;
      std::string plain;
      if (ParseDoubleWithExponent(value, token.c_str()) == 2)
        AppendLasValue(plain, static_cast<float>(value));
      else
        plain = null;
      text.replace(tokens[k].first, tokens[k].second - tokens[k].first, plain);
    }
    for (std::size_t k = tokens.size(); k < curves; ++k) text += " " + null;
    if (text != lines[i].text) {
      m_doc.ReplaceLine(static_cast<int>(i), text);
      m_changed = true;
    }
  }
}

// The data section as the conforming file has it (unwrapped), with the header lines that go with
// it: WRAP, the range and NULL.
void LineRepair::RewriteData() {
  const int start = m_doc.DataStartLine();
  const int from = m_conf.DataStartLine();
  if (start < 0 || from < 0 || ItemsOf(m_doc, "C").size() != ItemsOf(m_conf, "C").size()) {
    m_whole.insert(CheckRuleId(CheckRule::Wrap));
    return;
  }
  for (auto line = m_remove.begin(); line != m_remove.end();)
    line = *line >= start ? m_remove.erase(line) : std::next(line);
  const auto& conformLines = m_conf.GetLines();
  const std::size_t count = conformLines.size() - static_cast<std::size_t>(from);
  while (m_doc.GetLines().size() > static_cast<std::size_t>(start) + count)
    m_doc.DeleteLine(static_cast<int>(m_doc.GetLines().size()) - 1);
  for (std::size_t k = 0; k < count; ++k) {
    const int at = start + static_cast<int>(k);
    const std::string& text = conformLines[static_cast<std::size_t>(from) + k].text;
    if (at < static_cast<int>(m_doc.GetLines().size()))
      m_doc.ReplaceLine(at, text);
    else
      m_doc.InsertLine(at, text);
  }
  m_changed = true;
  // A range item whose number is the written one's keeps its text.
  for (const char* mnem : {"STRT", "STOP", "STEP", "NULL"}) {
    const TextItem* item = m_doc.Find("W", mnem);
    const TextItem* written = m_conf.Find("W", mnem);
    double had = 0, has = 0;
    if (item && written && ParseDouble(had, m_doc.Get(*item, Field::Value).c_str()) &&
        ParseDouble(has, m_conf.Get(*written, Field::Value).c_str()) && had == has)
      continue;
    SetFromConform("W", mnem, Field::Value);
  }
  SetFromConform("V", "WRAP", Field::Value);
}

// A missing ~V goes before the first section, a missing ~W after ~V: the conforming file's.
void LineRepair::AddSection(char letter) {
  if (letter != 'V' && letter != 'W') return;
  if (TitleLine(m_doc, letter) >= 0) return;
  const int from = TitleLine(m_conf, letter);
  if (from < 0) return;
  const auto& lines = m_doc.GetLines();
  int at = 0;
  if (letter == 'V') {
    while (at < static_cast<int>(lines.size()) &&
           !IsTitle(lines[static_cast<std::size_t>(at)].text))
      ++at;
    if (at == static_cast<int>(lines.size())) at = 0;
  } else {
    const int v = TitleLine(m_doc, 'V');
    at = v < 0 ? 0 : v + 1;
    while (at < static_cast<int>(lines.size()) &&
           !IsTitle(lines[static_cast<std::size_t>(at)].text))
      ++at;
  }
  const auto& conformLines = m_conf.GetLines();
  for (std::size_t k = static_cast<std::size_t>(from); k < conformLines.size(); ++k) {
    if (k > static_cast<std::size_t>(from) && IsTitle(conformLines[k].text)) break;
    m_doc.InsertLine(at++, conformLines[k].text);
  }
  m_changed = true;
}

}  // namespace lasload

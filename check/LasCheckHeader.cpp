// The header's rules: each item line's delimiters, then, once the data section begins or the
// file ends, the sections and items every file has and the depth index's units and range.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>

#include "check/CheckText.h"
#include "check/LasCheck.h"
#include "util/StringUtils.h"

namespace lasload {

using namespace check_text;

namespace {

// The ~W items every file has, the numeric ones first.
constexpr std::size_t kNumericRequired = 4;
// One ~W item that CheckWellItems looks for by mnem; a missing one is reported with both texts.
struct RequiredItem {
  const char* mnem;
  const char* what;  // what the item gives, as a finding names it
};
// The position decides the rule: CheckWellItems asks a number of the entries before
// kNumericRequired and a text of the rest. Another numeric item goes among the first ones, with
// the constant raised by one.
const RequiredItem kRequired[] = {
    {"STRT", "start depth"},     {"STOP", "stop depth"}, {"STEP", "step"}, {"NULL", "null value"},
    {"COMP", "company"},         {"WELL", "well name"},  {"FLD", "field"}, {"LOC", "location"},
    {"SRVC", "service company"}, {"DATE", "log date"},
};

// Letter 0 gives an empty string, where std::string(1, letter) would give one that holds a NUL.
std::string Letter(char letter) { return letter ? std::string(1, letter) : ""; }

}  // namespace

FindingSubject LasChecker::About(const Item& item) { return {Letter(item.section), {item.mnem}}; }

// Adds where the value stands in its line, for findings about the value itself. HeaderLine works
// the place out only for a value that is not empty, in a line that was not cut.
FindingSubject LasChecker::ValueOf(const Item& item) {
  FindingSubject subject = About(item);
  subject.column = item.valueColumn;
  subject.width = item.valueWidth;
  return subject;
}

// Cuts the line at its first dot from begin, the first blank after it and its last colon. In
// "STRT.M 1670.0:START" these are at 4, 6 and 13, so the unit is M and the value 1670.0, at column
// 8 and 6 wide. The last colon is taken so that a value such as 13:45 stays whole.
void LasChecker::HeaderLine(const std::string& text, std::size_t begin) {
  Item item;
  item.line = m_lineNo;
  item.section = m_section;
  // Reports without leaving HeaderLine: a faulty line that has a mnemonic is still stored, so that
  // it is not reported as missing as well. The subject of a nameless item would list one empty
  // mnemonic, which is cleared.
  const auto bad = [&](const std::string& why) {
    FindingSubject subject = About(item);
    if (item.mnem.empty()) subject.mnemonics.clear();
    Add(m_lineNo, CheckSeverity::Error, CheckRule::Delimiters,
        why + ": a header line is MNEM.UNIT VALUE:DESCRIPTION", std::move(subject));
  };
  const std::size_t dot = text.find('.', begin);
  const std::size_t colon = text.rfind(':');
  // Without a dot no mnemonic can be told from the rest, so nothing is stored.
  if (dot == std::string::npos) {
    bad(colon == std::string::npos ? "no dot and no colon" : "no dot after the mnemonic");
    return;
  }
  item.mnem = Trim(text, begin, dot);
  std::size_t space = dot + 1;
  while (space < text.size() && !IsBlank(text[space])) ++space;
  // The unit ends at the blank or at the last colon, whichever is first. If the colon comes before
  // the dot, unitEnd is below dot and the unit is empty; without that test the unsigned
  // subtraction would wrap to a huge length.
  const std::size_t unitEnd = std::min(space, colon == std::string::npos ? text.size() : colon);
  item.unit = text.substr(dot + 1, unitEnd > dot ? unitEnd - dot - 1 : 0);
  if (colon == std::string::npos || colon < dot) {
    bad(colon == std::string::npos ? "no colon" : "the last colon comes before the first dot");
  } else {
    // If the first blank comes after the colon there is no room for a value: "STRT.M:1670" gives
    // the unit M and an empty value.
    item.value = space < colon ? Trim(text, space + 1, colon) : "";
    // Of a cut line, only the kept bytes' columns are known.
    if (!item.value.empty() && !m_lineCut) {
      // The loop needs no bound, for a value that is not empty has a byte that is no blank ahead.
      // The column counts from 1, hence the one added.
      std::size_t from = space + 1;
      while (IsBlank(text[from])) ++from;
      item.valueColumn = from + 1;
      item.valueWidth = item.value.size();
    }
    item.desc = Trim(text, colon + 1, text.size());
    // Only the first of these faults is reported, so one line gives at most one finding about its
    // delimiters.
    if (item.mnem.empty())
      bad("no mnemonic before the dot");
    else if (item.mnem.find_first_of(" \t:") != std::string::npos)
      bad("mnemonic " + Quote(item.mnem) + " holds a space or a colon");
    else if (space > colon)
      bad("no space between the unit " + Quote(item.unit) + " and the colon");
  }
  // A nameless item could not be found by any rule, so it is not kept.
  if (item.mnem.empty()) return;
  // Only the items of ~V, ~W and ~C are looked up later; lines of other sections had their
  // delimiters checked and are dropped.
  switch (m_section) {
    case 'V':
      m_version_items.push_back(std::move(item));
      break;
    case 'W':
      m_well.push_back(std::move(item));
      break;
    case 'C': {
      // By name, so that a file of very many curves costs no walk over the earlier ones.
      const auto first = m_curveLines.emplace(item.mnem, m_lineNo);
      if (!first.second)
        Add(m_lineNo, CheckSeverity::Warning, CheckRule::DuplicateCurve,
            "curve " + item.mnem + " again (first at line " + std::to_string(first.first->second) +
                "): each curve has a mnemonic of its own",
            About(item));
      m_curves.push_back(std::move(item));
      break;
    }
    default:
      break;
  }
}

// The line of the first section with the letter, -1 if there is none.
long long LasChecker::SectionLine(char letter) const {
  for (const Section& s : m_sections) {
    if (s.letter == letter) return s.line;
  }
  return -1;
}

// Can be asked for at the data section and again at the end of the file; the flag keeps the
// findings from being made twice.
void LasChecker::CheckHeader() {
  if (m_headerChecked) return;
  m_headerChecked = true;
  for (const char letter : {'V', 'W', 'C'}) {
    if (SectionLine(letter) < 0)
      Add(0, CheckSeverity::Error, CheckRule::RequiredSection,
          "no ~" + std::string(1, letter) + " section: a file has ~V, ~W, ~C and ~A",
          {std::string(1, letter)});
  }
  // Comes before the other rules because it sets m_version, and they differ by version. The items
  // of a missing ~W or ~C are not asked for, since the section itself has been reported.
  CheckVersionItems();
  if (SectionLine('W') >= 0) CheckWellItems(SectionLine('W'));
  if (SectionLine('C') >= 0) CheckIndexCurve(SectionLine('C'));
  if (!Is12()) CheckDepthItems();
}

// VERS and WRAP; VERS settles the rules that follow unless the caller chose them.
void LasChecker::CheckVersionItems() {
  const long long vLine = std::max(0LL, SectionLine('V'));
  const Item* vers = Find(m_version_items, "VERS");
  double version = 0;
  std::string why;
  if (!vers) {
    Add(vLine, CheckSeverity::Error, CheckRule::RequiredItem,
        "~V has no VERS line: VERS is 1.2 or 2.0", {"V", {"VERS"}});
  } else if (!HeaderNumber(vers->value, version, why) || (version != 1.2 && version != 2.0)) {
    Add(vers->line, CheckSeverity::Error, CheckRule::Version,
        "VERS " + Quote(vers->value) + " is not a version of this format: VERS is 1.2 or 2.0",
        ValueOf(*vers));
  }
  // Whatever does not read as 1.2 is checked by the 2.0 rules: with no VERS line, version is still
  // 0 and m_version becomes "2.0". Rules chosen by the caller stay, though a wrong VERS is
  // reported all the same.
  if (m_rules == CheckRules::FromFile) m_version = version == 1.2 ? "1.2" : "2.0";
  const Item* wrap = Find(m_version_items, "WRAP");
  if (!wrap) {
    Add(vLine, CheckSeverity::Error, CheckRule::RequiredItem,
        "~V has no WRAP line: WRAP is YES or NO", {"V", {"WRAP"}});
  } else if (!SameText(wrap->value, "YES") && !SameText(wrap->value, "NO")) {
    Add(wrap->line, CheckSeverity::Error, CheckRule::Wrap,
        "WRAP " + Quote(wrap->value) + ": WRAP is YES or NO", ValueOf(*wrap));
  }
  // A missing WRAP, or one that is neither word, counts as not wrapped.
  m_wrapped = wrap && SameText(wrap->value, "YES");
}

// The ~W items every file has; wLine is the section's line.
void LasChecker::CheckWellItems(long long wLine) {
  // A required item with an empty value is the well's lack, not the file's structure: a
  // warning. Version 1.2 puts the text after the colon.
  const auto required = [&](const Item& item) {
    // The text after the colon is accepted in place of a value for version 1.2 only: "COMP. :ACME"
    // has a value there and lacks one in 2.0.
    if (item.value.empty() && (!Is12() || item.desc.empty()))
      Add(item.line, CheckSeverity::Warning, CheckRule::RequiredValue,
          AsciiUpper(item.mnem) + " has no value", About(item));
  };
  std::string why;
  for (std::size_t i = 0; i < std::size(kRequired); ++i) {
    const RequiredItem& entry = kRequired[i];
    const Item* item = Find(m_well, entry.mnem);
    if (!item) {
      Add(wLine, CheckSeverity::Error, CheckRule::RequiredItem,
          std::string("~W has no ") + entry.mnem + " line (" + entry.what + ")",
          {"W", {entry.mnem}});
    } else if (i < kNumericRequired) {
      // The number is not used further here; it is read to learn whether the text is one, and
      // `why` takes the reason if not.
      double value;
      if (!HeaderNumber(item->value, value, why))
        Add(item->line, CheckSeverity::Error, CheckRule::ItemNumber,
            std::string(entry.mnem) + " " + why + ": it is a plain number", ValueOf(*item));
    } else {
      required(*item);
    }
  }
  // One of the names is enough: the first that ~W has, in the order listed, is tested for a value
  // and ends the search. If none is there, a single finding names them all.
  const auto either = [&](std::initializer_list<const char*> names, const char* text) {
    for (const char* name : names) {
      if (const Item* item = Find(m_well, name)) {
        required(*item);
        return;
      }
    }
    Add(wLine, CheckSeverity::Error, CheckRule::RequiredItem, std::string("~W has no ") + text,
        {"W", std::vector<std::string>(names.begin(), names.end())});
  };
  either({"UWI", "API"}, "UWI or API line (the unique well id or API number)");
  either({"PROV", "CNTY", "CTRY", "STAT"}, "PROV, CNTY, CTRY or STAT line (where the well is)");
}

// The first curve is the index; cLine is the section's line.
void LasChecker::CheckIndexCurve(long long cLine) {
  // Has to return here, for the rest reads m_curves[0].
  if (m_curves.empty()) {
    Add(cLine, CheckSeverity::Error, CheckRule::Index, "~C lists no curve", {"C"});
    return;
  }
  const std::string first = AsciiUpper(m_curves[0].mnem);
  // A warning only under version 1.2, an error otherwise.
  if (first != "DEPT" && first != "DEPTH" && first != "TIME" && first != "INDEX")
    Add(m_curves[0].line, Is12() ? CheckSeverity::Warning : CheckSeverity::Error, CheckRule::Index,
        "the first curve is " + m_curves[0].mnem +
            ": the index curve is DEPT, DEPTH, TIME or INDEX",
        About(m_curves[0]));
}

// The units of a depth index and STRT and STOP as multiples of STEP.
void LasChecker::CheckDepthItems() {
  const Item* strt = Find(m_well, "STRT");
  const Item* stop = Find(m_well, "STOP");
  const Item* step = Find(m_well, "STEP");
  // Each of the four may be null, since a missing one was reported earlier; the loops below skip
  // it.
  const Item* index = m_curves.empty() ? nullptr : &m_curves[0];
  const std::string indexName = index ? AsciiUpper(index->mnem) : "";
  // With no curve at all the name is empty, so the index is taken for a depth and the units of
  // STRT, STOP and STEP are still checked.
  if (indexName != "TIME" && indexName != "INDEX") {
    for (const Item* item : {index, strt, stop, step}) {
      if (!item) continue;
      const std::string unit = AsciiUpper(item->unit);
      const std::string name =
          item == index ? "the index curve " + item->mnem : AsciiUpper(item->mnem);
      // The unit is first held to the three allowed, then compared with the index's as text. F and
      // FT are thus two units here: an index in FT and a STRT in F give a finding.
      if (unit != "M" && unit != "F" && unit != "FT") {
        Add(item->line, CheckSeverity::Error, CheckRule::DepthUnit,
            name + " has the unit " + Quote(item->unit) + ": a depth is in M, F or FT",
            About(*item));
      } else if (index && item != index && unit != AsciiUpper(index->unit)) {
        Add(item->line, CheckSeverity::Error, CheckRule::DepthUnit,
            name + " is in " + item->unit + ", the index curve in " + index->unit +
                ": STRT, STOP, STEP and the index have one unit",
            About(*item));
      }
    }
  }
  double stepValue = 0, value = 0;
  std::string why;
  // A STEP of 0 sets no grid that STRT and STOP could lie on, and the division below needs another
  // value. A STEP that is no number was reported by CheckWellItems.
  if (!step || !HeaderNumber(step->value, stepValue, why) || stepValue == 0) return;
  for (const Item* item : {strt, stop}) {
    if (!item || !HeaderNumber(item->value, value, why)) continue;
    // With STEP 0.125, a STRT of 1670.0 gives 13360 and passes, while 1670.1 gives 13360.8 and is
    // reported. The sign does not matter: a negative STEP gives a negative whole number.
    const double quotient = value / stepValue;
    if (!IsWhole(quotient))
      Add(item->line, CheckSeverity::Error, CheckRule::StepMultiple,
          AsciiUpper(item->mnem) + " " + item->value + " / STEP " + step->value + " is " +
              Show(quotient) + ": it is not a whole number",
          {"W", {item->mnem, step->mnem}, item->valueColumn, item->valueWidth});
  }
}

// The order and the repeats of the sections; for version 1.2, the long lines kept until VERS was
// known.
void LasChecker::CheckSections() {
  if (!Is12()) {
    if (!m_sections.empty() && m_sections[0].letter != 'V')
      Add(m_sections[0].line, CheckSeverity::Error, CheckRule::SectionOrder,
          "the first section is ~" + std::string(1, m_sections[0].letter) + ": ~V comes first",
          {Letter(m_sections[0].letter)});
    std::map<char, long long> seen;
    for (const Section& s : m_sections) {
      // The test for 0 comes first because std::strchr finds the terminating NUL of its string, so
      // a section without a letter would count as a known one. Sections with other letters may
      // repeat.
      if (!s.letter || !std::strchr("VWCPOA", s.letter)) continue;
      const auto found = seen.find(s.letter);
      // Only the first line is stored, so a third ~P is also reported against the first and not
      // against the second.
      if (found == seen.end()) {
        seen[s.letter] = s.line;
      } else {
        Add(s.line, CheckSeverity::Error, CheckRule::SectionRepeated,
            "~" + std::string(1, s.letter) + " again (first at line " +
                std::to_string(found->second) + "): each section appears at most once",
            {Letter(s.letter)});
      }
    }
  } else {
    // The limit holds for version 1.2 alone, so these lines could not be judged as they were read;
    // each is reported with the section it stood in.
    for (const LongLine& line : m_longLines)
      Add(line.line, CheckSeverity::Error, CheckRule::LineLength,
          "a line of more than 256 characters with its CR LF: version 1.2 lines are shorter",
          {Letter(line.section)});
    // The lines beyond those kept are counted, never shown.
    for (long long i = static_cast<long long>(m_longLines.size()); i < m_longLineCount; ++i)
      Add(0, CheckSeverity::Error, CheckRule::LineLength, "");
  }
}

}  // namespace lasload

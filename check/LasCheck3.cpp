// The LAS 3.0 check's lines: section titles, parameter and definition lines, and the ~Version
// and ~Well items. The data lines and the rules that need the whole file are in
// LasCheck3Data.cpp.
#include "check/LasCheck3.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "check/CheckText.h"
#include "util/NumericText.h"
#include "util/StringUtils.h"

namespace lasload {

using namespace check_text;

namespace {

// The data types LAS 3.0 defines; any other root is a user's own.
const char* const kDefinedRoots[] = {"LOG", "CORE", "INCLINOMETRY", "DRILLING", "TOPS", "TEST"};
// The reserved section titles, which a user's own title must not contain.
const char* const kReservedTitles[] = {
    "VERSION",
    "WELL",
    "CURVE",
    "PARAMETER",
    "ASCII",
    "LOG_PARAMETER",
    "CORE_PARAMETER",
    "INCLINOMETRY_PARAMETER",
    "DRILLING_PARAMETER",
    "TOPS_PARAMETER",
    "TEST_PARAMETER",
    "LOG_DEFINITION",
    "CORE_DEFINITION",
    "INCLINOMETRY_DEFINITION",
    "DRILLING_DEFINITION",
    "TOPS_DEFINITION",
    "TEST_DEFINITION",
    "LOG_DATA",
    "CORE_DATA",
    "INCLINOMETRY_DATA",
    "DRILLING_DATA",
    "TOPS_DATA",
    "TEST_DATA",
};

// A text that is the suffix alone does not match, so a root taken from a title is never empty:
// "LOG_DATA" gives "LOG", "_DATA" gives false. On false, rest keeps what it held.
bool EndsWith(const std::string& text, const char* suffix, std::string& rest) {
  const std::size_t n = std::strlen(suffix);
  if (text.size() <= n || text.compare(text.size() - n, n, suffix) != 0) return false;
  rest = text.substr(0, text.size() - n);
  return true;
}

// A mnemonic's name less its [n] index, and the index (0 for none, -1 for one that is no
// number from 1 up).
std::string ArrayBase(const std::string& mnem, long long& index) {
  // Three outcomes: "NMR[3]" gives "NMR" and 3; "NMR[0]" and "NMR[x]" give "NMR" and -1; "NMR" or
  // "NMR[3]X" comes back whole with 0, its brackets still in the name for the caller to find.
  index = 0;
  const std::size_t open = mnem.find('[');
  if (open == std::string::npos || mnem.back() != ']') return mnem;
  const std::string digits = mnem.substr(open + 1, mnem.size() - open - 2);
  index = -1;
  // At most nine digits reach std::stoll, so it can neither throw for a non-number nor overflow; a
  // longer index stays -1.
  if (!digits.empty() && digits.size() < 10 &&
      digits.find_first_not_of("0123456789") == std::string::npos && std::stoll(digits) > 0)
    index = std::stoll(digits);
  return mnem.substr(0, open);
}

// The title of a title line whose ~ is at begin, as the file spells it.
std::string TitleText(const std::string& text, std::size_t begin) {
  // The title starts right after the ~, so "~ Curve" gives an empty one. The min turns npos into
  // the line's end, which makes a lone ~ an empty title too.
  const std::size_t nameEnd = std::min(text.find_first_of(" \t|", begin + 1), text.size());
  return text.substr(begin + 1, nameEnd - begin - 1);
}

}  // namespace

// The callback holds this, so a checker has to stay at the address where it was built. LasChecker
// keeps its own behind a unique_ptr, and moving a LasChecker leaves that address unchanged.
Las3Checker::Las3Checker()
    : m_reader([this](std::string&& value) { DataValue(std::move(value)); }) {}

void Las3Checker::Add(long long line, CheckSeverity severity, CheckRule rule, std::string message,
                      FindingSubject subject) {
  // Only a finding on the current line gets its section filled in. The rules run at a section's
  // end report earlier lines, so they pass CurrentTitle() themselves.
  if (subject.section.empty() && line == m_lineNo) subject.section = CurrentTitle();
  m_findings.Add(line, severity, rule, std::move(message), std::move(subject));
}

// The first line with that mnemonic wins. The result points into m_well, so it lasts only as long
// as that vector is unchanged; nullptr means there is no such line.
const Las3Checker::Param* Las3Checker::FindWell(const char* mnem) const {
  for (const Param& p : m_well) {
    if (SameText(p.mnem, mnem)) return &p;
  }
  return nullptr;
}

// A piece without LF goes to the reader and the line stays open for the next call: "AB\nC" and
// then "D\n" give the lines "AB" and "CD". The LF itself is not passed on.
void Las3Checker::Feed(const char* data, std::size_t size) {
  const char* end = data + size;
  while (data < end) {
    const char* lf = static_cast<const char*>(std::memchr(data, '\n', end - data));
    m_reader.Take(data, static_cast<std::size_t>((lf ? lf : end) - data));
    if (!lf) return;
    EndLine();
    data = lf + 1;
  }
}

// Line() has to run before the reader is told how to go on, since it may change both m_kind and
// m_dlm: after a ~ASCII title the very next line is already split into values.
void Las3Checker::EndLine() {
  Line(m_reader.End());
  // A line's kind decides how the next ones are read.
  m_reader.ReadValues(m_kind == Kind::Data, m_dlm);
}

void Las3Checker::Line(const Las3LineReader::Line& line) {
  ++m_lineNo;
  const std::string& text = line.text;
  std::size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  // A line the reader gave as values is not taken for a title, so a ~ at its start does not end
  // the data section.
  const bool title = !line.values && begin < text.size() && text[begin] == '~';
  // Columns count from 1, so 0 means no such byte was met. This comes before TitleLine, while the
  // previous section is still current; a title line's finding is therefore given the new title by
  // hand.
  if (line.badColumn != 0) {
    static const char kHex[] = "0123456789ABCDEF";
    Add(m_lineNo, CheckSeverity::Warning, CheckRule::Characters,
        std::string("byte 0x") + kHex[line.badByte >> 4] + kHex[line.badByte & 15] + " at column " +
            std::to_string(line.badColumn) + ": control characters other than tab are not allowed",
        {title ? AsciiUpper(TitleText(text, begin)) : CurrentTitle(), {}, line.badColumn, 1});
  }
  if (title) {
    TitleLine(text, begin);
    return;
  }
  // This stands before the test for blank and comment lines because a data section needs to see
  // those too: it keeps track of gaps between its data lines.
  if (m_kind == Kind::Data) {
    DataLine(line);
    return;
  }
  if (begin == text.size() || text[begin] == '#') return;
  if (m_kind == Kind::None) {
    Add(m_lineNo, CheckSeverity::Error, CheckRule::SectionOrder,
        "a line before the first section: the file begins with ~Version");
  } else if (m_kind != Kind::Other) {
    ParamLine(text, begin, line.tabDropped);
  }
}

void Las3Checker::TitleLine(const std::string& text, std::size_t begin) {
  // The closing section is judged first, while m_kind and m_sections.back() still describe it.
  // Afterwards m_kind is None and CurrentTitle() is empty, which is why the findings below name
  // section.title themselves.
  EndSection();
  const std::string original = TitleText(text, begin);
  Section section;
  section.line = m_lineNo;
  section.title = AsciiUpper(original);
  const std::size_t bar = text.find('|', begin);
  std::string association = bar == std::string::npos ? "" : Trim(text, bar + 1, text.size());
  // The association may be written with or without its ~: "| ~Log_Definition" and "|
  // Log_Definition" give the same name.
  if (!association.empty() && association[0] == '~') association.erase(0, 1);
  if (original.empty()) {
    Add(m_lineNo, CheckSeverity::Error, CheckRule::SectionTitle,
        "no title right after the ~: a title line is ~ and its title");
    // With Kind::Other the lines that follow are passed over rather than reported one by one.
    section.kind = Kind::Other;
  } else if (TitleKind(section, original)) {
    CheckTitleName(section, bar != std::string::npos);
  }
  // The new section is not in the list yet, so it cannot match itself. Titles are compared with
  // their index: LOG_DATA[1] and LOG_DATA[2] are two sections, a second LOG_DATA[1] is a repeat.
  for (const Section& s : m_sections) {
    if (s.title != section.title || section.title.empty()) continue;
    Add(m_lineNo, CheckSeverity::Error, CheckRule::SectionRepeated,
        "~" + original + " again (first at line " + std::to_string(s.line) +
            "): a repeated section takes an [n] index",
        {section.title});
    break;
  }
  // The push comes before m_kind is set, because CurrentTitle() reads m_sections.back() as soon as
  // the kind is not None.
  m_sections.push_back(section);
  m_kind = section.kind;
  if (m_kind == Kind::Data) StartData(AsciiUpper(association));
}

// The section's kind and root from its title; false, with a finding, for a title that is none
// of LAS 3.0's forms.
bool Las3Checker::TitleKind(Section& section, const std::string& original) {
  std::string name = section.title;
  const std::size_t open = name.find('[');
  // The index is cut off before the name is compared: "LOG_DATA[2]" leaves "LOG_DATA" and the
  // index "[2]". A bad index is reported but the title still gets its kind, so the section's lines
  // are checked all the same.
  if (open != std::string::npos) {
    long long index = 0;
    ArrayBase(name, index);
    section.index = name.substr(open);
    name.erase(open);
    // Both failures land here: -1 for an index such as [0] or [x], and 0 for a bracket that is not
    // closed at the end, as in "LOG_DATA[2".
    if (index <= 0)
      Add(m_lineNo, CheckSeverity::Error, CheckRule::SectionTitle,
          "~" + original + ": a title's index is [n], n a number from 1", {section.title});
  }
  std::string rest;
  if (name == "VERSION" || name == "WELL") {
    section.kind = name == "VERSION" ? Kind::Version : Kind::Well;
    section.root = name;
  } else if (name == "PARAMETER" || name == "CURVE" || name == "ASCII") {
    section.kind = name == "PARAMETER" ? Kind::Parameter
                   : name == "CURVE"   ? Kind::Definition
                                       : Kind::Data;
    // The short titles belong to the log data, so ~Curve has the same root as ~Log_Definition.
    section.root = "LOG";
  } else if (EndsWith(name, "_PARAMETER", rest) || EndsWith(name, "_DEFINITION", rest) ||
             EndsWith(name, "_DATA", rest)) {
    // The last letter tells the three suffixes apart: R for _PARAMETER, N for _DEFINITION, A for
    // _DATA. rest was written only by the EndsWith that matched.
    const char last = name.back();
    section.kind = last == 'R' ? Kind::Parameter : last == 'N' ? Kind::Definition : Kind::Data;
    section.root = rest;
  } else {
    section.kind = Kind::Other;
    Add(m_lineNo, CheckSeverity::Error, CheckRule::SectionTitle,
        name == "OTHER" ? std::string("~Other is no LAS 3.0 section: its text goes in a section of "
                                      "a user's own")
                        : "~" + original +
                              ": a title is a defined one or ends _Parameter, _Definition or _Data",
        {section.title});
    return false;
  }
  if (!section.index.empty() && (section.kind == Kind::Version || section.kind == Kind::Well ||
                                 name == "PARAMETER" || name == "CURVE" || name == "ASCII"))
    Add(m_lineNo, CheckSeverity::Error, CheckRule::SectionTitle,
        "~" + original + ": ~Version, ~Well, ~Parameter, ~Curve and ~ASCII take no index",
        {section.title});
  return true;
}

void Las3Checker::CheckTitleName(const Section& section, bool hasAssociation) {
  const std::string shown = "~" + section.title;
  if (hasAssociation && section.kind != Kind::Data)
    Add(m_lineNo, CheckSeverity::Error, CheckRule::SectionTitle,
        shown + " has a | association: only a data section's title names its definition",
        {section.title});
  // A defined root must leave before the search below, which is meant for a user's own titles.
  // ~Version and ~Well have their own names as roots, and those are in the reserved list.
  if (std::find(std::begin(kDefinedRoots), std::end(kDefinedRoots), section.root) !=
          std::end(kDefinedRoots) ||
      section.kind == Kind::Version || section.kind == Kind::Well)
    return;
  for (const char* reserved : kReservedTitles) {
    // The word counts anywhere in the root, not only as a whole: ~Wellsite_Data has the root
    // WELLSITE, which holds WELL. One finding per title is enough, so the first hit ends the
    // search.
    if (section.root.find(reserved) == std::string::npos) continue;
    Add(m_lineNo, CheckSeverity::Error, CheckRule::ReservedWord,
        shown + " holds the reserved title " + reserved + ": a user's own title does not",
        {section.title});
    return;
  }
}

// The end of a section: the rules over all its lines.
void Las3Checker::EndSection() {
  if (m_kind == Kind::Version || m_kind == Kind::Well || m_kind == Kind::Parameter ||
      m_kind == Kind::Definition) {
    // These rules and the two below read m_params, so they all come before it is cleared. At the
    // first title of a file m_kind is None and only the resets take effect.
    CheckDuplicates();
    CheckArrays();
  }
  if (m_kind == Kind::Version) CheckVersionSection();
  if (m_kind == Kind::Well) CheckWellSection();
  // The key is the full title with its index, as in "CURVE" or "CORE_DEFINITION[1]". If a title is
  // repeated, the later section's columns replace the earlier ones.
  if (m_kind == Kind::Definition) m_definitions[m_sections.back().title] = m_params;
  m_params.clear();
  m_columns = nullptr;
  m_gapLine = 0;
  m_dataStarted = false;
  m_logData = false;
  m_kind = Kind::None;
}

void Las3Checker::ParamLine(const std::string& text, std::size_t begin, bool tabDropped) {
  Param param;
  param.line = m_lineNo;
  // A line that cannot be split is not kept, so the section's later rules do not see its mnemonic.
  if (!SplitParam(text, begin, param)) return;
  if (m_dlm != '\t' && (tabDropped || text.find('\t') != std::string::npos))
    Add(m_lineNo, CheckSeverity::Warning, CheckRule::Characters,
        "a tab on a parameter line: spaces align the fields, tabs only delimit values when DLM is "
        "TAB",
        {"", {param.mnem}});
  const std::string upper = AsciiUpper(param.mnem);
  m_mnemonics.insert(upper);
  // Associations are stored, not looked up, because m_mnemonics holds only the mnemonics read up
  // to this line.
  for (const std::string& to : param.associations)
    m_associations.push_back(AssociationUse{m_lineNo, CurrentTitle(), upper, AsciiUpper(to)});
  CheckParamValue(param);
  m_params.push_back(std::move(param));
}

// MNEM.UNIT VALUE : DESCRIPTION {FORMAT} | ASSOCIATIONS, each field as the delimiters give it;
// false, with a finding, when the delimiters do not make a line of that form.
bool Las3Checker::SplitParam(const std::string& text, std::size_t begin, Param& param) {
  // param is captured by reference: a finding names the mnemonic only once it has been cut out
  // below, and the earlier ones go without.
  const auto bad = [&](const std::string& why) {
    FindingSubject subject;
    if (!param.mnem.empty()) subject.mnemonics = {param.mnem};
    Add(m_lineNo, CheckSeverity::Error, CheckRule::Delimiters,
        why + ": a line is MNEM.UNIT VALUE : DESCRIPTION {FORMAT} | ASSOCIATIONS",
        std::move(subject));
  };
  // The fields are peeled off from the right: associations, format, then the last colon. "TIME.H
  // 13:45 : Start {hh:mm} | RUN[1]" loses RUN[1], then hh:mm, and the last colon then left parts
  // "13:45" from "Start". Were the format still there, the colon in its pattern would be taken
  // instead.
  std::string work = Trim(text, begin, text.size());
  const std::size_t dot = work.find('.');
  if (dot == std::string::npos) {
    bad("no dot after the mnemonic");
    return false;
  }
  const std::size_t bar = work.rfind('|');
  if (bar != std::string::npos && bar > dot) {
    const std::string list = work.substr(bar + 1);
    std::size_t from = 0;
    while (from <= list.size()) {
      // When DLM is SPACE, a comma, a space or a tab ends a name. "RUN[1], RUN[2]" stops at the
      // comma, then at the space, and the empty piece between them is dropped. At the list's end
      // to becomes its size and from one more, which ends the loop.
      std::size_t to = list.find(m_dlm == ' ' ? ',' : m_dlm, from);
      if (m_dlm == ' ') to = std::min(to, list.find_first_of(" \t", from));
      if (to == std::string::npos) to = list.size();
      const std::string one = Trim(list, from, to);
      if (!one.empty()) param.associations.push_back(one);
      from = to + 1;
    }
    work = Trim(work, 0, bar);
  }
  if (!work.empty() && work.back() == '}') {
    const std::size_t open = work.rfind('{');
    if (open != std::string::npos && open > dot) {
      std::string why;
      if (!ParseLas3Format(work.substr(open + 1, work.size() - open - 2), param.format, why)) {
        Add(m_lineNo, CheckSeverity::Error, CheckRule::Format, why);
        // Values of a format that is none are not judged by it.
        param.format.type = Las3Format::Type::String;
      }
      work = Trim(work, 0, open);
    }
  }
  const std::size_t colon = work.rfind(':');
  // Past this test the colon lies after the dot, so the lengths computed below cannot go negative.
  if (colon == std::string::npos || colon < dot) {
    bad(colon == std::string::npos ? "no colon" : "the last colon comes before the first dot");
    return false;
  }
  param.mnem = Trim(work, 0, dot);
  // The unit touches the dot and runs to the first blank or the colon: "DEPT.M 5 :" has the unit M
  // and the value 5, while "DEPT. M :" has no unit and the value M.
  const std::size_t unitEnd = std::min(work.find_first_of(" \t", dot + 1), colon);
  param.unit = work.substr(dot + 1, unitEnd - dot - 1);
  param.value = Trim(work, unitEnd, colon);
  param.desc = Trim(work, colon + 1, work.size());
  long long index = 0;
  const std::string base = ArrayBase(param.mnem, index);
  if (param.mnem.empty()) {
    bad("no mnemonic before the dot");
    return false;
  }
  // Only a well-formed index was taken off by ArrayBase, so "NMR[3]X" still shows its brackets
  // here, and "NMR[0]" is caught by its index of -1.
  if (base.find_first_of(" \t:{}[]|") != std::string::npos || index < 0) {
    bad("mnemonic " + Quote(param.mnem) + " holds a space, a tab or one of : { } [ ] |");
    return false;
  }
  // This one is reported without giving up the line: its fields are known, so it still counts for
  // duplicates and required items.
  if (param.unit.find_first_of("{}|") != std::string::npos ||
      param.value.find_first_of("{}|") != std::string::npos)
    bad("a unit or value holds { } or |");
  return true;
}

// A value against its line's format: each of its DLM-delimited items.
void Las3Checker::CheckParamValue(const Param& param) {
  // A copy, so that the format assumed for DATE does not get into the stored line.
  Las3Format format = param.format;
  if (!format.explicitly) {
    // The well's DATE has a format of its own when none is given.
    if (m_kind != Kind::Well || !SameText(param.mnem, "DATE")) return;
    format.type = Las3Format::Type::DateTime;
    format.pattern = "DD/MM/YYYY";
  }
  // A format on a definition line describes the values of its data column, not the value on the
  // line itself.
  if (format.type == Las3Format::Type::String || m_kind == Kind::Definition) return;
  for (const std::string& item : SplitData(param.value, m_lineNo)) {
    std::string why;
    if (Las3ValueMatches(item, format, why)) continue;
    // The first item that does not fit ends the check, so a line with several bad items has one
    // finding.
    Add(m_lineNo, CheckSeverity::Error, CheckRule::ValueFormat, param.mnem + " " + why,
        {"", {param.mnem}});
    return;
  }
}

void Las3Checker::CheckDuplicates() {
  const bool definition = m_kind == Kind::Definition;
  std::map<std::string, const Param*> first;
  for (const Param& p : m_params) {
    // emplace leaves the first line in place, so every repeat is compared with that one. The key
    // includes the index: NMR[1] and NMR[2] do not clash.
    const auto seen = first.emplace(AsciiUpper(p.mnem), &p);
    if (seen.second) continue;
    const Param& was = *seen.first->second;
    // Outside a definition, a repeat is allowed when both lines have associations and the first of
    // each differs: MATR | RUN[1] and MATR | RUN[2] pass, but not two with RUN[1].
    if (!definition && !p.associations.empty() && !was.associations.empty() &&
        AsciiUpper(p.associations[0]) != AsciiUpper(was.associations[0]))
      continue;
    Add(p.line, CheckSeverity::Error, CheckRule::DuplicateMnemonic,
        p.mnem + " again (first at line " + std::to_string(was.line) + "): " +
            (definition ? "each column has a mnemonic of its own"
                        : "a repeated parameter takes an [n] index or an association of its own"),
        {CurrentTitle(), {p.mnem}});
  }
}

// Array members: [1] to [n]; in a definition, one after another.
void Las3Checker::CheckArrays() {
  const bool definition = m_kind == Kind::Definition;
  std::map<std::string, std::pair<long long, std::set<long long>>> indexes;  // first line, [n]s
  std::string run;
  long long next = 0;
  for (const Param& p : m_params) {
    long long index = 0;
    const std::string base = AsciiUpper(ArrayBase(p.mnem, index));
    // The first emplace for a base fixes the line that a finding about its indexes will name;
    // later ones change nothing.
    if (index > 0) indexes.emplace(base, std::make_pair(p.line, std::set<long long>()));
    if (index > 0) indexes[base].second.insert(index);
    if (!definition) continue;
    if (index == 0 && p.format.array)
      Add(p.line, CheckSeverity::Error, CheckRule::Array,
          p.mnem + " has an array format {A} but no [n] index", {CurrentTitle(), {p.mnem}});
    // A column without an index ends the run, so an array cannot go on after it.
    if (index == 0) {
      run.clear();
      continue;
    }
    // For NMR[1], NMR[2], NMR[4], next is 3 when [4] comes, which is a finding. The run is then
    // cleared, and only a [1] starts another, so a following NMR[5] is reported as well.
    if (index == 1) {
      run = base;
      next = 2;
    } else if (base == run && index == next) {
      ++next;
    } else {
      Add(p.line, CheckSeverity::Error, CheckRule::Array,
          p.mnem + " out of sequence: an array's columns run [1] to [n], no other between",
          {CurrentTitle(), {p.mnem}});
      run.clear();
    }
  }
  for (const auto& entry : indexes) {
    const std::set<long long>& got = entry.second.second;
    // The set holds distinct numbers from 1 up, so its largest equals its size exactly when it is
    // 1 to n: {1, 2, 4} has the largest 4 and the size 3. A repeated index counts once here and is
    // left to CheckDuplicates.
    if (*got.rbegin() != static_cast<long long>(got.size()))
      Add(entry.second.first, CheckSeverity::Error, CheckRule::Array,
          entry.first + "[n] indexes are not 1 to " + std::to_string(got.size()) +
              ": indexes begin at 1 and leave no gap",
          {CurrentTitle(), {entry.first}});
  }
}

void Las3Checker::CheckVersionSection() {
  const char* const kFirst[] = {"VERS", "WRAP", "DLM"};
  for (std::size_t i = 0; i < std::size(kFirst) && i < m_params.size(); ++i) {
    if (SameText(m_params[i].mnem, kFirst[i])) continue;
    Add(m_params[i].line, CheckSeverity::Error, CheckRule::ItemOrder,
        m_params[i].mnem + " is line " + std::to_string(i + 1) +
            " of ~Version: VERS, WRAP and DLM come first, in that order",
        {CurrentTitle(), {m_params[i].mnem}});
    break;
  }
  m_version = m_params;
  // This is still the line of ~Version itself: the next title is pushed only after EndSection
  // returns. A missing item has no line of its own, so it is reported there.
  const long long line = m_sections.back().line;
  const auto find = [&](const char* mnem) -> const Param* {
    for (const Param& p : m_version) {
      if (SameText(p.mnem, mnem)) return &p;
    }
    Add(line, CheckSeverity::Error, CheckRule::RequiredItem,
        std::string("~Version has no ") + mnem + " line", {CurrentTitle(), {mnem}});
    return nullptr;
  };
  double version = 0;
  std::string why;
  if (const Param* vers = find("VERS")) {
    if (!HeaderNumber(vers->value, version, why) || version != 3.0)
      Add(vers->line, CheckSeverity::Error, CheckRule::Version,
          "VERS " + Quote(vers->value) + ": VERS is 3.0 in a LAS 3.0 file",
          {CurrentTitle(), {vers->mnem}});
  }
  if (const Param* wrap = find("WRAP")) {
    if (!SameText(wrap->value, "NO"))
      Add(wrap->line, CheckSeverity::Error, CheckRule::Wrap,
          "WRAP " + Quote(wrap->value) + ": NO is the only LAS 3.0 value",
          {CurrentTitle(), {wrap->mnem}});
  }
  if (const Param* dlm = find("DLM")) {
    const std::string word = AsciiUpper(dlm->value);
    // The delimiter takes effect here, at the end of ~Version, so that section's own lines were
    // split with the one in force before. An empty value or an unknown word means space, and only
    // the unknown word is reported; without a DLM line m_dlm stays as it is.
    m_dlm = word == "COMMA" ? ',' : word == "TAB" ? '\t' : ' ';
    if (!word.empty() && word != "SPACE" && word != "COMMA" && word != "TAB")
      Add(dlm->line, CheckSeverity::Error, CheckRule::Dlm,
          "DLM " + Quote(dlm->value) + ": DLM is the word SPACE, COMMA or TAB",
          {CurrentTitle(), {dlm->mnem}});
  }
  for (const Param& p : m_version) {
    if (!p.associations.empty())
      Add(p.line, CheckSeverity::Error, CheckRule::Association,
          p.mnem + " has an association: ~Version lines have none", {CurrentTitle(), {p.mnem}});
  }
}

}  // namespace lasload

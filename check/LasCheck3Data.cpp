// The LAS 3.0 check's ~Well items, data lines and the rules over the whole file: the sections'
// order, the associations, and STRT, STOP and STEP against the log data.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <iterator>

#include "check/CheckText.h"
#include "check/LasCheck3.h"
#include "check/LasCheck3Line.h"
#include "util/NumericText.h"
#include "util/StringUtils.h"

namespace lasload {

using namespace check_text;

namespace {

// The ~Well mnemonics LAS 3.0 defines: a user's own come after them.
const char* const kWellDefined[] = {"STRT", "STOP", "STEP", "NULL", "COMP", "WELL", "FLD", "LOC",
                                    "STAT", "PROV", "CTRY", "CNTY", "API",  "UWI",  "LIC", "SRVC",
                                    "DATE", "X",    "Y",    "LATI", "LONG", "GDAT", "HZCS"};
// CheckWellSection also requires a number of the entries at positions 0 to 3, so the order counts:
// a name put in before NULL would be held to the number rule, and would push NULL out of it.
const char* const kWellRequired[] = {"STRT", "STOP", "STEP", "NULL", "COMP", "WELL",
                                     "FLD",  "LOC",  "SRVC", "CTRY", "DATE"};

bool IsWellDefined(const std::string& mnem) {
  for (const char* m : kWellDefined) {
    if (SameText(mnem, m)) return true;
  }
  return false;
}

}  // namespace

// Runs when ~Well is complete, for it judges the order of the lines as well as their presence. The
// title is kept in m_wellTitle because CheckIndexRange files findings under it at the end of the
// file, when the current section is another one.
void Las3Checker::CheckWellSection() {
  m_well = m_params;
  m_wellTitle = CurrentTitle();
  const long long line = m_sections.back().line;
  const char* const kFirst[] = {"STRT", "STOP", "STEP"};
  // Stops at the first line out of place: with STRT missing, STOP, STEP and NULL all stand one
  // line too early, and one finding tells it. A section of fewer than three lines passes here;
  // what it lacks is found by the required items below.
  for (std::size_t i = 0; i < std::size(kFirst) && i < m_well.size(); ++i) {
    if (SameText(m_well[i].mnem, kFirst[i])) continue;
    Add(m_well[i].line, CheckSeverity::Error, CheckRule::ItemOrder,
        m_well[i].mnem + " is line " + std::to_string(i + 1) +
            " of ~Well: STRT, STOP and STEP come first, in that order",
        {m_wellTitle, {m_well[i].mnem}});
    break;
  }
  // Set by the first line that is not in kWellDefined; the first defined line after it is the
  // finding. With STRT, STOP, STEP, KB, NULL, the line KB sets it, NULL is reported and the loop
  // ends.
  bool user = false;
  for (const Param& p : m_well) {
    const bool defined = IsWellDefined(p.mnem);
    if (defined && user) {
      Add(p.line, CheckSeverity::Error, CheckRule::ItemOrder,
          p.mnem + " after a line of the user's own: the defined lines come first",
          {m_wellTitle, {p.mnem}});
      break;
    }
    user = user || !defined;
  }
  for (const Param& p : m_well) {
    if (IsWellDefined(p.mnem) && !p.associations.empty())
      Add(p.line, CheckSeverity::Error, CheckRule::Association,
          p.mnem + " has an association: the defined ~Well lines have none",
          {m_wellTitle, {p.mnem}});
  }
  for (std::size_t i = 0; i < std::size(kWellRequired); ++i) {
    const Param* item = FindWell(kWellRequired[i]);
    double value = 0;
    std::string why;
    // A missing item has no line of its own, so the finding goes to the line of the section's
    // title; a value that is no number is reported at the item's own line.
    if (!item) {
      Add(line, CheckSeverity::Error, CheckRule::RequiredItem,
          std::string("~Well has no ") + kWellRequired[i] + " line",
          {m_wellTitle, {kWellRequired[i]}});
    } else if (i < 4 && !HeaderNumber(item->value, value, why)) {
      Add(item->line, CheckSeverity::Error, CheckRule::ItemNumber,
          std::string(kWellRequired[i]) + " " + why + ": it is a number",
          {m_wellTitle, {item->mnem}});
    }
  }
  CheckWellSets(line);
}

// The coordinates and the country's own lines.
void Las3Checker::CheckWellSets(long long line) {
  // True only if ~Well has each of the names; a line with an empty value still counts as there.
  const auto all = [&](std::initializer_list<const char*> names) {
    for (const char* name : names) {
      if (!FindWell(name)) return false;
    }
    return true;
  };
  // One complete set is enough, and GDAT belongs to both. LATI with Y and GDAT completes neither,
  // which gives one finding that names the lines of both sets.
  if (!all({"LATI", "LONG", "GDAT"}) && !all({"X", "Y", "GDAT", "HZCS"}))
    Add(line, CheckSeverity::Error, CheckRule::RequiredItem,
        "~Well has neither LATI, LONG and GDAT nor X, Y, GDAT and HZCS",
        {m_wellTitle, {"LATI", "LONG", "GDAT", "X", "Y", "HZCS"}});
  const Param* ctry = FindWell("CTRY");
  // A missing CTRY was already reported as a required item, and without a country there are no
  // further lines to ask for.
  if (!ctry || ctry->value.empty()) return;
  // The size is tested first, so that both letters exist when they are read. The casts matter:
  // std::isalpha is undefined for a negative char, which a byte above 127 can be.
  if (ctry->value.size() != 2 || !std::isalpha(static_cast<unsigned char>(ctry->value[0])) ||
      !std::isalpha(static_cast<unsigned char>(ctry->value[1]))) {
    Add(ctry->line, CheckSeverity::Error, CheckRule::ItemValue,
        "CTRY " + Quote(ctry->value) + ": CTRY is a two-letter internet country code",
        {m_wellTitle, {ctry->mnem}});
    return;
  }
  // Compared in capitals, so that "ca" asks for the Canadian lines too; the finding shows the
  // value as the file has it.
  const std::string country = AsciiUpper(ctry->value);
  if (country != "CA" && country != "US") return;
  static const char* const kCanada[] = {"PROV", "UWI", "LIC"};
  static const char* const kStates[] = {"STAT", "CNTY", "API"};
  // Both arrays must keep the same length: arrays of different sizes would turn into pointers in
  // the conditional, and a range-for cannot walk a pointer.
  for (const char* name : country == "CA" ? kCanada : kStates) {
    if (!FindWell(name))
      Add(line, CheckSeverity::Error, CheckRule::RequiredItem,
          std::string("~Well has no ") + name + " line, which CTRY " + ctry->value + " asks for",
          {m_wellTitle, {name, ctry->mnem}});
  }
}

// Sets what DataValue, DataLine and IndexValue need for one data section: its columns, whether its
// index is followed, and the NULL value. It has to run before the first value of the section is
// read.
void Las3Checker::StartData(const std::string& association) {
  const Section& section = m_sections.back();
  std::string definition = association;
  // An ~ASCII section may leave its definition out: it then stands for CURVE.
  if (definition.empty() && section.title == "ASCII") definition = "CURVE";
  m_dataTitle = "~" + section.title;
  if (definition.empty()) {
    Add(m_lineNo, CheckSeverity::Error, CheckRule::Association,
        m_dataTitle + " names no definition: a data title is ~X_Data | X_Definition");
  } else {
    // Only the definitions read so far are in the map. If this one comes later, m_columns is null
    // and the section's values go unchecked; the use is noted as not found, and CheckAssociations
    // decides at the end whether the definition was late or absent.
    const auto found = m_definitions.find(definition);
    m_columns = found == m_definitions.end() ? nullptr : &found->second;
    m_dataUses.push_back(DataUse{m_lineNo, section.title, definition, m_columns != nullptr});
    // Noted even when the definition is not known yet, so that one that comes too late is reported
    // for its order only and not also as unused.
    m_definitionsUsed.insert(definition);
  }
  // Only the first data section of LOG has its index followed. m_logData has to be worked out
  // before the next line sets m_logDataSeen, or it would be false for that section too.
  m_logData = section.root == "LOG" && !m_logDataSeen;
  m_logDataSeen = m_logDataSeen || section.root == "LOG";
  // A String or DateTime index is not judged as a number: DataLine then skips both the empty index
  // rule and IndexValue.
  m_numericIndex = m_columns && !m_columns->empty() &&
                   m_columns->front().format.type != Las3Format::Type::String &&
                   m_columns->front().format.type != Las3Format::Type::DateTime;
  std::string why;
  const Param* null = FindWell("NULL");
  // Without a NULL that reads as a number m_hasNull is false, and then no value is compared with
  // m_null.
  m_hasNull = null && HeaderNumber(null->value, m_null, why);
  double step = 0;
  if (const Param* item = FindWell("STEP");
      m_logData && item && HeaderNumber(item->value, step, why))
    m_index.SetStep(step);
}

// The items of a line delimited by DLM; an item in double quotes may hold the delimiter.
std::vector<std::string> Las3Checker::SplitData(const std::string& text, long long line) {
  // The whole text is at hand, so the split is told that this is the last piece: it hands on the
  // final item too and can say whether a quote was left open.
  std::vector<std::string> items;
  bool open = false;
  SplitLas3Values(
      text, 0, m_dlm, true, [&](std::string&& item) { items.push_back(std::move(item)); }, open);
  if (open)
    Add(line, CheckSeverity::Error, CheckRule::Quotes,
        "a quote that is not closed: a quoted item ends at its own quote");
  return items;
}

// Ends a line of a data section. DataValue has by now counted the line's values, kept the first
// and held its findings; this method takes them over, clears them for the next line and adds the
// rules that need the whole line.
void Las3Checker::DataLine(const Las3LineReader::Line& line) {
  if (!line.values) {
    // A blank or comment line: a gap if a data line follows.
    if (m_dataStarted && m_gapLine == 0) {
      m_gapLine = m_lineNo;
      m_gapBlank = line.text.find_first_not_of(" \t") == std::string::npos;
    }
    return;
  }
  if (m_gapLine != 0) {
    Add(m_gapLine, CheckSeverity::Error, m_gapBlank ? CheckRule::BlankLine : CheckRule::DataComment,
        std::string(m_gapBlank ? "a blank line" : "a comment line") + " between data lines of " +
            m_dataTitle + ": they come before the first data line or after the last",
        {CurrentTitle()});
    m_gapLine = 0;
  }
  m_dataStarted = true;
  if (line.quoteOpen)
    Add(m_lineNo, CheckSeverity::Error, CheckRule::Quotes,
        "a quote that is not closed: a quoted item ends at its own quote");
  // Taken out and reset before the return below, so that a section without columns does not carry
  // its counts into the next line. The clear calls are needed, since a moved-from vector or string
  // has no certain content.
  const std::size_t values = m_values;
  std::vector<Held> held = std::move(m_valueFindings);
  const std::string first = std::move(m_firstValue);
  m_values = 0;
  m_valueFindings.clear();
  m_firstValue.clear();
  m_formatSaid = m_decimalsSaid = false;
  if (!m_columns) return;
  // Values beyond the last column are counted but not checked: 5 values for 3 columns give this
  // one finding.
  if (values != m_columns->size())
    Add(m_lineNo, CheckSeverity::Error, CheckRule::ValueCount,
        std::to_string(values) + " value" + (values == 1 ? "" : "s") + " for " +
            std::to_string(m_columns->size()) + " columns: each line has one value per definition");
  if (values > 0 && !m_columns->empty() && m_numericIndex) {
    if (first.empty())
      Add(m_lineNo, CheckSeverity::Error, CheckRule::IndexNull,
          "the index is empty: every line has one");
    else
      IndexValue(first);
  }
  // Held until now because the values are read before their number is known; so the count and the
  // index are reported ahead of the single values.
  for (Held& h : held)
    Add(m_lineNo, h.severity, h.rule, std::move(h.message), std::move(h.subject));
}

// A value of the data line being read against its column's format (the first finding of a line
// of each kind); the index is judged when the line ends.
void Las3Checker::DataValue(std::string&& value) {
  // Counted before the column is looked up, so that DataLine sees the surplus values as well.
  const std::size_t i = m_values++;
  if (!m_columns || i >= m_columns->size()) return;
  if (i == 0) m_firstValue = value;
  const Param& column = (*m_columns)[i];
  double number = 0;
  // An empty or NULL value fits a column of any format. NULL is compared as a number, not as text:
  // with a NULL of -999.25, the value -999.2500 is one too.
  if (value.empty() ||
      (m_hasNull && ParseDoubleWithExponent(number, value.c_str()) && number == m_null))
    return;
  std::string why;
  // The flag is asked first, so a line gives at most one format finding however many of its values
  // are wrong; DataLine resets it.
  if (!m_formatSaid && !Las3ValueMatches(value, column.format, why)) {
    m_formatSaid = true;
    m_valueFindings.push_back({CheckSeverity::Error,
                               CheckRule::ValueFormat,
                               column.mnem + " " + why,
                               {"", {column.mnem}}});
    return;
  }
  if (m_decimalsSaid || column.format.type != Las3Format::Type::Float) return;
  // The places are the characters after the first dot: "12.50" has 5 - 2 - 1 = 2, and "12" has 0.
  // A format with a negative count sets no number of places, so that 12.5 fits it and 12 does not.
  const std::size_t dot = value.find('.');
  const std::size_t decimals = dot == std::string::npos ? 0 : value.size() - dot - 1;
  const bool fits = column.format.decimals < 0
                        ? decimals > 0
                        : decimals == static_cast<std::size_t>(column.format.decimals);
  if (fits) return;
  m_decimalsSaid = true;
  m_valueFindings.push_back(
      {CheckSeverity::Warning,
       CheckRule::Decimals,
       column.mnem + " " + Quote(value) + ": a floating point value has " +
           (column.format.decimals < 0 ? std::string("a decimal place")
                                       : std::to_string(column.format.decimals) + " decimals"),
       {"", {column.mnem}}});
}

// Takes the index of each line that has a numeric one. The NULL rule holds in every data section,
// the order and the range only in the one with m_logData set.
void Las3Checker::IndexValue(const std::string& text) {
  double value = 0;
  if (!ParseDoubleWithExponent(value, text.c_str())) return;  // the format rule says why
  if (m_hasNull && value == m_null) {
    Add(m_lineNo, CheckSeverity::Error, CheckRule::IndexNull,
        "the index is the NULL value " + Show(value) + ": every line has an index");
    return;
  }
  if (!m_logData) return;
  // The first value has nothing to be compared with. For 100, 100.5, 100.2 the second sets the
  // direction to 1, and the third, going -1, is the finding; m_directionBroken then keeps later
  // lines silent. An equal value is a finding in itself and leaves a direction of 0 open for the
  // next line to set.
  if (m_index.Any()) {
    const double from = m_index.Last();
    const int direction = value > from ? 1 : value < from ? -1 : 0;
    if (!m_directionBroken && (direction == 0 || (m_direction != 0 && direction != m_direction))) {
      m_directionBroken = true;
      Add(m_lineNo, CheckSeverity::Error, CheckRule::IndexOrder,
          "the index goes from " + Show(from) + " to " + Show(value) +
              ": it increases or decreases throughout");
    }
    if (m_direction == 0) m_direction = direction;
  }
  // Has to follow the comparison, which needs Last() to be the value of the line before.
  m_index.Take(value, m_lineNo, CurrentTitle(), m_findings);
}

// A last line without its LF is still held by the reader, so it is ended first, then its section.
// The rules over the whole file come after both, since they need each section, definition and
// association in place.
CheckReport Las3Checker::Finish() {
  if (m_reader.Started()) EndLine();
  EndSection();
  CheckSectionOrder();
  CheckAssociations();
  if (m_index.Any()) CheckIndexRange();
  return m_findings.Report("3.0");
}

// ~Version first, ~Well second; a set's parameters before its definition; log data last.
void Las3Checker::CheckSectionOrder() {
  // Whether the file has a section of the kind anywhere: this tells a missing section from a
  // misplaced one.
  const auto has = [&](Kind kind) {
    return std::any_of(m_sections.begin(), m_sections.end(),
                       [&](const Section& s) { return s.kind == kind; });
  };
  const char* const kNames[] = {"~Version", "~Well"};
  for (std::size_t i = 0; i < 2; ++i) {
    const Kind kind = i == 0 ? Kind::Version : Kind::Well;
    if (!has(kind)) {
      Add(0, CheckSeverity::Error, CheckRule::RequiredSection,
          std::string("no ") + kNames[i] + " section: a file has ~Version, ~Well and a data set",
          {i == 0 ? "VERSION" : "WELL"});
    } else if (m_sections.size() <= i || m_sections[i].kind != kind) {
      // A section of the kind exists, so the list is not empty and size() - 1 cannot wrap; the min
      // keeps the index inside a list of one section.
      const Section& wrong = m_sections[std::min(i, m_sections.size() - 1)];
      Add(wrong.line, CheckSeverity::Error, CheckRule::SectionOrder,
          "~" + wrong.title + " is section " + std::to_string(i + 1) + ": " + kNames[i] +
              " is section " + std::to_string(i + 1),
          {wrong.title});
    }
  }
  if (!has(Kind::Parameter) && !has(Kind::Data))
    Add(0, CheckSeverity::Error, CheckRule::RequiredSection,
        "no data set: a file has ~Version, ~Well and a data set");
  bool logParameters = false;
  long long firstLog = 0;
  for (const Section& s : m_sections) {
    logParameters = logParameters || (s.kind == Kind::Parameter && s.root == "LOG");
    if (s.kind == Kind::Data && s.root == "LOG" && firstLog == 0) firstLog = s.line;
    if (firstLog != 0 && !(s.kind == Kind::Data && s.root == "LOG")) {
      Add(s.line, CheckSeverity::Error, CheckRule::SectionOrder,
          "~" + s.title + " after the log data at line " + std::to_string(firstLog) +
              ": log data sections are the last",
          {s.title});
    }
    if (s.kind != Kind::Parameter) continue;
    // A set is told by its root and index together. The first earlier definition of the same set
    // is enough, so a parameter section gets at most one such finding.
    for (const Section& d : m_sections) {
      if (d.line >= s.line || d.kind != Kind::Definition || d.root != s.root || d.index != s.index)
        continue;
      Add(s.line, CheckSeverity::Error, CheckRule::SectionOrder,
          "~" + s.title + " after ~" + d.title + ": a set's parameters come before its definition",
          {s.title});
      break;
    }
  }
  if (m_logDataSeen && !logParameters)
    Add(0, CheckSeverity::Error, CheckRule::RequiredSection,
        "log data but no ~Parameter or ~Log_Parameter section: log data has its parameters");
}

void Las3Checker::CheckAssociations() {
  for (const DataUse& use : m_dataUses) {
    if (use.found) continue;
    // The map is complete now: a definition that is in it but was not found when the data began
    // came after its data section.
    if (m_definitions.count(use.definition))
      Add(use.line, CheckSeverity::Error, CheckRule::SectionOrder,
          "the data section comes before its definition ~" + use.definition +
              ": a definition comes first",
          {use.title});
    else
      Add(use.line, CheckSeverity::Error, CheckRule::Association,
          "the data section names ~" + use.definition + ", which the file does not have",
          {use.title});
  }
  for (const Section& s : m_sections) {
    if (s.kind == Kind::Definition && !m_definitionsUsed.count(s.title))
      Add(s.line, CheckSeverity::Error, CheckRule::Association,
          "~" + s.title + " is the definition of no data section: each has its data section",
          {s.title});
  }
  // Both directions are looked up here, so a mutual pair is seen whichever line came first. Of A
  // naming B and B naming A only the first is reported, since A < B; without that test each pair
  // would be told twice.
  std::set<std::pair<std::string, std::string>> pairs;
  for (const AssociationUse& a : m_associations) pairs.emplace(a.from, a.to);
  for (const AssociationUse& a : m_associations) {
    if (!m_mnemonics.count(a.to))
      Add(a.line, CheckSeverity::Error, CheckRule::Association,
          a.from + " names " + a.to + ", which no parameter or definition line defines",
          {a.section, {a.from, a.to}});
    else if (a.from < a.to && pairs.count({a.to, a.from}))
      Add(a.line, CheckSeverity::Error, CheckRule::Association,
          a.from + " and " + a.to + " name each other: associations are never circular",
          {a.section, {a.from, a.to}});
  }
}

// STRT and STOP against the log data's first and last index values, STEP 0 against a regular
// index, and their units against the index column's.
void Las3Checker::CheckIndexRange() {
  std::string why;
  double value = 0;
  // A missing or unreadable item is passed over, as CheckWellSection has reported it. The first
  // letter of `which` tells the two calls apart: only "last" begins with an l, so the exception
  // for NULL holds for STOP and not for STRT.
  const auto range = [&](const char* mnem, double data, long long dataLine, const char* which) {
    const Param* item = FindWell(mnem);
    if (!item || !HeaderNumber(item->value, value, why)) return;
    // A STOP of NULL is a file still being written.
    if (which[0] == 'l' && m_hasNull && value == m_null) return;
    if (!Near(value, data, data))
      Add(item->line, CheckSeverity::Error, CheckRule::Range,
          std::string(mnem) + " " + item->value + " is not the " + which +
              " index value of the log data, " + Show(data) + " at line " +
              std::to_string(dataLine),
          {m_wellTitle, {item->mnem}});
  };
  // First and last in the order of the lines, not the least and the greatest: an index that falls
  // from 2000 to 1000 wants STRT 2000 and STOP 1000.
  range("STRT", m_index.First(), m_index.FirstLine(), "first");
  range("STOP", m_index.Last(), m_index.LastLine(), "last");
  const Param* step = FindWell("STEP");
  m_index.CheckZeroStep(step ? step->line : 0, m_wellTitle, m_findings);
}

}  // namespace lasload

#include "las3/Las3Reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "las3/Las3Data.h"
#include "las3/Las3Lines.h"
#include "platform/CException.h"
#include "platform/CFile.h"
#include "platform/NumConv.h"
#include "reader/MemoryBudget.h"
#include "util/StringUtils.h"

namespace las3 {

namespace {

using detail::EndsWithNoCase;
using detail::EqualsNoCase;

// The values a file may give beyond one a byte, as the LAS reader allows a data section: room
// for the rows short of values that a file may hold (each one's missing values null).
constexpr std::uint64_t kSpareValues = std::uint64_t{1} << 23;

enum class Kind { Version, Well, Parameter, Definition, Data, Other };

struct Section {
  Kind kind = Kind::Other;
  bool legacy = false;  // a 2.0-style ~Parameter, ~Curve or ~Ascii block
  std::string titleLine;
  int line = 0;
  detail::Title title;
  std::string_view body;  // the lines after the title, up to the next title
  std::string name;       // a data set's or a parameter section's name, a definition's title
  std::vector<Item> items;
  int bodyLines = 0;  // lines of the body, a part line at its end counted
  bool used = false;
  // Where the body is in the file and its size; a header-only read of a file leaves a data
  // section's body there (not held, body empty).
  std::uint64_t bodyOffset = 0;
  std::uint64_t bodyBytes = 0;
  bool bodyHeld = true;
};

bool IsAnyOf(std::string_view word, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (EqualsNoCase(word, name)) return true;
  return false;
}

// Drops a suffix ("_Data") from a name's base, keeping its [n] index.
std::string WithoutSuffix(std::string_view word, std::string_view suffix) {
  std::string_view base;
  std::string_view index;
  detail::SplitIndex(word, base, index);
  if (EndsWithNoCase(base, suffix)) base.remove_suffix(suffix.size());
  return std::string(base) + std::string(index);
}

// What a section title makes of its section. A title with '|' and a definition after it, or one
// ending in _Data (any case, an [n] index after it), is a data section named without the _Data;
// _Definition and _Parameter titles are the sections of those names. The 2.0 titles (~V, ~W,
// ~C/~Curve, ~P/~Parameter, ~A/~Ascii) keep their meaning: each ~Ascii is a log data set of its
// own, read with the ~Curve before it and given the ~Parameter before it; the first is named as
// its title writes it ("ASCII", "A"), the n-th from the second on with [n] after it ("A[2]"), so
// that several runs in one file keep their names apart. Anything else is kept as text.
void Classify(Section& s) {
  const std::string& word = s.title.word;
  std::string_view base;
  std::string_view index;
  detail::SplitIndex(word, base, index);
  const bool legacyData = IsAnyOf(word, {"A", "ASCII"});
  const bool noUnderscore = word.find('_') == std::string::npos;
  const char first = word.empty() ? '\0' : AsciiUpper(word[0]);
  if ((s.title.hasBar && !s.title.association.empty()) || EndsWithNoCase(base, "_Data") ||
      legacyData) {
    s.kind = Kind::Data;
    s.legacy = legacyData;
    s.name = WithoutSuffix(word, "_Data");
  } else if (EndsWithNoCase(base, "_Definition")) {
    s.kind = Kind::Definition;
    s.name = word;
  } else if (EndsWithNoCase(base, "_Parameter")) {
    s.kind = Kind::Parameter;
    s.name = WithoutSuffix(word, "_Parameter");
  } else if (noUnderscore && first == 'V') {
    s.kind = Kind::Version;
  } else if (noUnderscore && first == 'W') {
    s.kind = Kind::Well;
  } else if (IsAnyOf(word, {"C", "CURVE", "CURVES"})) {
    s.kind = Kind::Definition;
    s.legacy = true;
    s.name = word;
  } else if (IsAnyOf(word, {"P", "PARAMETER", "PARAMETERS"})) {
    s.kind = Kind::Parameter;
    s.legacy = true;
  }
}

// The start of the next title line at or after from (a '~' after nothing but blanks on its
// line); npos when none. A '~' is rare in data, so the rows are not walked line by line.
std::size_t NextTitle(std::string_view text, std::size_t from) {
  for (std::size_t at = from; (at = text.find('~', at)) != std::string_view::npos; ++at) {
    std::size_t start = at;
    while (start > 0 && (text[start - 1] == ' ' || text[start - 1] == '\t')) --start;
    if (start == 0 || text[start - 1] == '\n') return start < from ? from : start;
  }
  return std::string_view::npos;
}

// The line feeds in text: a data section's bytes are counted once here, in blocks whose count
// fits a byte, a loop the compiler turns into vector compares.
int CountLines(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  std::int64_t count = 0;
  constexpr std::ptrdiff_t kBlock = 255;
  for (; end - p >= kBlock; p += kBlock) {
    unsigned char block = 0;
    for (std::ptrdiff_t i = 0; i < kBlock; ++i)
      block = static_cast<unsigned char>(block + (p[i] == '\n'));
    count += block;
  }
  for (; p < end; ++p) count += *p == '\n';
  return static_cast<int>(count);
}

// A section of its title line (its line end, if any, with it).
Section TitleSection(std::string_view title, int line) {
  while (!title.empty() && (title.back() == '\n' || title.back() == '\r')) title.remove_suffix(1);
  Section s;
  s.titleLine = std::string(title);
  s.line = line;
  s.title = detail::ParseTitle(title);
  Classify(s);
  return s;
}

std::vector<Section> SplitSections(std::string_view text) {
  std::vector<Section> sections;
  std::size_t at = NextTitle(text, 0);
  int line = at == std::string_view::npos ? 0 : 1 + CountLines(text.substr(0, at));
  while (at != std::string_view::npos) {
    const std::size_t eol = text.find('\n', at);
    const std::size_t bodyStart = eol == std::string_view::npos ? text.size() : eol + 1;
    Section s = TitleSection(text.substr(at, bodyStart - at), line);
    at = NextTitle(text, bodyStart);
    const std::size_t bodyEnd = at == std::string_view::npos ? text.size() : at;
    s.body = text.substr(bodyStart, bodyEnd - bodyStart);
    s.bodyOffset = bodyStart;
    s.bodyBytes = s.body.size();
    const int bodyLines = CountLines(s.body);
    s.bodyLines = bodyLines + 1;
    line += 1 + bodyLines;
    sections.push_back(std::move(s));
  }
  return sections;
}

std::vector<Item> ParseItems(const Section& s, char delimiter) {
  std::vector<Item> items;
  detail::LineCursor lines(s.body, 0, s.line);
  for (std::string_view line; lines.Next(line);)
    if (!detail::IsBlankOrComment(line))
      items.push_back(detail::ParseItem(line, delimiter, lines.Line()));
  return items;
}

void Tell(Document& doc, Message::Severity severity, int line, std::string text) {
  doc.messages.push_back({severity, line, std::move(text)});
}

const Item* FindItem(const std::vector<Item>& items, std::string_view mnemonic) {
  for (const Item& item : items)
    if (EqualsNoCase(item.mnemonic, mnemonic)) return &item;
  return nullptr;
}

// ~Version: VERS, WRAP and the delimiter, which every later value is split at.
void ReadVersion(Document& doc, Section& s) {
  doc.version = ParseItems(s, ' ');
  if (const Item* vers = FindItem(doc.version, "VERS")) doc.vers = vers->value;
  if (const Item* wrap = FindItem(doc.version, "WRAP"); wrap && EqualsNoCase(wrap->value, "YES"))
    Tell(doc, Message::Severity::Notice, wrap->line,
         "WRAP YES is not allowed in LAS 3.0: each line is read as one row");
  if (const Item* dlm = FindItem(doc.version, "DLM")) {
    if (EqualsNoCase(dlm->value, "COMMA")) {
      doc.delimiter = ',';
    } else if (EqualsNoCase(dlm->value, "TAB")) {
      doc.delimiter = '\t';
    } else if (!dlm->value.empty() && !EqualsNoCase(dlm->value, "SPACE")) {
      Tell(doc, Message::Severity::Notice, dlm->line,
           "DLM " + dlm->value + " is not SPACE, TAB or COMMA: SPACE is used");
    }
  }
  for (Item& item : doc.version) detail::SplitValues(item.value, doc.delimiter, item.values);
}

void ReadWell(Document& doc, Section& s) {
  std::vector<Item> items = ParseItems(s, doc.delimiter);
  if (const Item* null = FindItem(items, "NULL"); null && !null->value.empty()) {
    const std::string& v = null->value;
    const char* b = v.data() + (v[0] == '+' ? 1 : 0);
    double value = 0.0;
    const auto result = numconv::from_chars(b, v.data() + v.size(), value);
    if (result.ec == std::errc() && result.ptr == v.data() + v.size()) {
      doc.null = value;
    } else {
      Tell(doc, Message::Severity::Notice, null->line,
           "NULL " + v + " is not a number: -999.25 is used");
    }
  }
  doc.well.insert(doc.well.end(), items.begin(), items.end());
}

// Where each data section's definition and parameters are, found once for the file: a file of
// many sections must not be searched once per section. Also what the file may still claim.
struct SectionIndex {
  std::unordered_map<std::string, std::size_t> definitions;      // upper-case name: the first
  std::unordered_map<std::string, std::size_t> parameters;       // of LAS 3.0 names, the same
  std::vector<std::size_t> olderDefinitions;                     // 2.0-style ~Curve, in order
  std::unordered_map<std::size_t, std::size_t> olderParameters;  // 2.0-style ~Ascii: its ~P
  std::unordered_set<std::string> names;                         // the data sets so far
  // The bytes of parameter and definition sections that may still be copied into data sets: one
  // section shared by every data set of a file of many must not make the document grow as their
  // product.
  std::uint64_t parameterBudget = 0;
  std::uint64_t definitionBudget = 0;
  // The values the data sets' rows may still take: one a byte of the file, and the spare.
  std::uint64_t valuesLeft = 0;

  SectionIndex(const std::vector<Section>& sections, std::uint64_t fileBytes);
  const Section* Definition(const std::vector<Section>& sections, const std::string& name) const {
    const auto found = definitions.find(AsciiUpper(name));
    return found == definitions.end() ? nullptr : &sections[found->second];
  }
};

SectionIndex::SectionIndex(const std::vector<Section>& sections, std::uint64_t fileBytes) {
  parameterBudget = std::uint64_t{1} << 20;
  for (const Section& s : sections) parameterBudget += 8 * (s.titleLine.size() + s.bodyBytes);
  definitionBudget = parameterBudget;
  valuesLeft = fileBytes + kSpareValues;
  // A 2.0-style ~Parameter goes with the first ~Ascii after it; those after the last ~Ascii
  // with that one, when it has none.
  std::size_t pending = sections.size();
  std::size_t lastOlderData = sections.size();
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const Section& s = sections[i];
    if (s.kind == Kind::Definition) {
      definitions.emplace(AsciiUpper(s.name), i);
      if (s.legacy) olderDefinitions.push_back(i);
    } else if (s.kind == Kind::Parameter && !s.legacy) {
      parameters.emplace(AsciiUpper(s.name), i);
    } else if (s.kind == Kind::Parameter && pending == sections.size()) {
      pending = i;
    } else if (s.kind == Kind::Data && s.legacy) {
      if (pending != sections.size()) olderParameters.emplace(i, pending);
      pending = sections.size();
      lastOlderData = i;
    }
  }
  if (pending != sections.size() && lastOlderData != sections.size())
    olderParameters.emplace(lastOlderData, pending);
}

// The definition a data section reads its rows with; null when there is none.
const Section* FindDefinition(Document& doc, const std::vector<Section>& sections,
                              const SectionIndex& index, std::size_t at) {
  const Section& data = sections[at];
  if (data.title.hasBar && !data.title.association.empty()) {
    if (const Section* def = index.Definition(sections, data.title.association)) return def;
    Tell(doc, Message::Severity::Notice, data.line,
         "data section " + data.name + " names definition " + data.title.association +
             ", which does not exist: its columns are named by position");
    return nullptr;
  }
  if (data.legacy) {
    // A 2.0-style ~Ascii reads with the ~Curve before it (or, failing that, after it).
    const std::vector<std::size_t>& older = index.olderDefinitions;
    const auto after = std::upper_bound(older.begin(), older.end(), at);
    if (after != older.begin()) return &sections[*(after - 1)];
    if (after != older.end()) return &sections[*after];
  } else {
    std::string_view base;
    std::string_view suffix;
    detail::SplitIndex(data.name, base, suffix);
    const Section* def =
        index.Definition(sections, std::string(base) + "_Definition" + std::string(suffix));
    if (!def && !suffix.empty())
      def = index.Definition(sections, std::string(base) + "_Definition");
    if (def) {
      Tell(doc, Message::Severity::Notice, data.line,
           "data section " + data.name + " names no definition: read with " + def->name);
      return def;
    }
  }
  Tell(doc, Message::Severity::Notice, data.line,
       "data section " + data.name + " has no definition: its columns are named by position");
  return nullptr;
}

// The parameter section of a data set: the one of its name, else the one of its name without
// the index; for a 2.0-style block its ~Parameter (SectionIndex).
Section* FindParameters(std::vector<Section>& sections, const SectionIndex& index, std::size_t at) {
  const Section& data = sections[at];
  if (data.legacy) {
    const auto found = index.olderParameters.find(at);
    return found == index.olderParameters.end() ? nullptr : &sections[found->second];
  }
  std::string_view base;
  std::string_view suffix;
  detail::SplitIndex(data.name, base, suffix);
  for (const std::string_view name : {std::string_view(data.name), base}) {
    const auto found = index.parameters.find(AsciiUpper(std::string(name)));
    if (found != index.parameters.end()) return &sections[found->second];
  }
  return nullptr;
}

std::string AtLine(const Section& data) { return " at line " + std::to_string(data.line); }

// What is read: the file's name (empty for a text), its size, and the file itself when a
// header-only read has left the data sections' bodies in it.
struct Source {
  std::string fileName;
  std::uint64_t bytes = 0;
  const CFile* file = nullptr;
};

// WidestRow of a body left in the file, read a block of whole lines at a time (a row longer than
// a block whole, a comment or blank line passed over as it comes); the block small, as a
// header-only read takes little memory.
std::size_t WidestRowInFile(const Section& data, const Source& source, char delimiter) {
  constexpr std::size_t kRowBlock = std::size_t{64} << 10;
  std::size_t widest = 0;
  std::string lines;
  bool passing = false;  // over the rest of a line that is no row
  std::uint64_t at = data.bodyOffset;
  const std::uint64_t end = data.bodyOffset + data.bodyBytes;
  const CString path(source.fileName.c_str());
  while (at < end) {
    const std::size_t carried = lines.size();
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kRowBlock, end - at));
    WithMemoryFor(carried + want, "a line of the data", path,
                  [&] { lines.resize(carried + want); });
    const std::size_t got = source.file->ReadAt(at, lines.data() + carried, want);
    lines.resize(carried + got);
    at = got == 0 ? end : at + got;
    if (passing) {
      const std::size_t lineEnd = lines.find('\n');
      passing = lineEnd == std::string::npos;
      lines.erase(0, passing ? lines.size() : lineEnd + 1);
    }
    const std::size_t lastEnd = lines.rfind('\n');
    // The lines read whole; a part line waits for the rest of it, but at the body's end.
    std::size_t whole = lastEnd == std::string::npos ? 0 : lastEnd + 1;
    if (at >= end) whole = lines.size();
    widest =
        std::max(widest, detail::WidestRow(std::string_view(lines).substr(0, whole), delimiter));
    lines.erase(0, whole);
    const std::size_t first = lines.find_first_not_of(" \t\r\v\f");
    if (!lines.empty() && first != std::string::npos && lines[first] == '#') {
      passing = true;
      lines.clear();
    }
  }
  return widest;
}

// The file error of a data set that claims more than the file could hold.
[[noreturn]] void Overclaim(const Section& data, const std::string& text, const Source& source) {
  throw CClaimBeyondFile(data.line, text + ". Nothing was read.", source.fileName);
}

// The columns of a data set, from its definition or by position; what they copy of the file is
// bounded by the file (SectionIndex), what they take in memory by the machine.
void MakeColumns(Document& doc, const std::vector<Section>& sections, SectionIndex& index,
                 std::size_t at, DataSet& set, const Source& source) {
  const Section& data = sections[at];
  const std::string what = "the columns of data set " + set.name + AtLine(data);
  const CString file(source.fileName.c_str());
  if (const Section* def = FindDefinition(doc, sections, index, at)) {
    set.definitionName = def->name;
    set.definitionLine = def->line;
    if (def->body.size() > index.definitionBudget)
      Overclaim(data,
                "data set " + set.name + " would copy the " + std::to_string(def->items.size()) +
                    " columns of " + def->name + " into more data sets than this file could hold",
                source);
    index.definitionBudget -= def->body.size();
    set.columns = WithMemoryFor(def->items.size() * (sizeof(Column) + sizeof(Item)), what.c_str(),
                                file, [&] { return detail::BuildColumns(def->items); });
    if (def->line > data.line)
      Tell(doc, Message::Severity::Notice, data.line,
           "data section " + set.name + " comes before its definition " + def->name);
  } else {
    set.definitionName = data.title.association;
    const std::size_t widest = data.bodyHeld ? detail::WidestRow(data.body, doc.delimiter)
                                             : WidestRowInFile(data, source, doc.delimiter);
    set.columns = WithMemoryFor(widest * sizeof(Column), what.c_str(), file,
                                [&] { return detail::PositionalColumns(widest); });
  }
}

// The rows of a data set, once the file is known to hold them (a row a line at most, or the rows
// counted when that bound is too many) and the machine to have the memory they take.
void MakeRows(Document& doc, const Section& data, SectionIndex& index, DataSet& set,
              const Source& source) {
  const auto columns = static_cast<std::uint64_t>(set.NumFileColumns());
  int rows = data.bodyLines;
  if (static_cast<std::uint64_t>(rows) * columns > index.valuesLeft)
    rows = detail::CountRows(data.body);
  if (static_cast<std::uint64_t>(rows) * columns > index.valuesLeft)
    Overclaim(data,
              "the " + std::to_string(rows) + " rows of data set " + set.name +
                  " would give more values than this file could hold for " +
                  std::to_string(columns) + " columns",
              source);
  const std::string what = "the rows of data set " + set.name + AtLine(data);
  const std::uint64_t bytes = static_cast<std::uint64_t>(rows) * detail::BytesPerRow(set.columns);
  const CString file(source.fileName.c_str());
  WithMemoryFor(bytes, what.c_str(), file, [&] {
    // The texts' words grow as they are read: asked of the budget as they do.
    const auto wordsHeld = [&](std::uint64_t words) {
      EnsureMemoryFor(bytes + words, what.c_str(), file);
    };
    detail::ReadRows(data.body, data.line + 1, rows, set,
                     {doc.delimiter, doc.null, &doc.messages, wordsHeld});
  });
  // Held while the load lasts: a later data set's check must not find it available.
  HoldMemory(bytes + detail::WordBytes(set.columns));
  index.valuesLeft -= static_cast<std::uint64_t>(set.rows) * columns;
}

void ReadDataSet(Document& doc, std::vector<Section>& sections, SectionIndex& index, std::size_t at,
                 int legacyCount, const ReadOptions& options, const Source& source) {
  Section& data = sections[at];
  DataSet set;
  set.name = data.legacy && legacyCount > 1 ? data.name + "[" + std::to_string(legacyCount) + "]"
                                            : data.name;
  set.title = data.titleLine;
  set.line = data.line;
  MakeColumns(doc, sections, index, at, set, source);
  Section* parameters = FindParameters(sections, index, at);
  if (parameters && parameters->body.size() > index.parameterBudget) {
    Tell(doc, Message::Severity::Notice, data.line,
         "parameter section " + parameters->title.word + " is not copied into data set " +
             set.name + ": it has been copied into too many");
    parameters = nullptr;
  }
  if (parameters) {
    index.parameterBudget -= parameters->body.size();
    parameters->used = true;
    set.parameterLine = parameters->line;
    set.parameters = parameters->items;
  }
  if (!options.headerOnly) MakeRows(doc, data, index, set, source);
  if (!index.names.insert(AsciiUpper(set.name)).second)
    Tell(doc, Message::Severity::Notice, data.line, "a second data set named " + set.name);
  doc.datasets.push_back(std::move(set));
}

void KeepAsText(Document& doc, const Section& s) {
  doc.otherSections.push_back({s.titleLine, s.line, std::string(s.body)});
}

Document ReadSections(std::vector<Section>& sections, const ReadOptions& options,
                      const Source& source) {
  Document doc;
  for (Section& s : sections)
    if (s.kind == Kind::Version && doc.version.empty()) ReadVersion(doc, s);
  for (Section& s : sections) {
    if (s.kind == Kind::Well) ReadWell(doc, s);
    if (s.kind == Kind::Parameter || s.kind == Kind::Definition)
      s.items = ParseItems(s, doc.delimiter);
  }
  SectionIndex index(sections, source.bytes);
  int legacyCount = 0;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const Section& s = sections[i];
    if (s.kind == Kind::Data)
      ReadDataSet(doc, sections, index, i, s.legacy ? ++legacyCount : 0, options, source);
    if (s.kind == Kind::Other) KeepAsText(doc, s);
  }
  for (const Section& s : sections) {
    if (s.kind != Kind::Parameter || s.used) continue;
    Tell(doc, Message::Severity::Notice, s.line,
         "parameter section " + s.title.word + " belongs to no data set: kept as text");
    KeepAsText(doc, s);
  }
  return doc;
}

Document Read(std::string_view text, const ReadOptions& options, const std::string& fileName) {
  std::vector<Section> sections = SplitSections(text);
  return ReadSections(sections, options, Source{fileName, text.size(), nullptr});
}

// The sections of a file as SplitSections finds them in its whole text, read a block at a time
// for a header-only read: the titles and the bodies of all but the data sections are held, the
// data sections' rows walked for their lines and left in the file, so that the memory taken is
// the header's, however many rows there are.
class HeaderScan {
 public:
  // The file's next bytes.
  void Feed(const char* bytes, std::size_t n);
  // The sections, their bodies in held (which must outlive them).
  std::vector<Section> Finish(std::string& held);
  std::uint64_t Bytes() const { return m_offset; }
  std::size_t HeldBytes() const { return m_held.capacity(); }

 private:
  // What the current line is: its blanks so far (a title if a '~' follows them), a title, a line
  // of a section whose body is held, or one that is not (a data section's, or before any title).
  enum class Line { Start, Blanks, Title, Held, Skipped };
  void EndLine(std::uint64_t next);
  void StartSection(std::uint64_t bodyOffset);
  void EndSection(std::uint64_t end);

  Line m_state = Line::Start;
  std::string m_title;  // the current line's blanks, then its title
  std::uint64_t m_offset = 0;
  std::uint64_t m_lineStart = 0;
  int m_line = 1;
  bool m_hold = false;  // the current section's body is held
  int m_bodyLineEnds = 0;
  std::vector<Section> m_sections;
  std::vector<std::size_t> m_bodyStarts;  // of each section's body in m_held
  std::string m_held;
};

void HeaderScan::Feed(const char* bytes, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    if (m_state == Line::Start) {
      m_lineStart = m_offset + i;
      m_title.clear();
      m_state = Line::Blanks;
    }
    if (m_state == Line::Blanks) {
      const std::size_t from = i;
      while (i < n && (bytes[i] == ' ' || bytes[i] == '\t')) ++i;
      m_title.append(bytes + from, i - from);
      if (i == n) break;
      if (bytes[i] == '~') {
        m_state = Line::Title;
      } else {
        m_state = m_hold ? Line::Held : Line::Skipped;
        if (m_hold) m_held += m_title;
      }
    }
    const void* lineEnd = std::memchr(bytes + i, '\n', n - i);
    const std::size_t end =
        lineEnd ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - bytes) + 1 : n;
    if (m_state == Line::Title) m_title.append(bytes + i, end - i);
    if (m_state == Line::Held) m_held.append(bytes + i, end - i);
    i = end;
    if (lineEnd) EndLine(m_offset + end);
  }
  m_offset += n;
}

void HeaderScan::EndLine(std::uint64_t next) {
  if (m_state == Line::Title) {
    StartSection(next);
  } else {
    ++m_bodyLineEnds;
  }
  ++m_line;
  m_state = Line::Start;
}

void HeaderScan::StartSection(std::uint64_t bodyOffset) {
  EndSection(m_lineStart);
  Section s = TitleSection(m_title, m_line);
  s.bodyOffset = bodyOffset;
  m_hold = s.kind != Kind::Data;
  s.bodyHeld = m_hold;
  m_bodyLineEnds = 0;
  m_bodyStarts.push_back(m_held.size());
  m_sections.push_back(std::move(s));
}

void HeaderScan::EndSection(std::uint64_t end) {
  if (m_sections.empty()) return;
  Section& s = m_sections.back();
  s.bodyBytes = end - s.bodyOffset;
  s.bodyLines = m_bodyLineEnds + 1;
}

std::vector<Section> HeaderScan::Finish(std::string& held) {
  // A last line without its line end: blanks of a held body, or a title.
  if (m_state == Line::Blanks && m_hold) m_held += m_title;
  if (m_state == Line::Title) StartSection(m_offset);
  EndSection(m_offset);
  held = std::move(m_held);
  std::string_view all = held;
  for (std::size_t i = 0; i < m_sections.size(); ++i) {
    const std::size_t end = i + 1 < m_sections.size() ? m_bodyStarts[i + 1] : all.size();
    m_sections[i].body = all.substr(m_bodyStarts[i], end - m_bodyStarts[i]);
  }
  return std::move(m_sections);
}

// A header-only read of a file: its rows are never held, a block of them at a time read past.
constexpr std::size_t kFileBlock = std::size_t{1} << 20;

Document ReadHeader(CFile& file, const std::string& path, const ReadOptions& options) {
  HeaderScan scan;
  std::string held;
  std::vector<Section> sections;
  try {
    std::unique_ptr<char[]> block(new char[kFileBlock]);
    for (std::size_t got; (got = file.Read(block.get(), kFileBlock)) > 0;) {
      const std::size_t before = scan.HeldBytes();
      scan.Feed(block.get(), got);
      // A header of many megabytes is asked of the budget as it grows.
      if (scan.HeldBytes() != before)
        EnsureMemoryFor(scan.HeldBytes(), "the header", CString(path.c_str()));
    }
    sections = scan.Finish(held);
  } catch (const std::bad_alloc&) {
    throw CMemoryShortfall("the header", scan.HeldBytes() + kFileBlock, AvailableMemory(),
                           path.c_str());
  }
  return ReadSections(sections, options, Source{path, scan.Bytes(), &file});
}

}  // namespace

bool IsLas3Text(std::string_view text) {
  text = text.substr(0, 64 * 1024);
  detail::LineCursor lines(text);
  bool inVersion = false;
  for (std::string_view line; lines.Next(line);) {
    const std::string_view trimmed = detail::TrimBlanks(line);
    if (!trimmed.empty() && trimmed[0] == '~') {
      if (inVersion) return false;
      Section s;
      s.title = detail::ParseTitle(line);
      Classify(s);
      inVersion = s.kind == Kind::Version;
      continue;
    }
    if (!inVersion || detail::IsBlankOrComment(line)) continue;
    const Item item = detail::ParseItem(line, ' ', 0);
    if (!EqualsNoCase(item.mnemonic, "VERS")) continue;
    const std::string& v = item.value;
    return !v.empty() && v[0] == '3' && (v.size() == 1 || v[1] == '.');
  }
  return false;
}

bool IsLas3File(const std::string& path) {
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeRead)) return false;
  try {
    std::string head(64 * 1024, '\0');
    head.resize(file.Read(head.data(), head.size()));
    return IsLas3Text(head);
  } catch (const CFileException&) {
    return false;
  }
}

CClaimBeyondFile::CClaimBeyondFile(int line, std::string text, const std::string& fileName)
    : CFileException(genericException, -1, fileName.c_str()),
      m_nLine(line),
      m_strText(std::move(text)) {}

int CClaimBeyondFile::GetErrorMessage(char* buffer, unsigned int max,
                                      unsigned int* helpContext) const {
  std::string message = m_strFileName.IsEmpty() ? std::string() : m_strFileName.c_str();
  if (!message.empty()) message += ": ";
  message += "line " + std::to_string(m_nLine) + ": " + m_strText;
  if (helpContext) *helpContext = 0;
  if (!buffer || max == 0) return 0;
  const std::size_t n = std::min<std::size_t>(message.size(), max - 1);
  std::memcpy(buffer, message.data(), n);
  buffer[n] = '\0';
  return 1;
}

Document ReadText(std::string_view text, const ReadOptions& options) {
  return Read(text, options, std::string());
}

Document ReadBytes(std::string_view bytes, const std::string& fileName,
                   const ReadOptions& options) {
  return Read(bytes, options, fileName);
}

Document ReadFile(const std::string& path, const ReadOptions& options) {
  CFile file(path.c_str(), CFile::modeRead);
  if (options.headerOnly) return ReadHeader(file, path, options);
  const std::uint64_t length = file.GetLength();
  // Not a std::string: its bytes would be written twice, zeroed and then read. A file larger
  // than the address space is refused as any allocation that fails, rather than read in part.
  std::unique_ptr<char[]> bytes = WithMemoryFor(length + 1, "the file", CString(path.c_str()), [&] {
    if (length >= std::numeric_limits<std::size_t>::max()) throw std::bad_alloc();
    return std::unique_ptr<char[]>(new char[static_cast<std::size_t>(length) + 1]);
  });
  // Held while the load lasts: the data sets' checks must not find it available.
  HoldMemory(length + 1);
  const std::size_t got = file.Read(bytes.get(), static_cast<std::size_t>(length));
  return Read(std::string_view(bytes.get(), got), options, path);
}

}  // namespace las3

/*
 * Checks the text of a LAS file fed in pieces of any size and gathers findings into one report,
 * without holding the whole file. Feed cuts the bytes at each LF, Take and Spill keep a bounded
 * part of the current line, and EndLine passes it on to be judged as a section title, header item
 * or data row. The first ~A has the header checked and fixes the curve count, NULL and STEP that
 * the rows are then measured by. Finish must come last: it closes an unended line and makes the
 * checks that need the whole file. A file of version 3.x goes over to Las3Checker, whose report
 * then replaces this one.
 */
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

#include "check/CheckText.h"
#include "check/LasCheck3.h"
#include "util/NumericText.h"
#include "util/StringUtils.h"

namespace lasload {

using namespace check_text;

namespace {

// Line lengths count the CR LF ending, whatever ending the file has.
constexpr std::size_t kLineEnd = 2;
// The CR LF is included, so 78 characters of text pass and 79 do not.
constexpr std::size_t kMaxWrappedLine = 80;

}  // namespace

// Rules named by the caller are settled at once: no early lines are kept, and a VERS of 3 in the
// file does not bring in Las3Checker.
LasChecker::LasChecker(CheckRules rules) : m_rules(rules) {
  if (rules == CheckRules::Las12) m_version = "1.2";
  m_rulesChosen = rules != CheckRules::FromFile;
}

// These are defined here because destroying the owned Las3Checker needs its full type, which
// LasCheck3.h gives.
LasChecker::~LasChecker() = default;
LasChecker::LasChecker(LasChecker&&) noexcept = default;
LasChecker& LasChecker::operator=(LasChecker&&) noexcept = default;

// Once ~V's VERS is read (or ~V is over), the rules are known: VERS 3.x hands the lines so far,
// and every byte after them, to the LAS 3.0 check.
void LasChecker::ChooseRules() {
  const Item* vers = Find(m_version_items, "VERS");
  const bool versionOver = m_section != 'V' && m_inSection;
  // Lines before any section do not end the wait, as m_inSection is still false. The limit of 1000
  // lines bounds m_early in a file that never gives a VERS.
  if (!vers && !versionOver && m_early.size() < 1000) return;
  m_rulesChosen = true;
  double version = 0;
  std::string why;
  if (vers && HeaderNumber(vers->value, version, why) && version >= 3 && version < 4) {
    m_las3 = std::make_unique<Las3Checker>();
    // The early lines were stored without their endings, so each gets an LF again. Findings
    // already made on them stay in m_findings, which Finish does not report once m_las3 is set.
    for (const std::string& line : m_early) {
      m_las3->Feed(line.data(), line.size());
      m_las3->Feed("\n", 1);
    }
  }
  m_early.clear();
  m_early.shrink_to_fit();
}

void LasChecker::Add(long long line, CheckSeverity severity, CheckRule rule, std::string message,
                     FindingSubject subject) {
  if (subject.section.empty() && line == m_lineNo) subject.section = SectionName();
  m_findings.Add(line, severity, rule, std::move(message), std::move(subject));
}

// Of duplicate mnemonics the first counts. The pointer goes into the vector, so it holds only
// until items are added.
const LasChecker::Item* LasChecker::Find(const std::vector<Item>& items, const char* mnem) const {
  for (const Item& item : items) {
    if (SameText(item.mnem, mnem)) return &item;
  }
  return nullptr;
}

void LasChecker::Feed(const char* data, std::size_t size) {
  const char* end = data + size;
  while (data < end) {
    // Tested at each turn, because EndLine may set m_las3 in the middle of a buffer; the rest then
    // goes over unsplit.
    if (m_las3) {
      m_las3->Feed(data, static_cast<std::size_t>(end - data));
      return;
    }
    const char* lf = static_cast<const char*>(std::memchr(data, '\n', end - data));
    Take(data, static_cast<std::size_t>((lf ? lf : end) - data));
    // A line without its LF yet stays in the members until the next Feed or Finish.
    if (!lf) return;
    EndLine();
    data = lf + 1;
  }
}

// Bytes of the current line: the characters rule sees each, the pending text keeps what fits.
void LasChecker::Take(const char* data, std::size_t size) {
  // An LF that starts a piece gives size 0. Returning here avoids reading data[size - 1] and keeps
  // the m_lineEndsCr of a CR that ended the piece before.
  if (size == 0) return;
  // The characters allowed are CR, LF and 32 to 126; one finding a line, at its first other.
  for (std::size_t i = 0; i < size && m_badCharacter.empty(); ++i) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    if ((c >= 32 && c <= 126) || c == '\r') continue;
    static const char kHex[] = "0123456789ABCDEF";
    // m_lineLength does not include this piece yet: after 10 earlier bytes, i = 4 is column 15.
    m_badColumn = m_lineLength + i + 1;
    m_badCharacter =
        (c == '\t' ? std::string("a tab") : std::string("byte 0x") + kHex[c >> 4] + kHex[c & 15]) +
        " at column " + std::to_string(m_badColumn);
  }
  // Dropped bytes count too, so the length rules hold for lines that are cut.
  m_lineLength += size;
  m_lineEndsCr = data[size - 1] == '\r';
  while (size > 0) {
    if (m_lineCut) {
      KeepTail(data, size);
      return;
    }
    if (m_tokenCut) {
      // The rest of a value too long to keep, up to the blank that ends it.
      std::size_t blank = 0;
      while (blank < size && !IsBlank(data[blank])) ++blank;
      // The blank itself is kept, to part the cut value from the next one.
      data += blank;
      size -= blank;
      if (size == 0) return;
      m_tokenCut = false;
    }
    // m_pending never exceeds twice kKeptLine. Spill either cuts the line or takes off at least
    // one byte, so piece is never 0 and the loop ends.
    const std::size_t piece = std::min(size, 2 * kKeptLine - m_pending.size());
    m_pending.append(data, piece);
    data += piece;
    size -= piece;
    if (m_pending.size() > kKeptLine) Spill();
  }
}

// Of the bytes a cut line drops, a header line's description after its last colon is kept.
void LasChecker::KeepTail(const char* data, std::size_t size) {
  const char* colon = nullptr;
  for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, ':', data + size - p)));
       ++p)
    colon = p;
  // A later colon replaces the tail: dropped bytes "a:b", then "c:d", then "ef" leave ":def".
  // Bytes before the first dropped colon are not kept.
  if (colon) m_cutTail.clear();
  if (!colon && m_cutTail.empty()) return;
  const char* from = colon ? colon : data;
  m_cutTail.append(from, std::min<std::size_t>(data + size - from, kKeptLine - m_cutTail.size()));
}

// The pending text has outgrown kKeptLine: leading blanks go, a data line's complete values are
// read and go, and any other line keeps its first bytes.
void LasChecker::Spill() {
  if (m_lineKind == LineKind::Unknown) {
    std::size_t begin = 0;
    while (begin < m_pending.size() && IsBlank(m_pending[begin])) ++begin;
    if (begin == m_pending.size()) {
      // The kind stays Unknown until a byte that is not blank comes; m_pendingFrom counts what was
      // dropped so that columns stay right.
      m_pendingFrom += m_pending.size();
      m_pending.clear();
      return;
    }
    m_lineKind = m_inData && m_pending[begin] != '~' && m_pending[begin] != '#' ? LineKind::Data
                                                                                : LineKind::Other;
  }
  if (m_lineKind == LineKind::Other) {
    // Must come before the resize, which discards the bytes searched here.
    KeepTail(m_pending.data() + kKeptLine, m_pending.size() - kKeptLine);
    m_pending.resize(kKeptLine);
    m_lineCut = true;
    return;
  }
  std::size_t lastBlank = m_pending.size();
  while (lastBlank > 0 && !IsBlank(m_pending[lastBlank - 1])) --lastBlank;
  if (lastBlank == 0) {
    // One value longer than is kept: judged by its first bytes.
    m_pending.resize(kKeptLine);
    m_tokenCut = true;
    // The dropped bytes are not added to m_pendingFrom, so from here on the line's columns are
    // unknown and DataTokens gives none.
    m_columnsLost = true;
    return;
  }
  // The value after the last blank may still go on, so it waits. Of "1.5 2.25 3." lastBlank is 9:
  // two values are read, "3." stays, and m_pendingFrom grows by 9.
  DataTokens(m_pending, 0, lastBlank - 1);
  m_pending.erase(0, lastBlank);
  m_pendingFrom += lastBlank;
}

void LasChecker::EndLine() {
  // The CR of a CR LF ending is no part of the line; when the line was cut it was not kept.
  if (m_lineEndsCr) {
    // With the CR off, 78 characters and CR LF count 78 here and 80 once kLineEnd is added.
    --m_lineLength;
    if (!m_lineCut && !m_tokenCut && !m_pending.empty()) m_pending.pop_back();
  }
  if (!m_cutTail.empty()) m_pending += m_cutTail;
  Line(m_pending);
  // The state of one line is cleared only after Line has used it; the section and the values of an
  // unfinished wrapped sample carry over.
  m_pending.clear();
  m_cutTail.clear();
  m_lineLength = 0;
  m_lineEndsCr = m_lineCut = m_tokenCut = false;
  m_lineKind = LineKind::Unknown;
  m_badCharacter.clear();
  m_tokens = 0;
  m_badToken.clear();
  m_badTokenColumn = m_badTokenWidth = m_pendingFrom = 0;
  m_columnsLost = false;
  m_firstParsed = false;
}

void LasChecker::Line(std::string& text) {
  if (!m_rulesChosen) {
    // Stored before ChooseRules runs, so that the line that settles the version is replayed too.
    m_early.push_back(text);
    CheckLine(text);
    if (!m_rulesChosen) ChooseRules();
    return;
  }
  CheckLine(text);
}

void LasChecker::CheckLine(std::string& text) {
  ++m_lineNo;
  if (!m_badCharacter.empty())
    Add(m_lineNo, CheckSeverity::Warning, CheckRule::Characters,
        m_badCharacter + ": the characters allowed are CR, LF and ASCII 32 to 126",
        {"", {}, m_badColumn, 1});
  if (m_lineLength + kLineEnd > kMaxLine12) {
    // Long lines are only noted here: all are counted, but only the first kShownPerRule are
    // listed.
    ++m_longLineCount;
    if (m_longLines.size() < static_cast<std::size_t>(kShownPerRule))
      m_longLines.push_back({m_lineNo, m_section});
  }
  // Comes before the blank line test, since the rest of such a line may be empty though the line
  // was not.
  if (m_lineKind == LineKind::Data) {
    DataLine(text, 0);  // what is left of a data line whose values were read as they came
    return;
  }
  std::size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  // m_section is tested before strchr because a bare "~" gives letter 0, which strchr would find
  // at the string's end.
  if (begin == text.size()) {
    // ~O and sections of a user's own have no formatting requirements.
    if (m_inSection && m_section && std::strchr("VWCPA", m_section))
      Add(m_lineNo, CheckSeverity::Error, CheckRule::BlankLine,
          "a blank line inside ~" + std::string(1, m_section) + ": sections hold no empty lines");
    return;
  }
  if (text[begin] == '~') {
    const char letter = begin + 1 < text.size() ? AsciiUpper(text[begin + 1]) : 0;
    const std::string name = letter ? "~" + std::string(1, letter) : "~";
    if (m_inData || m_afterData) {
      Add(m_lineNo, CheckSeverity::Error, CheckRule::SectionOrder,
          name + " after ~A: the data section is the last", {name.substr(1)});
      // Lines of a section after ~A are judged by their own letter again. With m_afterData set a
      // second ~A does not start data, so its lines are passed over.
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
    Add(m_lineNo, CheckSeverity::Error, CheckRule::SectionOrder,
        "a line before the first section: the file begins with ~V");
    return;
  }
  if (m_section && std::strchr("VWCP", m_section)) HeaderLine(text, begin);
}

void LasChecker::StartData() {
  CheckHeader();
  m_inData = true;
  // Fixed at the first ~A: a ~C that comes later does not change how many values a row needs.
  m_curveCount = m_curves.size();
  std::string why;
  // When NULL is missing or no number, m_hasNull is false and no index is compared with it.
  if (const Item* null = Find(m_well, "NULL")) m_hasNull = HeaderNumber(null->value, m_null, why);
  double step = 0;
  if (const Item* item = Find(m_well, "STEP"); item && HeaderNumber(item->value, step, why))
    m_index.SetStep(step);
}

// The values of text from begin to end, each ended in place so that the strict parser reads it
// without a copy.
void LasChecker::DataTokens(std::string& text, std::size_t begin, std::size_t end) {
  std::size_t i = begin;
  while (i < end) {
    while (i < end && IsBlank(text[i])) ++i;
    if (i == end) break;
    const std::size_t start = i;
    while (i < end && !IsBlank(text[i])) ++i;
    // A value that runs to the end of the string already has its terminator from c_str.
    if (i < text.size()) text[i] = '\0';
    double value = 0;
    const char* token = text.c_str() + start;
    const bool parsed = ParseDouble(value, token) != 0;
    // Only the line's first bad value is kept, which makes one finding a line; the value still
    // counts in m_tokens.
    if (!parsed && m_badToken.empty()) {
      m_badToken = WhyNotPlain(token);
      if (!m_columnsLost) {
        m_badTokenColumn = m_pendingFrom + start + 1;
        m_badTokenWidth = i - start;
      }
    }
    if (m_tokens == 0) {
      m_firstValue = value;
      m_firstParsed = parsed;
    }
    ++m_tokens;
    if (i < end) ++i;
  }
}

void LasChecker::DataLine(std::string& text, std::size_t begin) {
  // With m_tokens above 0 the line's start was already read by Spill, so a '#' here begins a value
  // and not a comment.
  if (m_tokens == 0 && text[begin] == '#') {
    Add(m_lineNo, CheckSeverity::Error, CheckRule::DataComment,
        "a comment line in the data section: comments come before ~A");
    return;
  }
  if (m_wrapped && m_lineLength + kLineEnd > kMaxWrappedLine)
    Add(m_lineNo, CheckSeverity::Error, CheckRule::Wrap,
        "a wrapped data line of " + std::to_string(m_lineLength + kLineEnd) +
            " characters with its CR LF: wrapped lines are at most 80");
  DataTokens(text, begin, text.size());
  if (!m_badToken.empty())
    Add(m_lineNo, CheckSeverity::Error, CheckRule::Number, m_badToken,
        {"", {}, m_badTokenColumn, m_badTokenWidth});
  const std::size_t count = m_tokens;
  const double first = m_firstValue;
  const bool firstParsed = m_firstParsed;
  // In wrapped data a line starts a sample only when the one before is complete. With 5 curves,
  // lines of 1, 3 and 1 values bring m_sampleValues to 1, 4 and 5, and then back to 0.
  const bool startsSample = !m_wrapped || m_sampleValues == 0;
  if (startsSample) {
    ++m_samples;
    m_sampleLine = m_lineNo;
    if (firstParsed) IndexValue(first);
  }
  if (m_curveCount == 0) return;
  if (!m_wrapped) {
    if (count != m_curveCount)
      Add(m_lineNo, CheckSeverity::Error, CheckRule::ValueCount,
          std::to_string(count) + " value" + (count == 1 ? "" : "s") + " for " +
              std::to_string(m_curveCount) + " curves: each sample has one value per curve");
    return;
  }
  if (startsSample && count != 1)
    Add(m_lineNo, CheckSeverity::Error, CheckRule::Wrap,
        "the index is not alone on its line (" + std::to_string(count) +
            " values): in wrapped data the index stands alone");
  m_sampleValues += count;
  if (m_sampleValues > m_curveCount) {
    Add(m_lineNo, CheckSeverity::Error, CheckRule::ValueCount,
        "the sample from line " + std::to_string(m_sampleLine) + " has " +
            std::to_string(m_sampleValues) + " values or more for " + std::to_string(m_curveCount) +
            " curves: each sample has one value per curve");
    // Starting afresh after a surplus makes the next line count as an index line, so one bad
    // sample need not upset those after it.
    m_sampleValues = 0;
  } else if (m_sampleValues == m_curveCount) {
    m_sampleValues = 0;
  }
}

void LasChecker::IndexValue(double value) {
  if (m_hasNull && value == m_null) {
    Add(m_lineNo, CheckSeverity::Error, CheckRule::IndexNull,
        "the index is the NULL value " + Show(value) + ": every sample has an index");
    // A null index is not passed to m_index, so it is never the first or last value that STRT and
    // STOP are held against.
    return;
  }
  m_index.Take(value, m_lineNo, SectionName(), m_findings);
}

CheckReport LasChecker::Finish() {
  // Must come before the test of m_las3: a last line without an LF may be the VERS that brings it
  // in.
  if (m_lineLength > 0) EndLine();
  if (m_las3) return m_las3->Finish();
  CheckHeader();
  bool hasData = false;
  for (const Section& s : m_sections) hasData = hasData || s.letter == 'A';
  if (!hasData)
    Add(0, CheckSeverity::Error, CheckRule::RequiredSection,
        "no ~A section: a file has ~V, ~W, ~C and ~A", {"A"});
  // The data ended in the middle of a sample. The finding goes to the line where that sample
  // began, with its section given outright.
  if (m_wrapped && m_sampleValues > 0 && m_curveCount > 0)
    Add(m_sampleLine, CheckSeverity::Error, CheckRule::ValueCount,
        "the last sample has " + std::to_string(m_sampleValues) + " values for " +
            std::to_string(m_curveCount) + " curves: each sample has one value per curve",
        {"A"});
  CheckSections();
  if (m_index.Any()) CheckIndexRange();
  return m_findings.Report(m_version);
}

// STRT and STOP against the first and last index values, and a STEP of 0 against the data.
void LasChecker::CheckIndexRange() {
  std::string why;
  double value = 0;
  const auto range = [&](const char* mnem, double data, long long dataLine, const char* which) {
    const Item* item = Find(m_well, mnem);
    // A missing or unreadable item has no value to compare, so it gets no Range finding.
    if (!item || !HeaderNumber(item->value, value, why)) return;
    if (!Near(value, data, data))
      Add(item->line, CheckSeverity::Error, CheckRule::Range,
          std::string(mnem) + " " + item->value + " is not the " + which +
              " index value of the data, " + Show(data) + " at line " + std::to_string(dataLine),
          ValueOf(*item));
  };
  // First and last are in file order, so an index that runs down is held to a STRT above its STOP.
  range("STRT", m_index.First(), m_index.FirstLine(), "first");
  range("STOP", m_index.Last(), m_index.LastLine(), "last");
  const Item* step = Find(m_well, "STEP");
  m_index.CheckZeroStep(step ? step->line : 0, "W", m_findings);
}

// False means the file could not be opened or read, with the reason in error and report left
// untouched; findings do not make it false.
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
  // The extra byte makes the first read of a small file come back short, which ends the loop: 5000
  // bytes are read into 5001. An unknown size gets the full 1 MB.
  std::vector<char> buffer(
      size == static_cast<std::uintmax_t>(-1)
          ? std::size_t{1} << 20
          : static_cast<std::size_t>(std::clamp<std::uintmax_t>(size + 1, 4096, 1 << 20)));
  for (;;) {
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get());
    if (n > 0) checker.Feed(buffer.data(), n);
    if (n < buffer.size()) break;
  }
  // A short read means either the end or a failure, and only ferror tells them apart.
  if (std::ferror(file.get())) {
    error = std::strerror(errno);
    return false;
  }
  report = checker.Finish();
  return true;
}

}  // namespace lasload

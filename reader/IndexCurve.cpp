#include "reader/IndexCurve.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/CFile.h"
#include "platform/MessageBox.h"
#include "reader/HuxReaderDek.h"
#include "util/StringUtils.h"

namespace {

// A title line longer than this names no columns a header could list.
constexpr std::uint64_t kLongestTitle = std::uint64_t{1} << 20;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string Trimmed(const char* begin, const char* end) {
  while (begin < end && IsBlank(*begin)) ++begin;
  while (end > begin && IsBlank(end[-1])) --end;
  return std::string(begin, end);
}

// The words of text as written, split at blanks (and at commas too, with commas).
std::vector<std::string> WordsAsWritten(const std::string& text, bool commas = false) {
  std::vector<std::string> words;
  const auto apart = [commas](char c) { return IsBlank(c) || (commas && c == ','); };
  for (std::size_t i = 0; i < text.size();) {
    while (i < text.size() && apart(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !apart(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words = WordsAsWritten(text);
  for (std::string& word : words) word = AsciiUpper(word);
  return words;
}

bool HasCurveSection(const char* header) {
  for (const char* p = header; *p;) {
    while (IsBlank(*p)) ++p;
    if (p[0] == '~' && (p[1] == 'C' || p[1] == 'c')) return true;
    const char* eol = std::strchr(p, '\n');
    if (!eol) break;
    p = eol + 1;
  }
  return false;
}

// A word a data line could hold as a value: it starts as a number does.
bool LooksLikeNumber(const std::string& word) {
  const char c = word[0] == '-' || word[0] == '+' ? (word.size() > 1 ? word[1] : 'x') : word[0];
  return (c >= '0' && c <= '9') || c == '.';
}

// A ~C item line of the header: where it lies, its mnemonic as written and in upper case, and
// its description's first word in upper case.
struct CurveLine {
  const char* begin;
  const char* end;
  std::string name;
  std::string mnem;
  std::string word;
};

std::vector<CurveLine> CurveLines(const char* header) {
  std::vector<CurveLine> lines;
  bool inCurves = false;
  for (const char* p = header; *p;) {
    const char* eol = std::strchr(p, '\n');
    const char* end = eol ? eol : p + std::strlen(p);
    const std::string line = Trimmed(p, end);
    if (!line.empty() && line[0] == '~') {
      inCurves = line.size() > 1 && (line[1] == 'C' || line[1] == 'c');
    } else if (inCurves && !line.empty() && line[0] != '#') {
      const std::size_t dot = line.find('.');
      const std::size_t colon = line.find(':', dot == std::string::npos ? 0 : dot);
      const std::vector<std::string> desc =
          Words(colon == std::string::npos ? std::string() : line.substr(colon + 1));
      const std::string name = Trimmed(line.data(), line.data() + std::min(dot, line.size()));
      lines.push_back({p, end, name, AsciiUpper(name), desc.empty() ? std::string() : desc[0]});
    }
    p = eol ? eol + 1 : end;
  }
  return lines;
}

// For each column the title names, the curve line it takes; empty when the title does not name
// every curve once.
std::vector<std::size_t> TitleColumns(const std::vector<CurveLine>& curves,
                                      const std::string& title) {
  const std::vector<std::string> words = Words(title);
  if (words.size() != curves.size()) return {};
  std::vector<bool> taken(curves.size(), false);
  std::vector<std::size_t> columns;
  for (const std::string& word : words) {
    std::size_t found = curves.size();
    // A mnemonic before a description's word: "DEPTH" may begin more than one description.
    for (int byWord = 0; byWord < 2 && found == curves.size(); ++byWord) {
      for (std::size_t i = 0; i < curves.size() && found == curves.size(); ++i) {
        if (!taken[i] && (byWord ? curves[i].word : curves[i].mnem) == word) found = i;
      }
    }
    if (found == curves.size()) return {};
    taken[found] = true;
    columns.push_back(found);
  }
  return columns;
}

}  // namespace

bool IsIndexMnemonic(const std::string& mnem) {
  const std::string upper = AsciiUpper(mnem);
  for (const char* name :
       {"DEPT", "DEPTH", "DEP", "TDEP", "MD", "TVD", "TVDSS", "TIME", "ETIM", "INDEX"}) {
    if (upper == name) return true;
  }
  return false;
}

std::string ReadTitleLine(CFile& file, std::uint64_t markerEnd, std::uint64_t dataStart) {
  if (dataStart <= markerEnd || dataStart - markerEnd > kLongestTitle) return {};
  std::string title(static_cast<std::size_t>(dataStart - markerEnd), '\0');
  file.Seek(static_cast<std::int64_t>(markerEnd), CFile::begin);
  title.resize(file.Read(&title[0], title.size()));
  while (!title.empty() && (title.back() == '\n' || title.back() == '\r')) title.pop_back();
  return title;
}

TitleOrder OrderCurvesByTitle(const char* header, const std::string& title) {
  TitleOrder order;
  const std::vector<CurveLine> curves = CurveLines(header);
  if (curves.empty() || IsIndexMnemonic(curves[0].mnem)) return order;
  std::size_t index = 1;
  while (index < curves.size() && !IsIndexMnemonic(curves[index].mnem)) ++index;
  if (index == curves.size()) return order;

  const std::vector<std::size_t> columns = TitleColumns(curves, title);
  bool moved = false;
  for (std::size_t c = 0; c < columns.size(); ++c) moved = moved || columns[c] != c;
  order.notice = "The first curve, " + curves[0].name + ", is not an index, but " +
                 curves[index].name + " (curve " + std::to_string(index + 1) + ") is";
  if (!moved) {
    order.notice +=
        ": the first column was read as the index; the curves may not match the data's columns.";
    return order;
  }
  order.notice +=
      "; the ~A line names the columns in another order, which the curves were given: the "
      "first column is " +
      curves[columns[0]].name + ".";
  // Each item line's place takes the line of the curve of that column; the rest stays.
  const char* copied = header;
  for (std::size_t c = 0; c < curves.size(); ++c) {
    order.header.append(copied, curves[c].begin);
    const CurveLine& line = curves[columns[c]];
    order.header.append(line.begin, line.end);
    copied = curves[c].end;
  }
  order.header.append(copied);
  return order;
}

std::string CurvesFromTitle(const char* header, const std::string& title,
                            const std::string& firstLine, std::string& notice) {
  if (HasCurveSection(header)) return {};
  // The marker's own letters ("~ASCII") are no column's name.
  const std::size_t named = title.empty() || IsBlank(title[0]) ? 0 : title.find_first_of(" \t");
  const std::vector<std::string> words =
      WordsAsWritten(named == std::string::npos ? std::string() : title.substr(named));
  if (words.empty() || words.size() != WordsAsWritten(firstLine, true).size()) return {};
  std::string curves = "~C\n";
  for (const std::string& word : words) {
    if (LooksLikeNumber(word) || word.find_first_of(".:") != std::string::npos) return {};
    curves += word + ". :\n";
  }
  notice = "The file has no ~C section; its " + std::to_string(words.size()) +
           " curves were named by the ~A line.";
  std::string text(header);
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text + curves;
}

// The first line of the data section that is not empty or a comment, up to 64 KB into it.
std::string FirstDataLine(CFile& file, std::uint64_t dataStart, std::uint64_t size) {
  const std::uint64_t n = std::min<std::uint64_t>(size > dataStart ? size - dataStart : 0, 65536);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  file.Seek(static_cast<std::int64_t>(dataStart), CFile::begin);
  bytes.resize(n ? file.Read(&bytes[0], bytes.size()) : 0);
  for (std::size_t p = 0; p < bytes.size();) {
    std::size_t eol = bytes.find('\n', p);
    if (eol == std::string::npos) eol = bytes.size();
    const std::string line = Trimmed(bytes.data() + p, bytes.data() + eol);
    if (!line.empty() && line[0] != '#') return line;
    p = eol + 1;
  }
  return {};
}

std::string HuxReaderDek::TitleOrderedHeader(const char* text) {
  // Only a LAS data section has a title line, read after the marker: not when a NUL cut the
  // header short of it.
  const std::uint64_t headerEnd = std::strlen(m_pHeader.get());
  if (!(m_settings.titleColumns || m_settings.curvesFromTitle) || m_strEndOfHeader != "~A" ||
      headerEnd == m_ulHeaderText)
    return {};
  const std::string title =
      ReadTitleLine(m_file, headerEnd + m_strEndOfHeader.GetLength(), m_ulDataStart);
  if (m_settings.curvesFromTitle) {
    std::string notice;
    std::string made =
        CurvesFromTitle(text, title, FirstDataLine(m_file, m_ulDataStart, m_ulSize), notice);
    if (!made.empty()) {
      AfxMessageBox(notice.c_str(), MB_OK | MB_ICONINFORMATION, 0);
      return made;
    }
  }
  if (!m_settings.titleColumns) return {};
  const TitleOrder order = OrderCurvesByTitle(text, title);
  if (!order.notice.empty()) AfxMessageBox(order.notice.c_str(), MB_OK | MB_ICONINFORMATION, 0);
  return order.header;
}

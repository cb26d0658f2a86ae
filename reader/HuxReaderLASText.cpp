// HuxReaderLAS: the split of a data line at blanks (a quoted value one token under textValues),
// and the columns of words and dates kept as text beside their null values (reader/TextColumns.h)
// from the start of the data section's read to the curves.
#include <cstddef>
#include <string>

#include "platform/CString.h"
#include "platform/MessageBox.h"
#include "reader/HuxReaderLAS.h"

namespace {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The length of text that holds its first limit tokens cut at blanks and tabs (all of it when it
// holds no more): up to the end of token limit.
std::size_t PrefixOfTokens(const std::string& text, int limit) {
  std::size_t i = 0;
  for (int t = 0; t < limit; ++t) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i == text.size()) return i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
  }
  return i;
}

}  // namespace

void HuxReaderLAS::StartText(int numCurves) {
  m_pText.reset();
  if (!GetReadSettings().textValues || numCurves <= 0) return;
  m_pText = std::make_unique<TextColumns>(GetHeaderText(), numCurves, m_nBufferSize,
                                          GetReadSettings().forgivingValues);
}

void HuxReaderLAS::KeepTokenText(int t, std::size_t entry, const char* token, bool number,
                                 float value) {
  std::string scratch;
  const std::string_view text = UnquotedText(token, scratch);
  if (m_pText->IsDeclared(t)) {
    m_pText->Keep(t, entry, text, number, value);
  } else if (!number) {
    m_pText->KeepWord(t, entry, text);
  }
}

void HuxReaderLAS::EndText() {
  if (!m_pText) return;
  const int read = m_nBufferSize > 0 ? static_cast<int>(m_nBufferSize - 1) : 0;
  // The words of a column that stays one of numbers were values that are not numbers, as any
  // other: their lines are told so.
  const std::vector<int> stray = m_pText->Decide(m_pCurveData, read);
  if (!stray.empty()) {
    if (m_departures.nonNumbers == 0) {
      const int s = stray.front();
      m_departures.firstNonNumberDepth = IsIrregularIndex() && m_nNumCurves > 0
                                             ? m_pCurveData[0][static_cast<std::size_t>(s)]
                                             : GetDepth(s);
    }
    m_departures.nonNumbers += static_cast<int>(stray.size());
  }
  const bool counted = IsCountFromData() && m_departures.samplesFound >= 0;
  m_pText->Resize(counted ? m_departures.samplesFound : read);
  const std::string names = m_pText->TextNames();
  if (names.empty()) return;
  CString message;
  if (names.find(',') == std::string::npos) {
    message.Format("The curve %s holds text; its values were kept as text.", names.c_str());
  } else {
    message.Format("The curves %s hold text; their values were kept as text.", names.c_str());
  }
  AfxMessageBox(message, MB_OK | MB_ICONINFORMATION, 0);
}

int HuxReaderLAS::SplitLine(NManyTokenSplitter& splitter, CString& line, int limit, bool trimRight,
                            bool quotes) {
  if (quotes) JoinQuotedValues(line.str());
  // A line cut short (ReadBoundedLine) ends where its values go on: its end is not the line's.
  if (trimRight) {
    Trim(line);
  } else {
    line.TrimLeft();
  }
  // Only the first limit tokens are kept: those after them are counted where they lie, so that a
  // line of millions of values costs no copy of it and no token table for them.
  const std::string& text = line.str();
  const std::size_t kept = PrefixOfTokens(text, limit);
  splitter.SetText(text.c_str(), kept);
  splitter.SetDelimiter(' ', 1);
  splitter.Split();
  int count = splitter.GetCount();
  for (std::size_t i = kept; i < text.size();) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i == text.size()) break;
    ++count;
    while (i < text.size() && !IsBlank(text[i])) ++i;
  }
  return count;
}

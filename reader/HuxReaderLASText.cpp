// HuxReaderLAS under textValues: the columns of words and dates kept as text beside their null
// values (reader/TextColumns.h), from the start of the data section's read to the curves.
#include <string>

#include "platform/CString.h"
#include "platform/MessageBox.h"
#include "reader/HuxReaderLAS.h"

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

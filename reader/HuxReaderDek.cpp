#include "reader/HuxReaderDek.h"

#include "platform/CException.h"

HuxReaderDek::HuxReaderDek() { ClearStuff(); }

// The header text goes first; the members then go in reverse order: the marker, the file
// (closing it) and the depth unit.
HuxReaderDek::~HuxReaderDek() { m_pHeader.reset(); }

void HuxReaderDek::ClearStuff() {
  m_pHeader.reset();  // only the constructor calls this: there is nothing to release yet
  m_nMode = 0;
  m_bFlipped = 0;
  m_bWrapped = 0;
  m_bVersion1 = 0;
  m_nNumSamples = 0;
  m_ulSize = 0;
  m_dStart = kNullValue;
  m_dStop = kNullValue;
  m_dStep = kNullValue;
}

void HuxReaderDek::Open(const char* path, unsigned int mode) {
  CFileException error(CFileException::none, -1);
  if (!m_file.Open(path, mode, &error)) throw CFileException(error.m_cause, error.m_lOsError);
  m_ulSize = m_file.GetLength();
  const unsigned int access = mode & 0xF;
  if (access == 0 || access == 2) m_nMode = 16;
  if (access == 1 || access == 2) m_nMode |= 1;
}

void HuxReaderDek::FinishSave() {
  m_file.Flush();
  m_file.Close();
}

int HuxReaderDek::ReadLine(CMemInStream* stream, CString& line) {
  if (stream->eof()) return 0;
  constexpr std::size_t kMaxPiece = kMaxLinePiece;
  const char* text = nullptr;  // the piece, inside the stream's bytes: copied once, into line
  const std::size_t n = stream->getline(text, kMaxPiece);
  // A line feed right after a full piece ends that line: it is not an empty line of its own.
  if (n == kMaxPiece && !stream->eof() && stream->peek() == '\n') stream->get();
  line.Assign(text, n);
  return n ? 1 : 0;
}

void HuxReaderDek::ParseLine(CDekLine* record, const char* text) {
  // The cutter keeps a pointer to the local copy: drop it however this call ends.
  struct ForgetOnExit {
    ~ForgetOnExit() { ForgetCutText(); }
  } forget;
  CString copy(text);
  CutField(record->m_strMnem, &copy, '.');
  Trim(record->m_strMnem);
  CutField(record->m_strUnit, nullptr, ' ');
  Trim(record->m_strUnit);
  CutField(record->m_strValue, nullptr, ':');
  Trim(record->m_strValue);
  record->m_strDesc = copy;
  Trim(record->m_strDesc);
}

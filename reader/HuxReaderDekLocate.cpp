// The data-section locator of HuxReaderDek: finding the marker and the newline after it, reading
// the header text, seeking to the data.
#include <cstddef>
#include <limits>
#include <new>

#include "platform/MessageBox.h"
#include "reader/CByteScanner.h"
#include "reader/CFileByteSource.h"
#include "reader/HuxReaderDek.h"

void HuxReaderDek::InvalidFile(const char* text) { AfxMessageBox(text, MB_OK, 0); }

int HuxReaderDek::FindStartOfData(std::uint64_t& headerLength, std::uint64_t& dataStart) {
  CFileByteSource source(m_file);
  // Offsets are counted from the file's start, where the header is read back from; a position
  // left elsewhere (a failed search, a save on the same reader) must not shift them.
  source.Reset();
  CByteScanner scanner(&source);
  const CString& marker = m_strEndOfHeader;
  if (!scanner.FindText(marker)) {
    InvalidFile("Couldn't find a '" + marker + "' section.");
    return 0;
  }
  headerLength = source.GetCount() - static_cast<std::uint64_t>(marker.GetLength());
  if (!scanner.FindByte('\n')) {
    InvalidFile("Couldn't find a newline after '" + marker + "'");
    return 0;
  }
  dataStart = source.GetCount();
  return 1;
}

void HuxReaderDek::SetupHeader() {
  if (m_pHeader) return;
  std::uint64_t length = 0;
  std::uint64_t dataStart = 0;
  if (!FindStartOfData(length, dataStart)) return;
  if (length >= std::numeric_limits<std::size_t>::max()) throw std::bad_alloc();
  const std::size_t size = static_cast<std::size_t>(length);
  auto header = std::make_unique<char[]>(size + 1);
  m_file.SeekToBegin();
  // A file cut short since the search leaves fewer bytes; the text ends where they end.
  header[m_file.Read(header.get(), size)] = '\0';
  m_pHeader = std::move(header);
  m_ulDataStart = dataStart;
}

void HuxReaderDek::SeekToData() {
  m_file.Seek(static_cast<std::int64_t>(m_ulDataStart), CFile::begin);
}

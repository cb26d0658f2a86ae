// Until the data-section locator is part of the library, the reader tests position the file
// here; the library's own definition takes precedence as soon as it is linked.
#include "reader/HuxReaderDek.h"

__attribute__((weak)) void HuxReaderDek::SeekToData() {
  m_file.Seek(static_cast<std::int64_t>(m_ulDataStart), CFile::begin);
}

// The data-section locator of HuxReaderDek: finding the marker and the newline after it, reading
// the header text, seeking to the data.
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/MessageBox.h"
#include "reader/HuxReaderDek.h"
#include "reader/MemoryBudget.h"

void HuxReaderDek::InvalidFile(const char* text) { AfxMessageBox(text, MB_OK, 0); }

namespace {

// The bytes a search reads at a time: large enough that the search costs what the reads cost.
constexpr std::size_t kSearchChunk = std::size_t{64} << 10;

}  // namespace

int HuxReaderDek::FindStartOfData(std::uint64_t& headerLength, std::uint64_t& dataStart) {
  // Offsets are counted from the file's start, where the header is read back from; a position
  // left elsewhere (a failed search, a save on the same reader) must not shift them.
  m_file.SeekToBegin();
  const CString& marker = m_strEndOfHeader;
  const std::size_t length = static_cast<std::size_t>(marker.GetLength());
  // Knuth-Morris-Pratt, as a byte-by-byte search would find it: when a byte breaks a partial
  // match, fall back to the longest prefix of the marker that still ends here.
  std::vector<std::size_t> fallback(length, 0);
  for (std::size_t i = 1, k = 0; i < length; ++i) {
    while (k > 0 && marker[i] != marker[k]) k = fallback[k - 1];
    if (marker[i] == marker[k]) ++k;
    fallback[i] = k;
  }
  std::unique_ptr<char[]> chunk(new char[kSearchChunk]);
  std::uint64_t offset = 0;  // of the chunk's first byte
  std::size_t matched = 0;
  bool found = length == 0;
  headerLength = 0;
  m_ulHeaderText = kNoNul;
  m_pSearchHead.reset();
  m_nSearchHead = 0;
  for (std::size_t got; !found && (got = m_file.Read(chunk.get(), kSearchChunk)) > 0;
       offset += got) {
    const char* const bytes = chunk.get();
    if (m_ulHeaderText == kNoNul) {
      if (const void* nul = std::memchr(bytes, '\0', got))
        m_ulHeaderText = offset + static_cast<std::uint64_t>(static_cast<const char*>(nul) - bytes);
    }
    for (std::size_t i = 0; i < got; ++i) {
      if (matched == 0) {
        // Nothing matched: on to the marker's first byte at memchr's pace.
        const void* first = std::memchr(bytes + i, marker[0], got - i);
        if (!first) break;
        i = static_cast<std::size_t>(static_cast<const char*>(first) - bytes);
      }
      while (matched > 0 && bytes[i] != marker[matched]) matched = fallback[matched - 1];
      if (bytes[i] == marker[matched]) ++matched;
      if (matched == length) {
        headerLength = offset + i + 1 - length;
        found = true;
        // The newline after the marker in the same first block: nothing more to read.
        const void* eol = std::memchr(bytes + i + 1, '\n', got - i - 1);
        if (eol && offset == 0) {
          dataStart = static_cast<std::uint64_t>(static_cast<const char*>(eol) - bytes) + 1;
          m_nSearchHead = got;
          m_pSearchHead = std::move(chunk);
          return 1;
        }
        // The newline after the marker, from the byte after it.
        offset += i + 1;
        m_file.Seek(static_cast<std::int64_t>(offset), CFile::begin);
        got = 0;
        break;
      }
    }
  }
  if (!found) {
    InvalidFile("Couldn't find a '" + marker + "' section.");
    return 0;
  }
  for (std::size_t got; (got = m_file.Read(chunk.get(), kSearchChunk)) > 0; offset += got) {
    if (const void* eol = std::memchr(chunk.get(), '\n', got)) {
      dataStart =
          offset + static_cast<std::uint64_t>(static_cast<const char*>(eol) - chunk.get()) + 1;
      return 1;
    }
  }
  InvalidFile("Couldn't find a newline after '" + marker + "'");
  return 0;
}

void HuxReaderDek::SetupHeader() {
  if (m_pHeader) return;
  std::uint64_t length = 0;
  std::uint64_t dataStart = 0;
  if (!FindStartOfData(length, dataStart)) return;
  // Whoever reads the header text reads it up to its first NUL: the bytes after one are not read.
  if (m_ulHeaderText < length) length = m_ulHeaderText;
  if (length >= std::numeric_limits<std::size_t>::max()) throw std::bad_alloc();
  const std::size_t size = static_cast<std::size_t>(length);
  auto header = WithMemoryFor(length + 1, "the header", m_file.GetFilePath(),
                              [size] { return std::make_unique<char[]>(size + 1); });
  if (m_pSearchHead && size <= m_nSearchHead) {
    std::memcpy(header.get(), m_pSearchHead.get(), size);
    header[size] = '\0';
  } else {
    m_file.SeekToBegin();
    // A file cut short since the search leaves fewer bytes; the text ends where they end.
    header[m_file.Read(header.get(), size)] = '\0';
  }
  m_pSearchHead.reset();
  m_pHeader = std::move(header);
  m_ulDataStart = dataStart;
}

void HuxReaderDek::SeekToData() {
  m_file.Seek(static_cast<std::int64_t>(m_ulDataStart), CFile::begin);
}

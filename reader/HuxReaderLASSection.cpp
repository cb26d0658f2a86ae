// The pass of HuxReaderLAS over its data section before the text is read: its first NUL, its
// lines and its delimiter, taken a chunk at a time so that the bytes after a NUL (a file padded
// with zeros, a sparse file) are never held.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "platform/CException.h"
#include "reader/HuxReaderLAS.h"

namespace {

constexpr std::size_t kScanChunk = std::size_t{1} << 20;

// Under delimiterItem with no DLM item: the first line that holds a value (past blanks, tabs and
// carriage returns; not a '#' line) tells whether the values are separated by commas.
class CommaGuess {
 public:
  bool Done() const { return m_state == kDone; }
  bool Commas() const { return m_bCommas; }
  void Feed(const char* p, const char* end) {
    for (; p < end && m_state != kDone; ++p) {
      const char c = *p;
      if (m_state == kComment) {
        const void* eol = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (!eol) return;
        p = static_cast<const char*>(eol);
        m_state = kLineStart;
      } else if (m_state == kLineStart) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        m_state = c == '#' ? kComment : kValue;
        if (c == ',') Finish(true);
      } else if (c == ',' || c == '\n') {
        Finish(c == ',');
      }
    }
  }

 private:
  enum State { kLineStart, kComment, kValue, kDone };
  void Finish(bool commas) {
    m_bCommas = commas;
    m_state = kDone;
  }
  State m_state = kLineStart;
  bool m_bCommas = false;
};

}  // namespace

HuxReaderLAS::SectionScan HuxReaderLAS::ScanSection(std::size_t size) {
  SectionScan scan;
  scan.text = size;
  const bool guess = GetReadSettings().delimiterItem && !IsDelimiterGiven();
  CommaGuess commas;
  std::unique_ptr<char[]> chunk(new char[kScanChunk]);
  long long lines = 1;
  std::size_t done = 0;
  while (done < size) {
    const std::size_t want = std::min(kScanChunk, size - done);
    const std::size_t got = m_file.Read(chunk.get(), want);
    if (got == 0) break;
    const char* const bytes = chunk.get();
    if (scan.text == size) {
      if (const void* nul = std::memchr(bytes, '\0', got))
        scan.text = done + static_cast<std::size_t>(static_cast<const char*>(nul) - bytes);
    }
    if (guess && !commas.Done()) commas.Feed(bytes, bytes + got);
    // Lines are only counted when the samples are.
    if (IsCountFromData()) lines += std::count(bytes, bytes + got, '\n');
    done += got;
  }
  if (done < size) throw CFileException(CFileException::endOfFile, -1, m_file.GetFilePath());
  scan.lines = static_cast<int>(std::min<long long>(lines, INT_MAX - 1));
  scan.commas = guess && commas.Commas();
  return scan;
}

std::uint64_t HuxReaderLAS::BufferBytes(int numCurves, int n) {
  const std::uint64_t entries = static_cast<std::uint64_t>(std::max(n, 0)) + 1;
  return entries * static_cast<std::uint64_t>(std::max(numCurves, 0)) * sizeof(float);
}

// The pass of HuxReaderLAS over its data section before the text is read: its first NUL, its
// lines and its delimiter, taken a chunk at a time so that the bytes after a NUL (a file padded
// with zeros, a sparse file) are never held.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/CException.h"
#include "reader/HuxReaderLAS.h"
#include "reader/MemoryBudget.h"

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

void HuxReaderLAS::ReadSectionText(char* bytes, std::size_t size, HeldSection& held) {
  held.text = size;
  const bool guess = GetReadSettings().delimiterItem && !IsDelimiterGiven();
  CommaGuess commas;
  std::unique_ptr<char[]> scratch;
  long long lines = 1;
  std::size_t done = 0;
  while (done < size) {
    const std::size_t want = std::min(kScanChunk, size - done);
    char* target = bytes && held.text == size ? bytes + done : nullptr;
    if (!target) {
      if (!scratch) scratch.reset(new char[kScanChunk]);
      target = scratch.get();
    }
    const std::size_t got = m_file.Read(target, want);
    if (got == 0) break;
    if (held.text == size) {
      if (const void* nul = std::memchr(target, '\0', got))
        held.text = done + static_cast<std::size_t>(static_cast<const char*>(nul) - target);
    }
    if (guess && !commas.Done()) commas.Feed(target, target + got);
    // Lines are only counted when the samples are.
    if (IsCountFromData()) lines += std::count(target, target + got, '\n');
    done += got;
  }
  if (done < size) throw CFileException(CFileException::endOfFile, -1, m_file.GetFilePath());
  held.lines = static_cast<int>(std::min<long long>(lines, INT_MAX - 1));
  held.commas = guess && commas.Commas();
}

HuxReaderLAS::HeldSection HuxReaderLAS::ReadHeldSection(std::uint64_t position, std::size_t size,
                                                        std::uint64_t buffers) {
  HeldSection held;
  const CString& path = m_file.GetFilePath();
  const std::optional<std::uint64_t> available = AvailableMemory();
  std::size_t read = size;  // the bytes to hold
  if (available && size + 1 + buffers > *available) {
    // Not the whole section: perhaps its text, when a NUL ends it early (a file padded with
    // zeros). A first pass finds it, and what the whole section tells.
    ReadSectionText(nullptr, size, held);
    read = held.text;
    m_ulDataMemory = read + 1 + buffers;
    EnsureMemoryFor(m_ulDataMemory, "the data section", path);
    m_file.Seek(static_cast<std::int64_t>(position), CFile::begin);
  }
  // Pages past the first NUL are never written, so they cost nothing.
  held.bytes.reset(new char[read + 1]);
  HeldSection pass;
  held.parallel = GetReadSettings().threads > 1 && read > GetReadSettings().parallelBytes;
  if (held.parallel) {
    held.section = ReadSectionInParallel(held.bytes.get(), position, read);
    pass.text = held.section.text;
    pass.lines = held.section.Lines();
    // After a first pass, what the whole section tells is known already.
    if (read == size) pass.commas = GuessCommas(held.bytes.get(), pass.text, position, read);
  } else {
    ReadSectionText(held.bytes.get(), read, pass);
  }
  if (read == size) {
    held.text = pass.text;
    held.lines = pass.lines;
    held.commas = pass.commas;
  }
  held.bytes[held.text] = '\0';  // ends every scan of TakeCleanSamples
  // Where a read of the whole section leaves the file.
  m_file.Seek(static_cast<std::int64_t>(position + size), CFile::begin);
  return held;
}

bool HuxReaderLAS::GuessCommas(const char* text, std::size_t length, std::uint64_t position,
                               std::size_t size) {
  if (!GetReadSettings().delimiterItem || IsDelimiterGiven()) return false;
  CommaGuess commas;
  commas.Feed(text, text + length);
  if (!commas.Done() && length < size) {
    // The first line that holds a value lies past the NUL: the bytes not held are read for it.
    m_file.Seek(static_cast<std::int64_t>(position + length), CFile::begin);
    std::unique_ptr<char[]> chunk(new char[kScanChunk]);
    for (std::size_t done = length; done < size && !commas.Done();) {
      const std::size_t got = m_file.Read(chunk.get(), std::min(kScanChunk, size - done));
      if (got == 0) break;
      commas.Feed(chunk.get(), chunk.get() + got);
      done += got;
    }
  }
  return commas.Commas();
}

std::uint64_t HuxReaderLAS::BufferBytes(int numCurves, int n) {
  const std::uint64_t entries = static_cast<std::uint64_t>(std::max(n, 0)) + 1;
  return entries * static_cast<std::uint64_t>(std::max(numCurves, 0)) * sizeof(float);
}

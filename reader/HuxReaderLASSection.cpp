// What HuxReaderLAS holds of its data section: the section's bytes up to its first NUL, read a
// chunk at a time so that the bytes after a NUL (a file padded with zeros, a sparse file) are
// never held, with its lines and its delimiter; and of a long data line, its first values alone.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/CException.h"
#include "platform/CFileMap.h"
#include "reader/CountLineFeeds.h"
#include "reader/HuxReaderLAS.h"
#include "reader/MemoryBudget.h"

namespace {

constexpr std::size_t kScanChunk = std::size_t{1} << 20;
// Below this a section is read: a mapping costs more than the copy it saves.
constexpr std::size_t kMapBytes = std::size_t{256} << 10;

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

void HuxReaderLAS::ReadSectionText(char* bytes, std::size_t size, HeldSection& held,
                                   const char* mapped) {
  held.text = size;
  const bool guess = GetReadSettings().delimiterItem && !IsDelimiterGiven();
  CommaGuess commas;
  DataLineSeeker afterNul(GetReadSettings().dataComments);
  std::unique_ptr<char[]> scratch;
  long long lines = 1;
  std::size_t done = 0;
  while (done < size) {
    const std::size_t want = std::min(kScanChunk, size - done);
    const char* target = mapped ? mapped + done : nullptr;
    std::size_t got = want;
    if (mapped) {
      CFileMap::Prefault(target, want);
    } else {
      char* into = bytes && held.text == size ? bytes + done : nullptr;
      if (!into) {
        if (!scratch) scratch.reset(new char[kScanChunk]);
        into = scratch.get();
      }
      got = m_file.Read(into, want);
      target = into;
    }
    if (got == 0) break;
    // Lines are only counted when the samples are; a NUL is looked for in the same pass.
    bool nul = true;
    if (IsCountFromData()) lines += static_cast<long long>(CountLineFeeds(target, got, &nul));
    if (held.text < size) {
      afterNul.Feed(target, target + got);
    } else if (nul) {
      if (const void* at = std::memchr(target, '\0', got)) {
        const char* const text = static_cast<const char*>(at);
        held.text = done + static_cast<std::size_t>(text - target);
        afterNul.Feed(text + 1, target + got);
      }
    }
    if (guess && !commas.Done()) commas.Feed(target, target + got);
    done += got;
  }
  if (done < size) throw CFileException(CFileException::endOfFile, -1, m_file.GetFilePath());
  held.lines = static_cast<int>(std::min<long long>(lines, INT_MAX - 1));
  held.commas = guess && commas.Commas();
  held.linesAfterNul = afterNul.Found();
}

HuxReaderLAS::HeldSection HuxReaderLAS::ReadHeldSection(std::uint64_t position, std::size_t size,
                                                        std::uint64_t buffers, bool fits) {
  HeldSection held;
  const CString& path = m_file.GetFilePath();
  std::size_t read = size;  // the bytes to hold
  if (!fits) {
    // Not the whole section: perhaps its text, when a NUL ends it early (a file padded with
    // zeros). A first pass finds it, and what the whole section tells.
    ReadSectionText(nullptr, size, held);
    read = held.text;
    m_ulDataMemory = read + 1 + buffers;
    EnsureMemoryFor(m_ulDataMemory, "the data section", path);
    m_file.Seek(static_cast<std::int64_t>(position), CFile::begin);
  }
  // A section held whole is the file's own bytes where the file can be mapped: no copy.
  if (read == size && read >= kMapBytes) {
    held.mapped = std::make_unique<CMappedByteSource>(m_file, position, read);
    if (!held.mapped->IsMapped()) held.mapped.reset();
  }
  const char* mapped = held.mapped ? held.mapped->GetData() : nullptr;
  if (mapped) {
    held.bytes = held.mapped->GetData();
  } else {
    // Pages past the first NUL are never written, so they cost nothing.
    held.owned.reset(new char[read + 1]);
    held.bytes = held.owned.get();
  }
  HeldSection pass;
  HoldMemory(read + 1 + buffers);
  // The threads the memory left holds, decided before any starts, so that what they take cannot
  // change a later check: with the samples counted, their buffers (a float for each value of two
  // bytes at least) are still to come.
  m_nParseThreads = 1;
  if (GetReadSettings().threads > 1 && read > GetReadSettings().parallelBytes) {
    const int asked = std::clamp(GetReadSettings().threads, 1, kMaxParseThreads);
    m_nParseThreads = ThreadsWithinMemory(asked, IsCountFromData() ? std::uint64_t{2} * read : 0);
  }
  held.parallel = m_nParseThreads > 1;
  if (held.parallel) {
    held.section = ReadSectionInParallel(held.bytes, position, read, mapped);
    pass.text = held.section.text;
    pass.lines = held.section.Lines();
    if (pass.text < read)
      pass.linesAfterNul = HoldsDataLineAt(position, pass.text + 1, read, mapped);
    // After a first pass, what the whole section tells is known already.
    if (read == size) pass.commas = GuessCommas(held.bytes, pass.text, position, read);
  } else if (mapped && read == size && !IsCountFromData() && !IsWrapped() &&
             !(GetReadSettings().delimiterItem && !IsDelimiterGiven())) {
    // Nothing to count or guess before the parse, which reads the mapped bytes at once: a NUL
    // that ends them is looked for only where its clean lines stop.
    pass.text = size;
    held.nulSought = false;
  } else {
    ReadSectionText(held.bytes, read, pass, mapped);
  }
  if (held.mapped) held.mapped->ThrowIfFailed();
  if (read == size) {
    held.text = pass.text;
    held.lines = pass.lines;
    held.commas = pass.commas;
    held.linesAfterNul = pass.linesAfterNul;
  }
  held.bytes[held.text] = '\0';  // ends every scan of TakeCleanSamples
  // Where a read of the whole section leaves the file.
  m_file.Seek(static_cast<std::int64_t>(position + size), CFile::begin);
  return held;
}

bool HuxReaderLAS::HoldsDataLineAt(std::uint64_t position, std::size_t from, std::size_t size,
                                   const char* mapped) {
  DataLineSeeker seeker(GetReadSettings().dataComments);
  if (mapped) {
    seeker.Feed(mapped + from, mapped + size);
    return seeker.Found();
  }
  std::unique_ptr<char[]> chunk(new char[kScanChunk]);
  for (std::size_t done = from; done < size && !seeker.Done();) {
    const std::size_t got =
        m_file.ReadAt(position + done, chunk.get(), std::min(kScanChunk, size - done));
    if (got == 0) break;
    seeker.Feed(chunk.get(), chunk.get() + got);
    done += got;
  }
  return seeker.Found();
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

int HuxReaderLAS::ReadBoundedLine(CMemInStream& stream, std::size_t piece, int limit) {
  m_pLineRest = nullptr;
  m_nLineRest = 0;
  if (piece <= kBoundedLine) return ReadSettingsLine(&stream, m_strLine, piece);
  // ReadSettingsLine, but the line stays in the section's bytes and only its first limit values
  // are copied: the rest is counted there.
  for (;;) {
    if (stream.eof()) return 0;
    const char* text = nullptr;
    const std::size_t n = stream.getline(text, piece);
    if (n == piece && !stream.eof() && stream.peek() == '\n') stream.get();
    if (n == 0) {
      m_strLine.Assign(text, 0);
      if (GetReadSettings().blankLines && !stream.eof()) {
        ++m_departures.blankLines;
        continue;
      }
      return 0;
    }
    if (n > kMaxLinePiece) ++m_departures.longLines;
    const std::size_t kept = n > kBoundedLine ? HeldLength(text, n, limit) : n;
    m_strLine.Assign(text, kept);
    if (kept < n) {
      m_pLineRest = text + kept;
      m_nLineRest = n - kept;
    }
    return 1;
  }
}

namespace {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// What Trim takes from the ends of a line.
inline bool IsTrimmed(char c) {
  return IsBlank(c) || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The length of text up to its last character that Trim keeps.
std::size_t TrimmedLength(const char* text, std::size_t n) {
  while (n > 0 && IsTrimmed(text[n - 1])) --n;
  return n;
}

}  // namespace

std::size_t HuxReaderLAS::HeldLength(const char* text, std::size_t n, int limit) const {
  const std::size_t end = TrimmedLength(text, n);
  std::size_t i = 0;
  if (m_chDelimiter == ',') {
    // Up to the comma that ends field limit, with it.
    int commas = 0;
    while (i < end && (text[i] != ',' || ++commas < limit)) ++i;
    return i + 1 < end ? i + 1 : n;
  }
  while (i < end && IsTrimmed(text[i])) ++i;
  for (int t = 0; t < limit; ++t) {
    while (i < end && IsBlank(text[i])) ++i;
    if (i == end) return n;
    while (i < end && !IsBlank(text[i])) ++i;
  }
  // Something that Trim keeps follows token limit: the line is cut there.
  return i < end ? i : n;
}

int HuxReaderLAS::CountRestOfLine() const {
  if (!m_nLineRest) return 0;
  const char* const text = m_pLineRest;
  const std::size_t end = TrimmedLength(text, m_nLineRest);  // not 0: HeldLength cut before it
  if (m_chDelimiter == ',') {
    // The rest follows a comma: each comma in it ends a field, and one at its end opens none.
    const int commas = static_cast<int>(std::count(text, text + end, ','));
    return commas + 1 - (text[end - 1] == ',' ? 1 : 0);
  }
  int count = 0;
  for (std::size_t i = 0; i < end;) {
    while (i < end && IsBlank(text[i])) ++i;
    if (i == end) break;
    ++count;
    while (i < end && !IsBlank(text[i])) ++i;
  }
  return count;
}

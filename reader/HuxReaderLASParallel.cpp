// The parallel read of HuxReaderLAS: a large data section read in parts on several threads, and
// its clean unwrapped samples parsed a chunk of lines on each.
#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "platform/CException.h"
#include "platform/CFileMap.h"
#include "reader/CountLineFeeds.h"
#include "reader/HuxReaderLAS.h"
#include "reader/RunOnThreads.h"

namespace {

// The bytes a part reads at a time.
constexpr std::size_t kPartChunk = std::size_t{1} << 20;
// Parts for each thread, none under a chunk, so that the threads share the work out as they go.
constexpr std::size_t kPartsPerThread = 4;

}  // namespace

int HuxReaderLAS::Section::Lines() const {
  long long lines = 1;
  for (const std::size_t count : lineFeeds) lines += static_cast<long long>(count);
  return static_cast<int>(std::min<long long>(lines, INT_MAX - 1));
}

HuxReaderLAS::Section HuxReaderLAS::ReadSectionInParallel(char* bytes, std::uint64_t offset,
                                                          std::size_t size, const char* mapped) {
  // Parts about equal in bytes, a few for each thread.
  const std::size_t threads = static_cast<std::size_t>(m_nParseThreads);
  const std::size_t parts =
      std::max(threads, std::min(threads * kPartsPerThread, size / kPartChunk));
  Section section;
  section.begin.resize(parts + 1);
  for (std::size_t k = 0; k <= parts; ++k) section.begin[k] = size / parts * k;
  section.begin[parts] = size;
  section.lineFeeds.assign(parts, 0);
  std::vector<std::size_t> nul(parts, size);
  std::vector<std::size_t> got(parts, 0);
  std::vector<std::exception_ptr> failed(parts);
  // Each part is counted while it is in the cache: its line feeds, and where its first NUL is.
  RunPartsOnThreads(static_cast<int>(parts), static_cast<int>(threads), [&](int part) {
    const std::size_t k = static_cast<std::size_t>(part);
    char* const from = bytes + section.begin[k];
    const std::size_t length = section.begin[k + 1] - section.begin[k];
    // A chunk at a time, so that after a NUL the part's bytes go to a scratch chunk, only to be
    // counted: what follows a NUL is never held.
    try {
      std::unique_ptr<char[]> scratch;
      while (got[k] < length) {
        const std::size_t want = std::min(kPartChunk, length - got[k]);
        char* target = from + got[k];
        std::size_t n = want;
        if (mapped) {
          CFileMap::Prefault(target, want);
        } else {
          if (nul[k] != size) {
            if (!scratch) scratch.reset(new char[kPartChunk]);
            target = scratch.get();
          }
          n = m_file.ReadAt(offset + section.begin[k] + got[k], target, want);
        }
        if (n == 0) break;
        bool sawNul = false;
        section.lineFeeds[k] += CountLineFeeds(target, n, &sawNul);
        if (sawNul && nul[k] == size) {
          if (const void* p = std::memchr(target, '\0', n))
            nul[k] = static_cast<std::size_t>(static_cast<const char*>(p) - bytes);
        }
        got[k] += n;
      }
    } catch (...) {
      failed[k] = std::current_exception();
    }
  });
  for (std::size_t k = 0; k < parts; ++k) {
    if (failed[k]) std::rethrow_exception(failed[k]);
    if (got[k] < section.begin[k + 1] - section.begin[k])
      throw CFileException(CFileException::endOfFile, -1, m_file.GetFilePath());
  }
  // Where a read in one piece leaves the file.
  m_file.Seek(static_cast<std::int64_t>(offset + size), CFile::begin);
  section.text = *std::min_element(nul.begin(), nul.end());
  return section;
}

int HuxReaderLAS::TakeCleanSamplesInParallel(CMemInStream& stream, int n, const Section& section) {
  const char* const data = stream.data();
  const char* const end = data + stream.size();
  // A chunk of whole lines for each part: from the first line that starts in it. Unwrapped, a
  // clean sample is one line, so a chunk's first sample is the number of lines before it.
  const std::size_t chunks = section.lineFeeds.size();
  std::vector<const char*> begin(chunks + 1, end);
  std::vector<int> first(chunks, 0);
  long long lines = 0;
  for (std::size_t k = 0; k < chunks; ++k) {
    const char* p = data + section.begin[k];
    if (p < end && k > 0 && p[-1] != '\n') {
      const void* eol = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
      p = eol ? static_cast<const char*>(eol) + 1 : end;
      ++lines;  // that line feed is the part's own
    }
    begin[k] = std::min(p, end);
    first[k] = static_cast<int>(std::min<long long>(lines, n));
    lines += static_cast<long long>(section.lineFeeds[k]) - (p > data + section.begin[k] ? 1 : 0);
  }
  std::vector<CleanRun> runs(chunks);
  RunPartsOnThreads(static_cast<int>(chunks), m_nParseThreads, [&](int k) {
    const std::size_t c = static_cast<std::size_t>(k);
    runs[c] = ScanCleanSamples(begin[c], begin[c + 1], first[c], n);
  });
  // The samples kept are those before the first that a chunk could not take; what the chunks
  // after it stored is read again by the sequential reader, or made null.
  CleanRun kept{0, data, 0, 0};
  for (std::size_t k = 0; k < chunks; ++k) {
    const CleanRun& run = runs[k];
    // Its lines follow the samples kept only if every line before it was one (a chunk past the
    // section's first NUL counts lines that are not read).
    if (first[k] != kept.end) break;
    if (run.end > first[k]) kept.depth = run.depth;
    kept.end = run.end;
    kept.next = run.next;
    kept.longLines += run.longLines;
    if (run.next != begin[k + 1] || run.end >= n) break;
  }
  return KeepCleanRun(stream, 0, kept);
}

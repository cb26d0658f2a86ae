#include "reader/HuxReaderLAS.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "platform/CException.h"
#include "platform/MessageBox.h"
#include "reader/LasTextWriter.h"
#include "util/DecimalScan.h"
#include "util/ErrorBoxes.h"
#include "util/NumericText.h"
#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekWell.h"

namespace {

// Status values of a sample read.
constexpr int kGoOn = 0;
constexpr int kStop = HuxReaderLAS::kStatusStopped;
constexpr int kNoLine = HuxReaderLAS::kStatusDataRanOut;

// Kinds of continue prompt.
constexpr int kNotANumber = -1;
constexpr int kTooFew = -2;
constexpr int kTooMany = -3;

// An extra line after the last sample counts only beyond this many characters, so that a
// stray end-of-file mark or a few blanks are not reported.
constexpr int kExtraSampleMinLength = 7;

}  // namespace

HuxReaderLAS::HuxReaderLAS() = default;

HuxReaderLAS::~HuxReaderLAS() = default;

void HuxReaderLAS::Open(const char* path, unsigned int mode) {
  SetEndOfHeader("~A");
  HuxReaderDek::Open(path, mode);
}

int HuxReaderLAS::ReadCurveValues(HuxDekCurve& curve, int first, int count) {
  const int column = curve.GetIndex() - 1;
  if (column < 0 || column >= m_nNumCurves) return 0;
  if (count <= 0) return count;
  float* target = curve.GetDataPointer();
  const std::size_t end = static_cast<std::size_t>(first) + static_cast<std::size_t>(count);
  if (first < 0 || !target || end > m_nBufferSize ||
      end > static_cast<std::size_t>(curve.GetNumSamples())) {
    return 0;
  }
  const float* source = m_pCurveData[static_cast<std::size_t>(column)].get();
  if (source != target) std::copy(source + first, source + end, target + first);
  return count;
}

int HuxReaderLAS::ReadIntoCRawCurve(HuxDekCurve& curve) {
  const int column = curve.GetIndex() - 1;
  const int count = curve.GetNumSamples();
  // A curve of this load that would only be given a copy of a whole buffer takes the buffer
  // itself, unless another curve has it already.
  if (curve.HasDeferredValues() && column >= 0 && column < m_nNumCurves &&
      static_cast<std::size_t>(count) < m_nBufferSize) {
    std::shared_ptr<float[]>& buffer = m_pCurveData[static_cast<std::size_t>(column)];
    if (buffer.use_count() == 1) {
      curve.AdoptValues(buffer, count);
      return count;
    }
  }
  return ReadCurveValues(curve, 0, count);
}

void HuxReaderLAS::CheckSizeOfFile(int numCurves) { ReadASCIIData(numCurves); }

// A text section that this reader reads back, rather than the float block of the binary-data
// variant after a "~A" line, which no LAS reader could read.
void HuxReaderLAS::WriteDataBlock(HuxDekWell& well) {
  WriteLasTextData(m_file, well, m_nNumSamples, m_bWriteWrapped);
}

bool HuxReaderLAS::WritesWrappedData(const HuxDekWell& well) {
  m_bWriteWrapped = NeedsWrappedLasData(well, m_nNumSamples);
  return m_bWriteWrapped;
}

float HuxReaderLAS::GetDepth(int i) const { return NarrowToFloat(m_dStart + i * m_dStep); }

int HuxReaderLAS::GetFixedSample(int i) const { return m_bFlipped ? m_nNumSamples - 1 - i : i; }

std::uint64_t HuxReaderLAS::SeekToCurveDataAt(int curveIndex, int numSamples) {
  SeekToData();
  const std::int64_t offset =
      (static_cast<std::int64_t>(curveIndex) - 1) * numSamples * HuxDekCurve::nSizeofValue;
  return m_file.Seek(offset, CFile::current);
}

void HuxReaderLAS::ReleaseData() {
  m_pCurveData.clear();
  m_nNumCurves = 0;
  m_nBufferSize = 0;
  m_pSample.reset();
  m_nSamplesStored = 0;
}

void HuxReaderLAS::AllocateBuffers(int numCurves, int numSamples) {
  m_nBufferSize = static_cast<std::size_t>(numSamples > 0 ? numSamples : 0) + 1;
  m_pCurveData.reserve(static_cast<std::size_t>(numCurves));
  // Left uninitialised: each entry is written once, by its sample or by NullUnread.
  for (int k = 0; k < numCurves; ++k) m_pCurveData.emplace_back(new float[m_nBufferSize]);
  m_nNumCurves = numCurves;
  m_nUnread = 0;
}

void HuxReaderLAS::NullEntry(int sample) {
  const std::size_t entry = static_cast<std::size_t>(sample);
  for (const auto& buffer : m_pCurveData) buffer[entry] = kDekNullValue;
  m_nUnread = entry + 1;
}

void HuxReaderLAS::NullUnread() {
  for (const auto& buffer : m_pCurveData) {
    std::fill(buffer.get() + m_nUnread, buffer.get() + m_nBufferSize, kDekNullValue);
  }
  m_nUnread = m_nBufferSize;
}

void HuxReaderLAS::ReadASCIIData(int numCurves) {
  ReleaseData();
  if (numCurves < 0) numCurves = 0;
  // However the read ends, the entries no sample reached are null.
  struct NullOnExit {
    HuxReaderLAS& reader;
    ~NullOnExit() { reader.NullUnread(); }
  } nullOnExit{*this};

  SeekToData();
  // The length taken by Open: a file cut short since then fails the read below.
  const std::uint64_t position = m_ulDataStart;
  const std::uint64_t dataSize = GetDataBytes();

  int n = m_nNumSamples;
  if (!m_bCountFromData) AllocateBuffers(numCurves, n);
  m_pSample = std::make_unique<HuxDekSample>(numCurves);
  if (n < 0) return;  // the header's range gave no usable count; the user has been told

  int status = kGoOn;
  {
    // A section larger than the address space could never be held: refuse it as any
    // allocation that fails, rather than read a part of it.
    if (dataSize >= std::numeric_limits<std::size_t>::max()) throw std::bad_alloc();
    const std::size_t size = static_cast<std::size_t>(dataSize);
    std::unique_ptr<char[]> bytes(new char[size + 1]);  // filled by the read
    const bool parallel = m_settings.threads > 1 && size > m_settings.parallelBytes;
    Section section;
    if (parallel) {
      section = ReadSectionInParallel(bytes.get(), position, size);
    } else if (m_file.Read(bytes.get(), size) < size) {
      throw CFileException(CFileException::endOfFile, -1, m_file.GetFilePath());
    }
    bytes[size] = '\0';  // ends every scan of TakeCleanSamples
    if (m_settings.delimiterItem && !m_bDelimiterGiven) GuessCommas(bytes.get(), size);
    if (m_bCountFromData) {
      // Every sample takes at least one line: the buffers hold as many samples as there are.
      n = parallel ? section.Lines() : CountLines(bytes.get(), size);
      // As for a count the header gives: buffers this file could not fill are refused.
      const std::uint64_t values =
          static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(std::max(numCurves, 1));
      if (values > size + kSpareValues) {
        ShowErrorBox(
            "The %d lines of the data section would give more values than this file could hold "
            "for %d curves. No samples were read.",
            n, numCurves);
        m_nNumSamples = -1;
        AllocateBuffers(numCurves, 0);
        return;
      }
      AllocateBuffers(numCurves, n);
    }
    CMemInStream stream = parallel ? CMemInStream(bytes.get(), section.text, CMemInStream::NoNul())
                                   : CMemInStream(bytes.get(), size);
    const bool fast = m_chDelimiter != ',' && numCurves > 0;
    m_columns.clear();
    if (fast) {
      for (const auto& buffer : m_pCurveData) m_columns.push_back(buffer.get());
    }
    int i = 0;
    // Wrapped samples span lines, which a chunk cannot count: they are read on one thread.
    if (fast && !m_bWrapped && parallel) i = TakeCleanSamplesInParallel(stream, n, section);
    for (; i < n; ++i) {
      if (fast && (i = TakeCleanSamples(stream, i, n)) == n) break;
      NullEntry(i);  // the sample may store only some of its values, or none
      status = ProcessSample(stream, i, numCurves);
      // The section's end is the end of the samples when they are counted from it.
      if (status == kNoLine && m_bCountFromData && stream.eof()) {
        status = kGoOn;
        break;
      }
      if (status == kNoLine) {
        if (stream.eof()) {
          ShowErrorBox(
              "There are not enough samples in this file to match the start, stop, and step "
              "values.  Expected:%d samples, only found %d samples.",
              n, i);
        } else {
          ShowErrorBox("Error reading the data portion of the file at depth: %f",
                       static_cast<double>(MessageDepth(i)));
        }
      }
      if (status != kGoOn) break;
    }
    if (m_bCountFromData) {
      if (status == kGoOn) m_departures.samplesFound = i;
    } else if (status == kGoOn && ReadLine(&stream, m_strLine) &&
               m_strLine.GetLength() > kExtraSampleMinLength) {
      ShowErrorBox("There is an extra sample in this LAS file!");
    }
  }  // the bytes of the data section are released here, before the flip
  NullUnread();
  if (status != kGoOn) throw status;
  // Samples counted from the section are turned over what was found (AdoptSamplesFound).
  if (m_bFlipped && !m_bCountFromData) FlipCurves(numCurves, n);
}

namespace {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline bool IsOtherSpace(char c) { return c == '\r' || c == '\v' || c == '\f'; }

// The values of the line at q as plain decimals alone, stored from column t on in entry, at most
// up to column limit; returns the line's line feed and the next column in t, or null when the
// line is not clean (t then tells the columns written). The leading white space goes, as Trim
// takes it; between values only blanks and tabs separate; the other white space ends the line.
inline const char* ScanCleanLine(const char* q, float* const* columns, std::size_t entry, int& t,
                                 int limit, double& first) {
  while (IsBlank(*q) || IsOtherSpace(*q)) ++q;
  for (;;) {
    if (*q == '\n') return q;
    if (t == limit) return nullptr;
    double value;
    const char* e = ScanDecimal(value, q);
    if (!IsBlank(*e) && !IsOtherSpace(*e) && *e != '\n') return nullptr;  // not a number alone
    if (t == 0) first = value;
    columns[t++][entry] = static_cast<float>(value);
    while (IsBlank(*e)) ++e;
    if (IsOtherSpace(*e)) {
      while (IsBlank(*e) || IsOtherSpace(*e)) ++e;
      if (*e != '\n') return nullptr;
    }
    q = e;
  }
}

}  // namespace

HuxReaderLAS::CleanRun HuxReaderLAS::ScanCleanSamples(const char* line, const char* limit,
                                                      int first, int n) const {
  const int numCurves = m_nNumCurves;
  const bool wrapped = m_bWrapped != 0;
  const std::size_t maxPiece = static_cast<std::size_t>(kMaxLinePiece);
  float* const* const columns = m_columns.data();
  CleanRun run{first, line, 0, 0};
  // A wrapped sample is its depth alone on a line, then lines of values up to the curves.
  const int firstLineValues = wrapped ? 1 : numCurves;
  for (int& i = run.end; i < n && line < limit; ++i) {
    const std::size_t entry = static_cast<std::size_t>(i);
    int t = 0;
    const char* eol = ScanCleanLine(line, columns, entry, t, firstLineValues, run.depth);
    bool clean = eol && t == firstLineValues;
    if (clean && static_cast<std::size_t>(eol - line) > maxPiece) {
      // The design reads such a line in pieces; wrapped lines always are.
      if (m_settings.longLines && !wrapped) {
        ++run.longLines;
      } else {
        clean = false;
      }
    }
    while (clean && t < numCurves) {
      const char* next = eol + 1;
      const int before = t;
      eol = ScanCleanLine(next, columns, entry, t, numCurves, run.depth);
      clean = eol && t > before && static_cast<std::size_t>(eol - next) <= maxPiece;
    }
    if (!clean) break;  // the sequential reader's, from its first line
    line = eol + 1;
  }
  run.next = line;
  return run;
}

int HuxReaderLAS::KeepCleanRun(CMemInStream& stream, int first, const CleanRun& run) {
  m_nUnread = static_cast<std::size_t>(run.end);
  if (run.end > first) {
    stream.seekg(static_cast<std::size_t>(run.next - stream.data()));
    m_nSamplesStored = run.end;
    m_departures.longLines += run.longLines;
    if (IsIrregularIndex()) m_fSampleDepth = NarrowToFloat(run.depth);
  }
  return run.end;
}

int HuxReaderLAS::TakeCleanSamples(CMemInStream& stream, int first, int n) {
  const char* const end = stream.data() + stream.size();
  return KeepCleanRun(stream, first,
                      ScanCleanSamples(stream.data() + stream.tellg(), end, first, n));
}

namespace {

// Runs work(k) for k in 0 .. count - 1, k = 0 on the calling thread and each other on a thread
// of its own; a thread that cannot be started leaves its part to the calling thread.
template <class Work>
void RunOnThreads(int count, const Work& work) {
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(count));
  int started = 1;
  try {
    for (; started < count; ++started) threads.emplace_back(work, started);
  } catch (const std::system_error&) {
  }
  work(0);
  for (int k = started; k < count; ++k) work(k);
  for (std::thread& thread : threads) thread.join();
}

}  // namespace

int HuxReaderLAS::Section::Lines() const {
  long long lines = 1;
  for (const std::size_t count : lineFeeds) lines += static_cast<long long>(count);
  return static_cast<int>(std::min<long long>(lines, INT_MAX - 1));
}

HuxReaderLAS::Section HuxReaderLAS::ReadSectionInParallel(char* bytes, std::uint64_t offset,
                                                          std::size_t size) {
  // Parts about equal in bytes; a thread count beyond any machine's is cut.
  const std::size_t parts = static_cast<std::size_t>(std::min(m_settings.threads, 256));
  Section section;
  section.begin.resize(parts + 1);
  for (std::size_t k = 0; k <= parts; ++k) section.begin[k] = size / parts * k;
  section.begin[parts] = size;
  section.lineFeeds.assign(parts, 0);
  std::vector<std::size_t> nul(parts, size);
  std::vector<std::size_t> got(parts, 0);
  std::vector<std::exception_ptr> failed(parts);
  // Each part is counted while it is in the cache: its line feeds, and where its first NUL is.
  RunOnThreads(static_cast<int>(parts), [&](int part) {
    const std::size_t k = static_cast<std::size_t>(part);
    char* const from = bytes + section.begin[k];
    const std::size_t length = section.begin[k + 1] - section.begin[k];
    try {
      got[k] = m_file.ReadAt(offset + section.begin[k], from, length);
    } catch (...) {
      failed[k] = std::current_exception();
      return;
    }
    section.lineFeeds[k] = static_cast<std::size_t>(std::count(from, from + got[k], '\n'));
    if (const void* p = std::memchr(from, '\0', got[k]))
      nul[k] = static_cast<std::size_t>(static_cast<const char*>(p) - bytes);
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
  RunOnThreads(static_cast<int>(chunks), [&](int k) {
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

void HuxReaderLAS::GuessCommas(const char* bytes, std::size_t size) {
  // The first line that holds a value: comments and blank lines do not tell.
  const char* const end = bytes + size;
  for (const char* p = bytes; p < end;) {
    const char* eol =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (!eol) eol = end;
    const char* q = p;
    while (q < eol && (*q == ' ' || *q == '\t' || *q == '\r')) ++q;
    if (q < eol && *q != '#') {
      if (std::memchr(q, ',', static_cast<std::size_t>(eol - q))) {
        m_chDelimiter = ',';
        m_departures.commasFound = true;
      }
      return;
    }
    p = eol + 1;
  }
}

int HuxReaderLAS::CountLines(const char* bytes, std::size_t size) {
  std::size_t lines = 1;
  const char* const end = bytes + size;
  for (const char* p = bytes;
       (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))));
       ++p) {
    ++lines;
  }
  return static_cast<int>(std::min<std::size_t>(lines, static_cast<std::size_t>(INT_MAX) - 1));
}

void HuxReaderLAS::AdoptSamplesFound(HuxDekWell& well) {
  const int n = std::max(m_departures.samplesFound, 0);
  // A count refused keeps its mark: no samples, and the host learns the data were not read.
  if (m_nNumSamples >= 0) m_nNumSamples = n;
  if (n > 0 && m_nNumCurves > 0) {
    // The range, items included, is the one read, so that the well saves as it was read. An
    // irregular index, or one with no range, runs the way its depths run.
    if (SetRangeFromDepths(well, m_pCurveData[0].get(), n) && m_bDirectionFromData) m_bFlipped = 1;
    if (m_bFlipped) FlipCurves(m_nNumCurves, n);
  }
  well.SetNumSamples(n);
  for (int i = 0; i < well.GetNumCurves(); ++i) well.GetCurveAt(i)->DeferValues(n);
}

float HuxReaderLAS::MessageDepth(int sample) const {
  // An irregular index has no depth to compute: the one the sample gives.
  if (IsIrregularIndex()) return m_fSampleDepth;
  return GetDepth(sample);
}

void HuxReaderLAS::NoteSampleDepth(const char* token) {
  if (!IsIrregularIndex()) return;
  double depth = 0;
  m_fSampleDepth = ParseDoubleWithExponent(depth, token) ? NarrowToFloat(depth) : kDekNullValue;
}

int HuxReaderLAS::ReadDataLine(CMemInStream& stream) {
  // Wrapped lines keep the limit: the standard's lines of any length are unwrapped ones.
  const std::size_t piece = m_bWrapped ? static_cast<std::size_t>(kMaxLinePiece) : LinePiece();
  while (ReadSettingsLine(&stream, m_strLine, piece)) {
    if (m_settings.dataComments || m_settings.blankLines) {
      const char* p = m_strLine.c_str();
      while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
      if (m_settings.dataComments && *p == '#') {
        ++m_departures.dataComments;
        continue;
      }
      if (m_settings.blankLines && *p == '\0') {
        ++m_departures.blankLines;
        continue;
      }
    }
    return 1;
  }
  return 0;
}

int HuxReaderLAS::SplitDataLine(NManyTokenSplitter& splitter, CString& line) {
  if (m_chDelimiter != ',') return SplitLine(splitter, line);
  // Blanks around the commas go, so that each field is a number alone; an empty field stays.
  Trim(line);
  std::string& text = line.str();
  std::size_t out = 0;
  for (std::size_t in = 0; in < text.size(); ++in) {
    const char c = text[in];
    if (c == ' ' || c == '\t') {
      std::size_t next = in;
      while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
      const bool nearComma =
          (out > 0 && text[out - 1] == ',') || (next < text.size() && text[next] == ',');
      if (nearComma) {
        in = next - 1;
        continue;
      }
    }
    text[out++] = c;
  }
  text.resize(out);
  splitter.SetText(line.c_str(), static_cast<std::size_t>(line.GetLength()));
  splitter.SetDelimiter(',', 0);
  splitter.Split();
  return splitter.GetCount();
}

// Inline: both callers are on the per-sample path, which a call here slowed by 3%.
inline int HuxReaderLAS::StoreConvertedValues(int sample, int limit) {
  const int count = std::min(m_pSample->GetNumValues(), limit);
  const std::size_t entry = static_cast<std::size_t>(sample);
  const double* values = m_pSample->GetValues();
  // A plain narrowing on the per-value path: on the IEEE hosts we build for a value beyond the
  // float range becomes an infinity (NarrowToFloat's checks cost 3% of a load here).
  for (int t = 0; t < count; ++t) {
    m_pCurveData[static_cast<std::size_t>(t)][entry] = static_cast<float>(values[t]);
  }
  return count;
}

bool HuxReaderLAS::ConvertValues(int sample) {
  const int tokens = std::min(m_pSample->GetNumTokens(), m_nNumCurves);
  const std::size_t entry = static_cast<std::size_t>(sample);
  // The values before the first token the strict parser refused are converted already.
  const int converted = StoreConvertedValues(sample, tokens);
  bool bad = false;
  for (int t = converted; t < tokens; ++t) {
    double value = 0;
    const char* token = m_pSample->GetTokenAt(t);
    if (ParseNumber(value, token)) {
      m_pCurveData[static_cast<std::size_t>(t)][entry] = static_cast<float>(value);
      continue;
    }
    if (!m_settings.forgivingValues) {
      // As the design asks: the values before it are kept, the user says whether to go on.
      if (t) m_nSamplesStored = sample + 1;
      return QueryForContinue(kNotANumber, token, MessageDepth(sample), m_nNumCurves, 0) != 0;
    }
    m_pCurveData[static_cast<std::size_t>(t)][entry] = kDekNullValue;
    bad = true;
  }
  if (bad && m_departures.nonNumbers++ == 0)
    m_departures.firstNonNumberDepth = MessageDepth(sample);
  if (tokens) m_nSamplesStored = sample + 1;
  return true;
}

int HuxReaderLAS::KeepSamplesRead(HuxDekWell& well) {
  const int n = m_nSamplesStored;
  if (n <= 0 || static_cast<std::size_t>(n) >= m_nBufferSize) return 0;
  const std::size_t count = static_cast<std::size_t>(n);
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    HuxDekCurve& curve = *well.GetCurveAt(i);
    curve.ResetValues(n);
    const int column = curve.GetIndex() - 1;
    if (column < 0 || column >= m_nNumCurves) continue;
    const float* source = m_pCurveData[static_cast<std::size_t>(column)].get();
    float* target = curve.GetDataPointer();
    std::copy(source, source + count, target);
    if (m_bFlipped) std::reverse(target, target + count);
  }
  well.SetNumSamples(n);
  // The depths of the samples read are on the header's grid, as a full load's range is, where
  // the header gives one; else the depth column's. The STRT and STOP items follow, so that the
  // well saves as a file that reads back whole.
  if (m_nRangeGiven == 7 && m_dStep != 0) {
    SetRange(well, m_dStart, m_dStart + (n - 1) * m_dStep);
  } else if (m_nNumCurves > 0) {
    SetRangeFromDepths(well, m_pCurveData[0].get(), n);
  }
  return n;
}

void HuxReaderLAS::FlipCurves(int numCurves, int numSamples) {
  if (numSamples <= 0) return;
  const int buffers = std::min(numCurves, m_nNumCurves);
  const std::size_t count = std::min(static_cast<std::size_t>(numSamples), m_nBufferSize - 1);
  for (int k = 0; k < buffers; ++k) {
    float* buffer = m_pCurveData[static_cast<std::size_t>(k)].get();
    std::reverse(buffer, buffer + count);  // the spare last entry stays
  }
}

int HuxReaderLAS::ProcessSample(CMemInStream& stream, int sample, int numCurves) {
  int status = m_bWrapped ? ParseWrappedSample(stream, sample, numCurves)
                          : ParseSample(stream, sample, numCurves);
  // The strict conversion first: a clean sample takes the same path under every profile.
  const bool clean = status == kGoOn && m_pSample->ConvertTokens() == 0;
  if (status == kGoOn && !clean && (m_settings.exponents || m_settings.forgivingValues)) {
    if (!ConvertValues(sample)) status = kStop;
  } else if (status == kGoOn) {
    if (!clean && !QueryForContinue(kNotANumber, m_pSample->GetBadToken(), MessageDepth(sample),
                                    numCurves, 0)) {
      status = kStop;
    }
    // The values before a non-number are kept whatever the answer. A wrapped sample always
    // holds its depth, so the count is bounded by the buffers as well as by the curves.
    if (StoreConvertedValues(sample, m_nNumCurves)) m_nSamplesStored = sample + 1;
  }
  m_pSample->Clear();
  return status;
}

int HuxReaderLAS::ParseSample(CMemInStream& stream, int sample, int numCurves) {
  if (!ReadDataLine(stream)) return kNoLine;
  NManyTokenSplitter splitter;
  int count = SplitDataLine(splitter, m_strLine);
  if (count > 0) NoteSampleDepth(splitter.GetTokenText(0));
  int status = kGoOn;
  const bool ask = !m_settings.forgivingValues;
  if (count < numCurves) {
    if (!ask) {
      ++m_departures.fewerValues;
    } else if (!QueryForContinue(kTooFew, nullptr, MessageDepth(sample), numCurves, count)) {
      status = kStop;
    }
  }
  if (count > numCurves) {
    if (!ask) {
      ++m_departures.moreValues;
    } else if (!QueryForContinue(kTooMany, nullptr, MessageDepth(sample), numCurves, count)) {
      status = kStop;
    }
    count = numCurves;
  }
  m_pSample->AddTokens(splitter, 0, count);
  return status;
}

int HuxReaderLAS::ParseWrappedSample(CMemInStream& stream, int sample, int numCurves) {
  if (!ReadDataLine(stream)) return kNoLine;
  {
    NManyTokenSplitter splitter;
    if (SplitDataLine(splitter, m_strLine) != 1) {
      // When the sample before had too few values, its reading took this sample's depth line
      // as one of its own, so the line read here holds values: the sample before is to blame.
      ShowErrorBox(
          "There was a problem reading the depth line of a wrapped sample in the ~A section. "
          "There are probably too few values for the sample at depth %f",
          static_cast<double>(MessageDepth(sample - 1)));
      return kStop;
    }
    NoteSampleDepth(splitter.GetTokenText(0));
    m_pSample->AddTokens(splitter, 0, 1);
  }
  int count = 1;
  while (count < numCurves) {
    if (!ReadDataLine(stream)) return kNoLine;
    NManyTokenSplitter splitter;
    const int found = SplitDataLine(splitter, m_strLine);
    count += found;
    if (count > numCurves) {
      ShowErrorBox(
          "There were problems reading a wrapped sample in the ~A section There may be more "
          "values in this sample than expected, or the previous sample may have too few "
          "values.  Expected %d values, found %d at depth %f.",
          numCurves, count, static_cast<double>(MessageDepth(sample)));
      return kStop;
    }
    m_pSample->AddTokens(splitter, 0, found);
  }
  return kGoOn;
}

int HuxReaderLAS::SplitLine(NManyTokenSplitter& splitter, CString& line) {
  Trim(line);
  splitter.SetText(line.c_str(), static_cast<std::size_t>(line.GetLength()));
  splitter.SetDelimiter(' ', 1);
  splitter.Split();
  return splitter.GetCount();
}

int HuxReaderLAS::QueryForContinue(int kind, const char* text, float depth, int expected,
                                   int found) {
  const double at = static_cast<double>(depth);
  CString message;
  switch (kind) {
    case kTooMany:
      message.Format(
          "There were more curve values found in the ~A section than curves with ~C "
          "definitions. Expected %d values, found %d at depth %f. Continue?",
          expected, found, at);
      break;
    case kTooFew:
      message.Format(
          "Error: there were not enough curve values in the ~A section to match the ~C "
          "definitions. Expected %d values, found %d at depth %f. Continue?",
          expected, found, at);
      break;
    case kNotANumber:
      message.Format("A non-number '%s' was found in the data section at depth %f. Continue?",
                     text ? text : "", at);
      break;
    default:
      break;
  }
  return AfxMessageBox(message, MB_YESNO | MB_ICONERROR, 0) == IDYES ? 1 : 0;
}

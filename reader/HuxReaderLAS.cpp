#include "reader/HuxReaderLAS.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/CException.h"
#include "platform/MessageBox.h"
#include "reader/CountLineFeeds.h"
#include "reader/LasTextWriter.h"
#include "reader/MemoryBudget.h"
#include "util/DecimalScan.h"
#include "util/ErrorBoxes.h"
#include "util/NumericText.h"
#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekWell.h"

namespace {

// An extra line after the last sample counts only beyond this many characters, so that a
// stray end-of-file mark or a few blanks are not reported.
constexpr int kExtraSampleMinLength = 7;

// Whether the text holds a line a sample could be read from before any section line.
bool HoldsDataLine(const char* p, const char* end, bool comments) {
  DataLineSeeker seeker(comments);
  seeker.Feed(p, end);
  return seeker.Found();
}

// Whether depths read run downwards: more of the steps between those that are not null go down
// than up, so that a stray line at either end does not turn the samples over. A block whose
// depths are all depths (the usual case) is summed in vector lanes; another one by one.
bool DepthsDescend(const float* depths, int n) {
  constexpr int kBlock = 1024;
  long long balance = 0;
  float last = 0;
  bool hasLast = false;
  for (int from = 0; from < n; from += kBlock) {
    const int to = std::min(n, from + kBlock);
    int odd = 0;  // a depth in the block that is not finite, or is the null
    for (int i = from; i < to; ++i) {
      std::uint32_t bits;
      std::memcpy(&bits, &depths[i], sizeof bits);
      odd |= static_cast<int>((bits & 0x7f800000u) == 0x7f800000u) | (depths[i] == kDekNullValue);
    }
    if (!odd) {
      int sum = hasLast ? (depths[from] < last) - (depths[from] > last) : 0;
      for (int i = from + 1; i < to; ++i)
        sum += (depths[i] < depths[i - 1]) - (depths[i] > depths[i - 1]);
      balance += sum;
      last = depths[to - 1];
      hasLast = true;
      continue;
    }
    for (int i = from; i < to; ++i) {
      const float d = depths[i];
      if (!std::isfinite(d) || d == kDekNullValue) continue;
      if (hasLast) balance += (d < last) - (d > last);
      last = d;
      hasLast = true;
    }
  }
  return balance > 0;
}

// The stream ended at its first NUL from its position on, where there is one; returns whether
// the bytes after it hold a data line, which is then not read.
bool EndAtNul(CMemInStream& stream, bool comments) {
  const std::size_t at = stream.tellg();
  const char* const end = stream.data() + stream.size();
  const void* nul = std::memchr(stream.data() + at, '\0', stream.size() - at);
  if (!nul) return false;
  const char* const text = static_cast<const char*>(nul);
  stream = CMemInStream(stream.data(), static_cast<std::size_t>(text - stream.data()),
                        CMemInStream::NoNul());
  stream.seekg(at);
  return HoldsDataLine(text + 1, end, comments);
}

}  // namespace

HuxReaderLAS::HuxReaderLAS() = default;

HuxReaderLAS::~HuxReaderLAS() = default;

void HuxReaderLAS::Open(const char* path, unsigned int mode) {
  SetEndOfHeader("~A");
  HuxReaderDek::Open(path, mode);
}

void HuxReaderLAS::Open(CFile&& file, unsigned int mode) {
  SetEndOfHeader("~A");
  HuxReaderDek::Open(std::move(file), mode);
}

int HuxReaderLAS::ReadCurveValues(HuxDekCurve& curve, int first, int count) {
  if (IsHeaderOnly()) return 0;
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
  if (IsHeaderOnly()) return 0;
  const int column = curve.GetIndex() - 1;
  const int count = curve.GetNumSamples();
  // A curve of this load that would only be given a copy of a whole buffer takes the buffer
  // itself, unless another curve has it already.
  if (curve.HasDeferredValues() && column >= 0 && column < m_nNumCurves &&
      static_cast<std::size_t>(count) < m_nBufferSize) {
    std::shared_ptr<float[]>& buffer = m_pCurveData[static_cast<std::size_t>(column)];
    if (buffer.use_count() == 1) {
      curve.AdoptValues(buffer, count);
      if (m_pText) curve.SetText(m_pText->Take(column));
      return count;
    }
  }
  const int read = ReadCurveValues(curve, 0, count);
  if (m_pText && read == count) curve.SetText(m_pText->Take(column));
  return read;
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

float HuxReaderLAS::GetDepth(int i) const { return NarrowToFloat(GetDStart() + i * GetDStep()); }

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
  m_pText.reset();
  m_nSamplesStored = 0;
  m_bReadUnwrapped = false;
  m_bLinesLeft = false;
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
  // The memory checks of this read are answered from one figure (that of the host's load, when
  // it made a budget), whatever its threads take meanwhile.
  const ScopedMemoryBudget budget;
  if (numCurves < 0) numCurves = 0;
  // However the read ends, the entries no sample reached are null.
  struct NullOnExit {
    HuxReaderLAS& reader;
    ~NullOnExit() { reader.NullUnread(); }
  } nullOnExit{*this};

  SeekToData();
  // The length taken by Open: a file cut short since then fails the read below.
  const std::uint64_t position = GetDataStart();
  const std::uint64_t dataSize = GetDataBytes();

  int n = m_nNumSamples;
  const std::uint64_t buffers = IsCountFromData() || n < 0 ? 0 : BufferBytes(numCurves, n);
  // Asked before the buffers are taken: the figure is the one the read began with.
  const bool fits = n >= 0 && FitsMemory(dataSize + 1 + buffers);
  if (!IsCountFromData()) AllocateBuffers(numCurves, n);
  m_pSample = std::make_unique<HuxDekSample>(numCurves);
  if (n < 0) return;  // the header's range gave no usable count; the user has been told

  int status = kGoOn;
  {
    // A section larger than the address space could never be held: refuse it as any
    // allocation that fails, rather than read a part of it.
    if (dataSize >= std::numeric_limits<std::size_t>::max()) throw std::bad_alloc();
    const std::size_t size = static_cast<std::size_t>(dataSize);
    m_ulDataMemory = dataSize + 1 + buffers;
    HeldSection held = ReadHeldSection(position, size, buffers, fits);
    if (held.commas) {
      m_chDelimiter = ',';
      m_departures.commasFound = true;
    }
    if (IsWrapped() && GetReadSettings().forgivingValues &&
        LinesHoldWholeSamples(held.bytes, held.text, numCurves)) {
      m_bReadUnwrapped = true;
      m_departures.readUnwrapped = true;
    }
    if (IsCountFromData()) {
      // Every sample takes at least one line: the buffers hold as many samples as there are.
      n = held.lines;
      // A wrapped sample takes several lines and all its values, each at least one byte (the
      // value or the delimiter after it): what the bytes hold bounds it better.
      if (ReadsWrapped()) {
        const std::uint64_t fit =
            (dataSize + 1) / static_cast<std::uint64_t>(std::max(numCurves, 1));
        if (fit < static_cast<std::uint64_t>(n)) n = static_cast<int>(fit);
      }
      if (!AllocateCountedBuffers(numCurves, n, size)) return;
    }
    CMemInStream stream(held.bytes, held.text, CMemInStream::NoNul());
    StartText(numCurves);
    status = ReadSamples(stream, numCurves, n, held.parallel ? &held.section : nullptr,
                         held.nulSought, held.linesAfterNul);
    if (held.mapped && held.mapped->HasFailed()) {
      // The file was shortened under the parse, which read zeros: nothing it stored is the file's.
      m_pText.reset();
      m_nUnread = 0;
      held.mapped->ThrowIfFailed();
    }
  }  // the bytes of the data section are released here, before the flip
  NullUnread();
  EndText();
  if (status != kGoOn) throw status;
  // Samples counted from the section are turned over what was found (AdoptSamplesFound).
  if (m_bFlipped && !IsCountFromData()) FlipCurves(numCurves, n);
}

bool HuxReaderLAS::AllocateCountedBuffers(int numCurves, int n, std::size_t size) {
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
    return false;
  }
  m_ulDataMemory += BufferBytes(numCurves, n);
  EnsureMemoryFor(BufferBytes(numCurves, n), "the data section", m_file.GetFilePath());
  HoldMemory(BufferBytes(numCurves, n));
  AllocateBuffers(numCurves, n);
  return true;
}

bool HuxReaderLAS::LinesHoldWholeSamples(const char* text, std::size_t length, int numCurves) {
  if (numCurves < 2) return false;  // one value a line reads the same either way
  // The lines are read as the unwrapped read would; what that tells is not this read's.
  m_bReadUnwrapped = true;
  const Departures departures = m_departures;
  CMemInStream probe(text, length, CMemInStream::NoNul());
  int lines = 0;
  bool whole = true;
  while (whole && lines < kUnwrapProbe && ReadDataLine(probe, numCurves + 1)) {
    NManyTokenSplitter splitter;
    whole = SplitDataLine(splitter, m_strLine, numCurves + 1) == numCurves;
    ++lines;
  }
  whole = whole && lines > 0;
  m_departures = departures;
  m_bReadUnwrapped = false;
  return whole;
}

int HuxReaderLAS::ReadSamples(CMemInStream& stream, int numCurves, int n, const Section* parallel,
                              bool nulSought, bool linesAfterNul) {
  const bool comments = GetReadSettings().dataComments;
  // The clean lines before the position hold no NUL: it is looked for from there, once.
  const auto endAtNul = [&] {
    if (!nulSought && EndAtNul(stream, comments)) linesAfterNul = true;
    nulSought = true;
  };
  const bool fast = m_chDelimiter != ',' && numCurves > 0;
  m_columns.clear();
  if (fast) {
    for (const auto& buffer : m_pCurveData) m_columns.push_back(buffer.get());
  }
  int status = kGoOn;
  int i = 0;
  // Wrapped samples span lines, which a chunk cannot count: they are read on one thread.
  // Text is kept in file order: a file with text columns is read on one thread.
  const bool text = m_pText && m_pText->AnyCapture();
  if (fast && !ReadsWrapped() && parallel && !text)
    i = TakeCleanSamplesInParallel(stream, n, *parallel);
  for (; i < n; ++i) {
    if (fast && (i = TakeCleanSamples(stream, i, n)) == n) break;
    endAtNul();
    NullEntry(i);  // the sample may store only some of its values, or none
    if (m_pText) m_pText->ClearEntry(static_cast<std::size_t>(i));
    status = ProcessSample(stream, i, numCurves);
    // The section's end is the end of the samples when they are counted from it.
    if (status == kNoLine && IsCountFromData() && stream.eof()) {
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
  endAtNul();
  // The lines after a NUL are lines not read, unless a section line ended the data before it.
  if (IsCountFromData()) {
    if (status == kGoOn) m_departures.samplesFound = i;
    m_bLinesLeft = status == kGoOn && linesAfterNul && m_departures.sectionLine == 0;
  } else if (status == kGoOn) {
    const char* rest = stream.data() + stream.tellg();
    m_bLinesLeft = linesAfterNul || HoldsDataLine(rest, stream.data() + stream.size(), comments);
    if (ReadLine(&stream, m_strLine) && m_strLine.GetLength() > kExtraSampleMinLength)
      ShowErrorBox("There is an extra sample in this LAS file!");
  }
  return status;
}

void HuxReaderLAS::AdoptSamplesFound(HuxDekWell& well) {
  const int n = std::max(m_departures.samplesFound, 0);
  // A count refused keeps its mark: no samples, and the host learns the data were not read.
  if (m_nNumSamples >= 0) m_nNumSamples = n;
  if (n > 0 && m_nNumCurves > 0) {
    // The range, items included, is the one read, so that the well saves as it was read. An
    // irregular index, or one with no range, runs the way its depths run.
    SetRangeFromDepths(well, m_pCurveData[0].get(), n);
    if (IsDirectionFromData()) m_bFlipped = DepthsDescend(m_pCurveData[0].get(), n) ? 1 : 0;
    if (m_bFlipped) FlipCurves(m_nNumCurves, n);
  }
  well.SetNumSamples(n);
  for (int i = 0; i < well.GetNumCurves(); ++i) well.GetCurveAt(i)->DeferValues(n);
}

int HuxReaderLAS::KeepSamplesRead(HuxDekWell& well) {
  const int n = m_nSamplesStored;
  if (n <= 0 || static_cast<std::size_t>(n) >= m_nBufferSize) return 0;
  // The depths of the samples read are on the header's grid, as a full load's range is, where
  // the header gives one; else (and when the samples are counted, their direction read) the
  // depth column's. The STRT and STOP items follow, so that the well saves as a file that reads
  // back whole.
  bool flip = m_bFlipped != 0;
  if (IsWholeRangeGiven() && GetDStep() != 0 && !IsDirectionFromData()) {
    SetRange(well, GetDStart(), GetDStart() + (n - 1) * GetDStep());
  } else if (m_nNumCurves > 0) {
    SetRangeFromDepths(well, m_pCurveData[0].get(), n);
    if (IsDirectionFromData()) flip = DepthsDescend(m_pCurveData[0].get(), n);
  }
  const std::size_t count = static_cast<std::size_t>(n);
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    HuxDekCurve& curve = *well.GetCurveAt(i);
    curve.ResetValues(n);
    const int column = curve.GetIndex() - 1;
    if (column < 0 || column >= m_nNumCurves) continue;
    const float* source = m_pCurveData[static_cast<std::size_t>(column)].get();
    float* target = curve.GetDataPointer();
    std::copy(source, source + count, target);
    if (flip) std::reverse(target, target + count);
    if (m_pText) curve.SetText(m_pText->Copy(column, n, flip));
  }
  well.SetNumSamples(n);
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
  if (m_pText) m_pText->Reverse(static_cast<int>(count));
}

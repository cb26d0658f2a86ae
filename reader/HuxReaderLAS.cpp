#include "reader/HuxReaderLAS.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "platform/CException.h"
#include "platform/MessageBox.h"
#include "reader/LasTextWriter.h"
#include "util/ErrorBoxes.h"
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
  std::copy(source + first, source + end, target + first);
  return count;
}

int HuxReaderLAS::ReadIntoCRawCurve(HuxDekCurve& curve) {
  return ReadCurveValues(curve, 0, curve.GetNumSamples());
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
  for (int k = 0; k < numCurves; ++k) {
    // Left uninitialised by the allocation: the fill is the one pass over it.
    std::unique_ptr<float[]> buffer(new float[m_nBufferSize]);
    std::fill(buffer.get(), buffer.get() + m_nBufferSize, kDekNullValue);
    m_pCurveData.push_back(std::move(buffer));
  }
  m_nNumCurves = numCurves;
}

void HuxReaderLAS::ReadASCIIData(int numCurves) {
  ReleaseData();
  if (numCurves < 0) numCurves = 0;

  SeekToData();
  // The length taken by Open: a file cut short since then fails the read below.
  const std::uint64_t position = m_file.GetPosition();
  const std::uint64_t dataSize = m_ulSize > position ? m_ulSize - position : 0;

  const int n = m_nNumSamples;
  AllocateBuffers(numCurves, n);
  m_pSample = std::make_unique<HuxDekSample>(numCurves);
  if (n < 0) return;  // the header's range gave no usable count; the user has been told

  int status = kGoOn;
  {
    // A section larger than the address space could never be held: refuse it as any
    // allocation that fails, rather than read a part of it.
    if (dataSize > std::numeric_limits<std::size_t>::max()) throw std::bad_alloc();
    const std::size_t size = static_cast<std::size_t>(dataSize);
    std::unique_ptr<char[]> bytes(new char[size]);  // filled by the read
    if (m_file.Read(bytes.get(), size) < size) {
      throw CFileException(CFileException::endOfFile, -1, m_file.GetFilePath());
    }
    CMemInStream stream(bytes.get(), size);
    for (int i = 0; i < n; ++i) {
      status = ProcessSample(stream, i, numCurves);
      if (status == kNoLine) {
        if (stream.eof()) {
          ShowErrorBox(
              "There are not enough samples in this file to match the start, stop, and step "
              "values.  Expected:%d samples, only found %d samples.",
              n, i);
        } else {
          ShowErrorBox("Error reading the data portion of the file at depth: %f",
                       static_cast<double>(GetDepth(i)));
        }
      }
      if (status != kGoOn) break;
    }
    if (status == kGoOn && ReadLine(&stream, m_strLine) &&
        m_strLine.GetLength() > kExtraSampleMinLength) {
      ShowErrorBox("There is an extra sample in this LAS file!");
    }
  }  // the bytes of the data section are released here, before the flip
  if (status != kGoOn) throw status;
  if (m_bFlipped) FlipCurves(numCurves, n);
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
  // The depths of the first and last sample of the file that were read.
  auto depthOf = [this](int sample) {
    const float value =
        m_nNumCurves > 0 ? m_pCurveData[0][static_cast<std::size_t>(sample)] : kDekNullValue;
    return value != kDekNullValue && std::isfinite(value) ? value : GetDepth(sample);
  };
  const float first = depthOf(0);
  const float last = depthOf(n - 1);
  well.SetNumSamples(n);
  well.SetStart(std::min(first, last));
  well.SetStop(std::max(first, last));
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
  if (status == kGoOn) {
    if (m_pSample->ConvertTokens() != 0 &&
        !QueryForContinue(kNotANumber, m_pSample->GetBadToken(), GetDepth(sample), numCurves, 0)) {
      status = kStop;
    }
    // The values before a non-number are kept whatever the answer. A wrapped sample always
    // holds its depth, so the count is bounded by the buffers as well as by the curves.
    const std::size_t count =
        static_cast<std::size_t>(std::min(m_pSample->GetNumValues(), m_nNumCurves));
    const std::size_t entry = static_cast<std::size_t>(sample);
    const double* values = m_pSample->GetValues();
    // A plain narrowing on the per-value path: on the IEEE hosts we build for a value beyond the
    // float range becomes an infinity (NarrowToFloat's checks cost 3% of a load here).
    for (std::size_t v = 0; v < count; ++v) {
      m_pCurveData[v][entry] = static_cast<float>(values[v]);
    }
    if (count) m_nSamplesStored = sample + 1;
  }
  m_pSample->Clear();
  return status;
}

int HuxReaderLAS::ParseSample(CMemInStream& stream, int sample, int numCurves) {
  if (!ReadLine(&stream, m_strLine)) return kNoLine;
  NManyTokenSplitter splitter;
  int count = SplitLine(splitter, m_strLine);
  int status = kGoOn;
  if (count < numCurves &&
      !QueryForContinue(kTooFew, nullptr, GetDepth(sample), numCurves, count)) {
    status = kStop;
  }
  if (count > numCurves) {
    if (!QueryForContinue(kTooMany, nullptr, GetDepth(sample), numCurves, count)) status = kStop;
    count = numCurves;
  }
  m_pSample->AddTokens(splitter, 0, count);
  return status;
}

int HuxReaderLAS::ParseWrappedSample(CMemInStream& stream, int sample, int numCurves) {
  if (!ReadLine(&stream, m_strLine)) return kNoLine;
  {
    NManyTokenSplitter splitter;
    if (SplitLine(splitter, m_strLine) != 1) {
      // When the sample before had too few values, its reading took this sample's depth line
      // as one of its own, so the line read here holds values: the sample before is to blame.
      ShowErrorBox(
          "There was a problem reading the depth line of a wrapped sample in the ~A section. "
          "There are probably too few values for the sample at depth %f",
          static_cast<double>(GetDepth(sample - 1)));
      return kStop;
    }
    m_pSample->AddTokens(splitter, 0, 1);
  }
  int count = 1;
  while (count < numCurves) {
    if (!ReadLine(&stream, m_strLine)) return kNoLine;
    NManyTokenSplitter splitter;
    const int found = SplitLine(splitter, m_strLine);
    count += found;
    if (count > numCurves) {
      ShowErrorBox(
          "There were problems reading a wrapped sample in the ~A section There may be more "
          "values in this sample than expected, or the previous sample may have too few "
          "values.  Expected %d values, found %d at depth %f.",
          numCurves, count, static_cast<double>(GetDepth(sample)));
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

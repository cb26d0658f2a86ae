#include "reader/HuxReaderPim.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "reader/MemoryBudget.h"
#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekWell.h"

namespace {

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr bool kBigEndianHost = true;
#else
constexpr bool kBigEndianHost = false;
#endif

// The block is little-endian on disk; a big-endian host turns each value around after reading
// and before writing, so that files move between hosts unchanged.
[[maybe_unused]] void SwapValueBytes(float* values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    unsigned char bytes[sizeof(float)];
    std::memcpy(bytes, &values[i], sizeof bytes);
    std::reverse(bytes, bytes + sizeof bytes);
    std::memcpy(&values[i], bytes, sizeof bytes);
  }
}

constexpr std::size_t kValueSize = HuxDekCurve::nSizeofValue;

}  // namespace

void HuxReaderPim::Open(const char* path, unsigned int mode) {
  SetEndOfHeader("~B");
  HuxReaderDek::Open(path, mode);
}

void HuxReaderPim::Open(CFile&& file, unsigned int mode) {
  SetEndOfHeader("~B");
  HuxReaderDek::Open(std::move(file), mode);
}

int HuxReaderPim::ReadIntoCRawCurve(HuxDekCurve& curve) {
  if (IsHeaderOnly()) return 0;
  return ReadCurveValues(curve, 0, curve.GetNumSamples());
}

void HuxReaderPim::CheckSizeOfFile(int numCurves) {
  m_nNumCurves = numCurves > 0 ? numCurves : 0;
  // The curves' arrays of the header's count; a count from the block is checked when found.
  if (!IsCountFromData()) CheckMemoryFor(m_nNumSamples);
}

void HuxReaderPim::CheckMemoryFor(int numSamples) {
  m_ulDataMemory = static_cast<std::uint64_t>(std::max(numSamples, 0)) *
                   static_cast<std::uint64_t>(m_nNumCurves) * kValueSize;
  EnsureMemoryFor(m_ulDataMemory, "the data section", m_file.GetFilePath());
}

void HuxReaderPim::AdoptSamplesFound(HuxDekWell& well) {
  const std::uint64_t held = GetDataBytes();
  const std::uint64_t perSample = static_cast<std::uint64_t>(m_nNumCurves) * kValueSize;
  const std::uint64_t found = perSample ? held / perSample : 0;
  const int n = m_departures.headerCountUsable
                    ? m_departures.headerCount
                    : static_cast<int>(std::min<std::uint64_t>(found, INT_MAX - 1));
  CheckMemoryFor(n);
  m_nNumSamples = n;
  m_departures.samplesFound = n;
  well.SetNumSamples(n);
  for (int i = 0; i < well.GetNumCurves(); ++i) well.GetCurveAt(i)->ResetValues(n);
  // The range is the depths the block holds.
  if (HuxDekCurve* depth = well.GetDepthCurve(); depth && n > 0) {
    ReadIntoCRawCurve(*depth);
    SetRangeFromDepths(well, depth->GetDataPointer(), n);
  }
}

std::uint64_t HuxReaderPim::GetFloatBlockSize(int numCurves) const {
  if (numCurves <= 0 || m_nNumSamples <= 0) return 0;
  return static_cast<std::uint64_t>(numCurves) * static_cast<std::uint64_t>(m_nNumSamples) *
         kValueSize;
}

int HuxReaderPim::GetNumSamplesStored() const {
  if (m_nNumCurves == 0 || m_nNumSamples <= 0 || !IsHeaderLocated()) return 0;
  const std::uint64_t held = GetDataBytes();
  // The last run starts after the others' full runs.
  const std::uint64_t before = GetFloatBlockSize(m_nNumCurves - 1);
  if (held <= before) return 0;
  const std::uint64_t last = (held - before) / kValueSize;
  return static_cast<int>(std::min<std::uint64_t>(last, static_cast<std::uint64_t>(m_nNumSamples)));
}

std::uint64_t HuxReaderPim::SeekToCurveDataAt(int index, int numSamples) {
  // 64-bit arithmetic: a large well's block runs past 2 GiB. The start of a run is counted with
  // a fixed 4 bytes per value, as the block is laid out.
  const std::int64_t offset =
      (static_cast<std::int64_t>(index) - 1) * static_cast<std::int64_t>(numSamples) * 4;
  return m_file.Seek(static_cast<std::int64_t>(GetDataStart()) + offset, CFile::begin);
}

int HuxReaderPim::ReadCurveValues(HuxDekCurve& curve, int first, int count) {
  if (IsHeaderOnly()) return 0;
  const int n = curve.GetNumSamples();
  float* data = curve.GetDataPointer();
  // A host may ask for any range: reading outside the array would overwrite memory.
  if (!data || first < 0 || count <= 0 || first > n - count) return 0;

  // In a flipped file memory element i is value n - 1 - i of the run, so the requested elements
  // are one contiguous stretch of the run, read at once and reversed below.
  const int skip = m_bFlipped ? n - first - count : first;
  SeekToCurveDataAt(curve.GetIndex(), n);
  const std::uint64_t position = m_file.Seek(
      static_cast<std::int64_t>(skip) * static_cast<std::int64_t>(kValueSize), CFile::current);

  // Only whole values are read: a value cut off by the end of the file would otherwise leave a
  // torn float, neither the file's value nor the one the element held.
  const std::uint64_t length = m_file.GetLength();
  const std::uint64_t available = length > position ? (length - position) / kValueSize : 0;
  const std::size_t wanted = static_cast<std::size_t>(
      std::min<std::uint64_t>(static_cast<std::uint64_t>(count), available));
  const std::size_t read = wanted ? m_file.Read(data + first, wanted * kValueSize) : 0;
  const std::size_t values = read / kValueSize;
  if constexpr (kBigEndianHost) SwapValueBytes(data + first, values);

  // The whole requested range is reversed even after a short read, so that every value read
  // lands on its own depth.
  if (m_bFlipped) std::reverse(data + first, data + first + count);
  return static_cast<int>(values);
}

void HuxReaderPim::WriteDataBlock(HuxDekWell& well) {
  if (m_nNumSamples <= 0) return;
  const std::size_t n = static_cast<std::size_t>(m_nNumSamples);
  std::vector<float> staging;
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    const HuxDekCurve* curve = well.GetCurveAt(i);
    const float* data = curve->GetDataPointer();
    const std::size_t held = data ? static_cast<std::size_t>(curve->GetNumSamples()) : 0;
    if (held >= n && !kBigEndianHost) {
      m_file.Write(data, n * kValueSize);
      continue;
    }
    // A short curve is padded so that every run keeps its place in the block.
    staging.assign(n, kDekNullValue);
    if (held) std::copy(data, data + std::min(held, n), staging.begin());
    if constexpr (kBigEndianHost) SwapValueBytes(staging.data(), n);
    m_file.Write(staging.data(), n * kValueSize);
  }
}

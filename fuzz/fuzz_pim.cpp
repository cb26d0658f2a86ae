// Fuzz target: Open and Load of arbitrary bytes through HuxReaderPim, then reads of parts of
// each curve.
//
// Input: the reader input of FuzzSupport.h. Flags: bit 0 loads a second time through the same
// reader, into a new well or, with bit 1, into the first load's well. This reader asks nothing;
// the answer mask gives the range of the partial reads instead (low half: first, high half:
// count, each taken modulo what fits).
//
// Properties, besides the sanitizers' findings:
//   - Load returns (the file does not change while it is read, so no file exception either);
//   - every curve of a new well holds what the file's float block gives it, worked out here
//     from the bytes: the run of column k starts (k - 1) * N * 4 bytes after the line feed that
//     follows the first "~B"; a flipped reader holds the run reversed; a value the file does not
//     hold in full stays -999.25;
//   - a partial read returns how many values it read, at most the count asked for, and when it
//     read them all they are the same values as the whole curve holds there; a range outside the
//     curve reads nothing and changes nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzWell.h"
#include "platform/CException.h"
#include "platform/CFile.h"
#include "reader/HuxReaderPim.h"
#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekWell.h"

namespace {

constexpr float kNull = -999.25f;

// The offset of the float block in the file's bytes: after the line feed that follows the first
// "~B". Returns false when there is none (the reader then reads no header and no block).
bool FindBlock(const std::uint8_t* file, std::size_t size, std::size_t& start) {
  static const char kMarker[] = "~B";
  const std::uint8_t* end = file + size;
  const std::uint8_t* marker = std::search(file, end, kMarker, kMarker + 2);
  if (marker == end) return false;
  const std::uint8_t* newline = std::find(marker + 2, end, '\n');
  if (newline == end) return false;
  start = static_cast<std::size_t>(newline + 1 - file);
  return true;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void CheckBlockValues(const HuxReaderPim& reader, const HuxDekWell& well,
                      const fuzz::ReaderInput& in) {
  std::size_t start = 0;
  const bool located = FindBlock(in.file, in.fileSize, start);
  if (!located) {
    FUZZ_CHECK(well.GetNumCurves() == 0, "curves without a located block");
    return;
  }
  for (int c = 0; c < well.GetNumCurves(); ++c) {
    const HuxDekCurve& curve = *well.GetCurveAt(c);
    const std::uint64_t n = static_cast<std::uint64_t>(curve.GetNumSamples());
    const std::uint64_t run = start + (static_cast<std::uint64_t>(curve.GetIndex()) - 1) * n * 4;
    for (std::uint64_t i = 0; i < n; ++i) {
      const std::uint64_t j = reader.IsFlipped() != 0 ? n - 1 - i : i;
      const std::uint64_t at = run + j * 4;
      float expected = kNull;
      if (at + 4 <= in.fileSize) std::memcpy(&expected, in.file + at, 4);  // little-endian host
      if (!SameBits(curve.GetDataPointer()[i], expected)) {
        std::fprintf(stderr, "curve %d (%s) value %llu\n", c, curve.GetMnem(),
                     static_cast<unsigned long long>(i));
        fuzz::Fail("a curve does not hold what the float block gives it");
      }
    }
  }
}

void CheckPartialReads(HuxReaderPim& reader, HuxDekWell& well, std::uint32_t range) {
  for (int c = 0; c < well.GetNumCurves(); ++c) {
    HuxDekCurve& curve = *well.GetCurveAt(c);
    const int n = curve.GetNumSamples();
    if (n == 0) continue;
    float* values = curve.GetDataPointer();
    const std::vector<float> whole(values, values + n);

    FUZZ_CHECK(
        reader.ReadCurveValues(curve, -1, n) == 0 && reader.ReadCurveValues(curve, 1, n) == 0,
        "a range outside the curve read something");
    FUZZ_CHECK(std::equal(whole.begin(), whole.end(), values, SameBits),
               "a range outside the curve changed it");

    const int first = static_cast<int>((range & 0xFFFFu) % static_cast<std::uint32_t>(n + 1));
    const int count = static_cast<int>((range >> 16) % static_cast<std::uint32_t>(n - first + 1));
    std::fill(values + first, values + first + count, 123.0f);
    const int read = reader.ReadCurveValues(curve, first, count);
    FUZZ_CHECK(0 <= read && read <= count, "a partial read returned a wrong count");
    if (read == count) {
      FUZZ_CHECK(std::equal(whole.begin() + first, whole.begin() + first + count, values + first,
                            SameBits),
                 "a partial read differs from the whole read");
    }
    std::copy(whole.begin(), whole.end(), values);
  }
}

void LoadAndCheck(HuxReaderPim& reader, HuxDekWell& well, bool fresh, const fuzz::ReaderInput& in) {
  try {
    reader.Load(well);
  } catch (const CFileException& e) {
    std::fprintf(stderr, "CFileException cause %d, OS error %ld\n", e.m_cause, e.m_lOsError);
    fuzz::Fail("a file exception while reading a stable file");
  }
  fuzz::CheckWell(well);
  if (fresh) CheckBlockValues(reader, well, in);
  CheckPartialReads(reader, well, in.answers);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::ReaderInput input = fuzz::SplitReaderInput(data, size);
  const std::string& path = fuzz::WriteScratch(0, input.file, input.fileSize);
  fuzz::ScriptedAnswers answers(0);

  HuxReaderPim reader;
  reader.Open(path.c_str(), CFile::modeRead);
  HuxDekWell well;
  LoadAndCheck(reader, well, true, input);
  if (input.flags & 1u) {
    HuxDekWell other;
    const bool same = input.flags & 2u;
    LoadAndCheck(reader, same ? well : other, !same, input);
  }
  return 0;
}

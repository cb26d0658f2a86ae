// HuxReaderPim: the reader of the binary-data variant: the LAS-style text header, closed by a
// "~B" line, then every curve's samples as 32-bit floats, curve after curve.
//
// Float block (from the byte after the line feed that ends the "~B" line; no length, count or
// filler anywhere):
//
//   data start                         + N*4                              + (C-1)*N*4
//   | run of column 1 (N floats) ...   | run of column 2 ...          ... | run of column C |
//
// C is the number of ~C lines, N the sample count the header gives (every curve's
// GetNumSamples()). Each value is an IEEE 754 single, least significant byte first, on every
// host. Within a run, value j belongs to depth STRT + j*STEP as the header states them; when STEP
// is negative the reader is flipped and reverses what it reads, so a curve in memory always runs
// from the smaller depth to the larger. Bytes after the last run are never read.
//
// Ownership: nothing of its own beyond HuxReaderDek; values go into the curve's own array.
//
// Failures: a failed seek or read throws CFileException. A block shorter than the header implies
// is not an error: reads come back short and say how many whole values they delivered; elements
// not reached keep what they held (a value cut off by the end of the file is not read at all).
// A range outside a curve's array, or a curve without one (the loader builds 0-sample curves
// when the header's range is unusable), reads nothing and returns 0.
#pragma once

#include <cstdint>

#include "reader/HuxReaderDek.h"

class HuxReaderPim : public HuxReaderDek {
 public:
  HuxReaderPim() = default;
  ~HuxReaderPim() override = default;

  // Sets the "~B" marker, then opens as HuxReaderDek::Open does (and throws as it does). The
  // marker stays set even when the open fails.
  void Open(const char* path, unsigned int mode) override;
  void Open(CFile&& file, unsigned int mode);

  // Reads samples first .. first + count - 1 of the curve from the file into its array, with one
  // read, and returns the number of whole values read. Every call positions the file from the
  // data start, so calls may come in any order once Load has located the block.
  int ReadCurveValues(HuxDekCurve& curve, int first, int count) override;
  // ReadCurveValues over the whole curve.
  int ReadIntoCRawCurve(HuxDekCurve& curve) override;

  // The bytes of the float block the header describes for numCurves curves: numCurves runs of
  // GetNumSamples() values (0 when the count was refused).
  std::uint64_t GetFloatBlockSize(int numCurves) const;
  // The samples every curve's run holds in full in the file, at most GetNumSamples(): the
  // shortfall of a block cut short falls on the last runs.
  int GetNumSamplesStored() const override;

 protected:
  // Without a usable count in the header (an irregular index, no range), the block's size gives
  // it: every curve a run of the same length. Under countFromData a usable count still lays out
  // the block, and the depths the block holds give the well's range.
  bool CanCountSamples(bool headerCountUsable) const override {
    return !headerCountUsable || GetReadSettings().countFromData;
  }
  void AdoptSamplesFound(HuxDekWell& well) override;

  // The block's size follows from the header alone: there is nothing to check.
  void CheckSizeOfFile(int numCurves) override;
  // Writes the float block after Save's header: GetNumSamples() values of every curve in the
  // well's order, one write per curve. A curve holding fewer values than that count is padded
  // with -999.25; a negative count writes nothing.
  void WriteDataBlock(HuxDekWell& well) override;

 private:
  // The curves' arrays for numSamples samples each, against the memory available.
  void CheckMemoryFor(int numSamples);
  // Positions the file on the first value of the run of column index, and returns the position.
  std::uint64_t SeekToCurveDataAt(int index, int numSamples);

  int m_nNumCurves = 0;  // the ~C lines of the last Load
};

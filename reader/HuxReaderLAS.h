// HuxReaderLAS: the reader of LAS files whose data follow a "~A" line as text, one sample per
// line or, in wrapped files, a depth line followed by value lines; one column per curve, the
// depth first.
//
// Load (shared with the other readers) reads the header and builds the curves, then calls
// CheckSizeOfFile, which reads the data section (a chunk at a time, or in parts on the threads
// the settings give; up to its first NUL, after which nothing is held) and parses it from memory
// into one float buffer per curve, and ReadIntoCRawCurve for each curve, which gives it that
// curve's buffer or a copy of it. Buffer k holds data column k + 1 (the curve whose GetIndex()
// is k + 1): GetNumSamples() + 1 floats, each -999.25 once CheckSizeOfFile has returned or
// thrown unless the file supplied it, the last never written. They are in file order while
// reading and in ascending depth order once CheckSizeOfFile has returned (a file whose STEP is
// negative is reversed; counted samples, whose depths give the direction, once Load has adopted
// them).
//
// Ownership: the reader owns its sample record and its buffers, releases them in its destructor,
// and replaces them when a later Load reads the data again. A buffer handed to a curve is shared
// with it: the reader still reads it (ReadCurveValues copies the curve's values as they are
// now). There are as many buffers as the ~C section has curves, however many.
//
// Failures: a problem in the data is told in a message box (platform/MessageBox.h); the user
// may be asked whether to continue. When reading stops, CheckSizeOfFile throws an int status:
// -10 (the user declined, or a wrapped sample was malformed) or -11 (the data ran out, or an
// empty line came before the last sample). The buffers then keep what was stored, in file
// order. A data section that cannot be read in full throws CFileException (endOfFile) with the
// buffers null-filled; one whose text and buffers the memory available could not hold throws
// CMemoryShortfall (reader/MemoryBudget.h), a CFileException, before they are allocated. A sample
// count below 0 (the header loader has told the user that the depth range is unusable) reads
// nothing and shows nothing; every value stays null.
//
// Under textValues (ReadSettings) the columns of words and dates keep their text
// (reader/TextColumns.h), in the same order as the buffers; each curve is given its column's text
// (HuxDekCurve::SetText) when it is filled, and KeepSamplesRead gives it that of the samples kept.
// A data section with such columns is read on one thread.
//
// Per sample nothing is allocated once the read has begun: a clean sample is taken from the
// section's bytes in place; for any other the line, the per-line splitter and the sample record
// reuse their storage. Threads (ReadSettings::threads) are started only for a section larger
// than ReadSettings::parallelBytes, no more than the memory left holds the stacks of (decided
// before the first starts: reader/MemoryBudget.h), and all have ended when CheckSizeOfFile
// returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/CMemStream.h"
#include "platform/CString.h"
#include "reader/CMappedByteSource.h"
#include "reader/HuxDekSample.h"
#include "reader/HuxReaderDek.h"
#include "reader/TextColumns.h"
#include "util/NManyTokenSplitter.h"

class HuxReaderLAS : public HuxReaderDek {
 public:
  // The int statuses Load throws when the data section cannot be read to its end.
  static constexpr int kStatusStopped =
      -10;  // the user declined, or a wrapped sample was malformed
  static constexpr int kStatusDataRanOut = -11;  // the data ran out, or an empty line came early

  HuxReaderLAS();
  ~HuxReaderLAS() override;

  // Sets the data-section marker to "~A", then opens as HuxReaderDek::Open does.
  void Open(const char* path, unsigned int mode) override;
  void Open(CFile&& file, unsigned int mode);

  // Copies count values of the curve's buffer, from entry first on, into the curve's value
  // array at the same indexes; returns count (nothing is copied for 0 or less). Returns 0 and
  // leaves the curve as it is when no buffer holds its column, or when the range lies outside
  // the buffer or the curve's array.
  int ReadCurveValues(HuxDekCurve& curve, int first, int count) override;
  // ReadCurveValues(curve, 0, curve.GetNumSamples()); a curve whose array is deferred
  // (HuxDekCurve::DeferValues, as Load makes them) takes the buffer itself instead, when it
  // covers the curve and no other curve has taken it.
  int ReadIntoCRawCurve(HuxDekCurve& curve) override;

  // The samples of the last read that hold values from the file: all of them after a complete
  // read; after a stop, those before it (a sample cut short by a non-number the user declined
  // counts, with the values before it).
  int GetNumSamplesStored() const override { return m_nSamplesStored; }
  // After a read of the header's count of samples: the section goes on with a line a sample
  // could be read from (told in a box only when it is long enough to be one). After a read to
  // the section's end, also one that follows its first NUL, where the text read ends.
  bool HasLinesLeft() const { return m_bLinesLeft; }

  // For a host that caught kStatusStopped or kStatusDataRanOut from Load: moves the samples the
  // read stored into the well, so that each curve holds them in ascending depth order as a full
  // load would (a descending file is turned over what was read, not over the header's count),
  // the well's sample count is their number and its start and stop the depths of the first and
  // last sample read: on the header's grid, as a full load's range is, where the header gives
  // one, else the depth column's values. Its first STRT and STOP items follow, so that the well
  // saves as a file that reads back whole.
  // Returns the number of samples; when none was read the well is left as it is.
  int KeepSamplesRead(HuxDekWell& well);

  // The buffers of the last read, as described above: how many, the entries of each (the
  // sample count + 1) and buffer k's first entry (null when there is no such buffer).
  int GetNumBuffers() const { return m_nNumCurves; }
  std::size_t GetBufferEntries() const { return m_nBufferSize; }
  const float* GetBuffer(int k) const {
    return k >= 0 && k < m_nNumCurves ? m_pCurveData[static_cast<std::size_t>(k)].get() : nullptr;
  }

  // Depth of file sample i: STRT + i * STEP (as read, in double precision), as a float.
  float GetDepth(int i) const;
  // The entry that file sample i occupies once the buffers are in depth order.
  int GetFixedSample(int i) const;
  // Positions the file at the start of a curve's block in a float block stored curve after
  // curve after the data-section marker line, and returns that position.
  std::uint64_t SeekToCurveDataAt(int curveIndex, int numSamples);

 protected:
  void CheckSizeOfFile(int numCurves) override;
  void WriteDataBlock(HuxDekWell& well) override;
  // A well whose sample lines would not fit in kMaxLinePiece characters is written wrapped.
  bool WritesWrappedData(const HuxDekWell& well) override;
  bool CanCountSamples(bool) const override { return true; }
  // The samples counted from the data section go to the well: its count, its curves' arrays,
  // its start and stop from the first and last depth read; the buffers in ascending order.
  void AdoptSamplesFound(HuxDekWell& well) override;

 private:
  int m_nNumCurves = 0;                                // buffers in use
  std::vector<std::shared_ptr<float[]>> m_pCurveData;  // one per data column
  std::size_t m_nBufferSize = 0;                       // entries per buffer: sample count + 1
  std::unique_ptr<HuxDekSample> m_pSample;             // the record of the current read
  int m_nSamplesStored = 0;                            // samples of the file holding values
  std::unique_ptr<TextColumns> m_pText;                // under textValues: the columns' text

  // The status of a sample read: go on, or the status CheckSizeOfFile throws.
  static constexpr int kGoOn = 0;
  static constexpr int kStop = kStatusStopped;
  static constexpr int kNoLine = kStatusDataRanOut;

  void ReleaseData();
  void AllocateBuffers(int numCurves, int numSamples);
  // The entries of a sample, and those from m_nUnread on, made null.
  void NullEntry(int sample);
  void NullUnread();
  void ReadASCIIData(int numCurves);
  // Under countFromData: buffers for the n samples the section's lines allow, or, when this file
  // could not fill them, none (the user is told and the count refused); false then.
  bool AllocateCountedBuffers(int numCurves, int n, std::size_t size);
  void FlipCurves(int numCurves, int numSamples);
  // Under textValues: the text columns of this read made (before the samples are read), and,
  // once read, decided and told (the lines whose words were strays counted as non-numbers).
  void StartText(int numCurves);
  void EndText();

  // What a scan of clean samples took: samples up to end (exclusive), the line after them, the
  // depth value of the last and the lines longer than kMaxLinePiece read whole.
  struct CleanRun {
    int end;
    const char* next;
    double depth;
    int longLines;
  };
  // The samples first .. n - 1 whose lines, from line on and starting before limit, are clean
  // (as many values as curves, each a plain decimal alone, each line whole under the settings;
  // wrapped: the depth alone, then lines that end at the last curve), stored straight from the
  // bytes into the buffers, without the record; the first sample not taken may hold some of its
  // values (the caller nulls it). The bytes must end in a NUL. Touches nothing but the buffers'
  // entries of its samples, so that scans of different samples may run at once.
  CleanRun ScanCleanSamples(const char* line, const char* limit, int first, int n) const;
  // ScanCleanSamples with the number scanner of the settings chosen once, not for each value.
  // With Text, the columns that keep text take their tokens' text (TextColumns).
  template <const char* (*Scan)(double&, const char*), bool Text>
  CleanRun ScanCleanRun(const char* line, const char* limit, int first, int n) const;
  // The run goes to the read: the stream is moved past it, the counts follow. Returns its end.
  int KeepCleanRun(CMemInStream& stream, int first, const CleanRun& run);
  // ScanCleanSamples from the stream's position; the first sample not taken is then its next.
  int TakeCleanSamples(CMemInStream& stream, int first, int n);
  // A thread count beyond any machine's is cut.
  static constexpr int kMaxParseThreads = 256;
  // A data section read in parts on several threads: where each part begins (and the size
  // last), the line feeds in each, and the bytes before the first NUL.
  struct Section {
    std::vector<std::size_t> begin;
    std::vector<std::size_t> lineFeeds;
    std::size_t text = 0;
    int Lines() const;  // 1 + the line feeds
  };
  // Reads size bytes at offset into bytes, a part on each of m_nParseThreads threads, and
  // leaves the file after them; throws as the read in one piece does.
  // With mapped, the section's bytes are there already (bytes is mapped): they are only counted.
  Section ReadSectionInParallel(char* bytes, std::uint64_t offset, std::size_t size,
                                const char* mapped = nullptr);
  // TakeCleanSamples(stream, 0, n) of an unwrapped section read by ReadSectionInParallel, a chunk
  // of whole lines on each thread: the samples kept are those before the first line that is not
  // clean, so that the sequential read goes on from there as if it had read them.
  int TakeCleanSamplesInParallel(CMemInStream& stream, int n, const Section& section);
  // The n samples of the section's bytes in the stream into the buffers (the clean ones in
  // parallel when the section was read so), with what their end tells; returns the status.
  // Unless nulSought, the stream is ended at its first NUL where the clean lines stop.
  // linesAfterNul: the bytes after the section's first NUL hold a data line (HasLinesLeft).
  int ReadSamples(CMemInStream& stream, int numCurves, int n, const Section* parallel,
                  bool nulSought, bool linesAfterNul);
  int ProcessSample(CMemInStream& stream, int sample, int numCurves);
  int ParseSample(CMemInStream& stream, int sample, int numCurves);
  int ParseWrappedSample(CMemInStream& stream, int sample, int numCurves);
  // The line's tokens (the first limit of them in the splitter) and how many it holds in all;
  // its right end is trimmed when trimRight is set. With quotes, a value in double quotes is one
  // token (JoinQuotedValues).
  static int SplitLine(NManyTokenSplitter& splitter, CString& line, int limit, bool trimRight,
                       bool quotes = false);
  // Under textValues, the token's text to keep for column t of the sample at entry.
  void KeepTokenText(int t, std::size_t entry, const char* token, bool number, float value);
  // The lines a data line is read in place from beyond this length: only its first values are
  // copied (HeldLength), the others counted where they lie (CountRestOfLine).
  static constexpr std::size_t kBoundedLine = 4096;
  // ReadSettingsLine into m_strLine, a long line's first limit values alone; the rest of it is
  // then m_pLineRest (m_nLineRest bytes, inside the section's bytes).
  int ReadBoundedLine(CMemInStream& stream, std::size_t piece, int limit);
  // The length of the line's start that holds its first limit tokens and whatever Trim and the
  // split take before them; n when the line holds no more, or nothing after them Trim keeps.
  std::size_t HeldLength(const char* text, std::size_t n, int limit) const;
  // The tokens of the rest of the line, as a split of the whole line counts them after limit.
  int CountRestOfLine() const;
  // SplitDataLine of the part of the line held in line.
  int SplitHeldLine(NManyTokenSplitter& splitter, CString& line, int limit);
  // The reading settings' parts of the sample read: the next data line (skipping what they
  // skip), its split at the data delimiter, the conversion of the sample's tokens into the
  // buffers (false when the user declined to go on), the depth a message names, and the line
  // count that bounds the samples counted from the section.
  int ReadDataLine(CMemInStream& stream, int limit);
  // Counting the samples: a line at position at that starts a section ("~" first) ends the
  // data; the stream is left at its end and the line told.
  void EndSectionAt(CMemInStream& stream, std::size_t at);
  // Whether the data are read wrapped: as ~V says, unless its lines each hold a whole sample.
  bool ReadsWrapped() const { return IsWrapped() && !m_bReadUnwrapped; }
  // Under forgivingValues with WRAP YES: whether the first data lines of the text (up to
  // kUnwrapProbe of them) each hold exactly as many values as there are curves, two or more.
  bool LinesHoldWholeSamples(const char* text, std::size_t length, int numCurves);
  static constexpr int kUnwrapProbe = 3;
  int SplitDataLine(NManyTokenSplitter& splitter, CString& line, int limit);
  bool ConvertValues(int sample);
  // A data token's value under the reading settings: kNumber, kNoNumber, or kBeyondFloats for a
  // number whose float is not finite, which forgivingValues takes as a value that is not one.
  enum DataValue { kNoNumber, kNumber, kBeyondFloats };
  DataValue ParseDataValue(double& value, const char* token);
  // The record's values converted already, at most limit of them, stored in the buffers' entries
  // of the sample; returns how many.
  int StoreConvertedValues(int sample, int limit);
  float MessageDepth(int sample) const;
  // A STEP of 0 with the samples counted: each sample's depth is its own, not STRT + i * STEP.
  bool IsIrregularIndex() const { return IsCountFromData() && GetDStep() == 0; }
  void NoteSampleDepth(const char* token);
  // The data section's text as held for the parse: its bytes up to the first NUL (text of them,
  // NUL-terminated), and what all its bytes tell: their lines (1 + their line feeds, as a count
  // of samples), and, under delimiterItem with no DLM item, whether the first line that holds a
  // value holds a comma; with the parts of a read on several threads.
  struct HeldSection {
    std::unique_ptr<char[]> owned;              // the bytes read, or
    std::unique_ptr<CMappedByteSource> mapped;  // the file's own bytes, mapped
    char* bytes = nullptr;
    std::size_t text = 0;
    int lines = 1;
    bool commas = false;
    bool parallel = false;
    bool nulSought = true;       // else text is the whole section, its NUL left to ReadSamples
    bool linesAfterNul = false;  // a data line follows the first NUL (its bytes are not held)
    Section section;
  };
  // Reads the size bytes at position (the file left after them); fits: they and the buffers'
  // bytes fit the memory available (FitsMemory). When they do not, a first pass finds the text
  // and only that is checked and held. The bytes after the first NUL are never held. What is held
  // goes to the load's memory budget, and the threads it is read on are those the rest holds.
  HeldSection ReadHeldSection(std::uint64_t position, std::size_t size, std::uint64_t buffers,
                              bool fits);
  // Reads size bytes from the file's position a chunk at a time into bytes while no NUL has come
  // (after that, and with no bytes at all, into a scratch chunk), taking what they tell (after a
  // NUL, whether a data line follows it); throws CFileException (endOfFile) when the file is
  // shorter.
  // With mapped, the bytes are taken from there (and bytes is mapped).
  void ReadSectionText(char* bytes, std::size_t size, HeldSection& held,
                       const char* mapped = nullptr);
  // Whether the section's bytes from..size at position (in mapped, where it is) hold a data line:
  // those after the first NUL of a section read in parts, read again.
  bool HoldsDataLineAt(std::uint64_t position, std::size_t from, std::size_t size,
                       const char* mapped);
  // The comma guess of a section read in parts: from its text, then, when that holds no value,
  // from the file's bytes after it, up to size.
  bool GuessCommas(const char* text, std::size_t length, std::uint64_t position, std::size_t size);
  // The bytes of the sample buffers for numCurves curves of n samples.
  static std::uint64_t BufferBytes(int numCurves, int n);
  static int QueryForContinue(int kind, const char* text, float depth, int expected, int found);

  std::vector<float*> m_columns;      // the buffers of the clean samples' values
  std::size_t m_nUnread = 0;          // entries from here on hold nothing yet, not even a null
  CString m_strLine;                  // the line being parsed; one string serves every line
  const char* m_pLineRest = nullptr;  // the rest of a long line not copied into m_strLine
  std::size_t m_nLineRest = 0;
  bool m_bWriteWrapped = false;   // the data block of the Save in progress is wrapped
  float m_fSampleDepth = 0;       // the depth the current sample gives (an irregular index)
  bool m_bReadUnwrapped = false;  // WRAP YES, but this read takes one sample a line
  bool m_bLinesLeft = false;      // see HasLinesLeft
  int m_nParseThreads = 1;        // the threads the section is read and parsed on
};

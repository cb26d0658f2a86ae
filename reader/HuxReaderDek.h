// HuxReaderDek: what every reader of LAS-style files shares: the open file, the header text, the
// depth range and flags read from the header, the locating of the data section, the reading and
// cutting of header lines, and the loading of the header into a well (Load) and the writing of a
// well (Save). The concrete readers (HuxReaderLAS for a text "~A" section, HuxReaderPim for a
// "~B" float block) supply the data section through the four pure operations.
//
// Ownership: the reader owns its file (closed by the destructor) and its header text. Items and
// curves it creates go to the well, which owns them; what was added stays in the well when a
// load stops with an exception.
//
// Failures: a file that cannot be opened, read or written throws CFileException, and so does a
// load whose header text, data section or sample arrays would need more memory than is available
// (CMemoryShortfall, reader/MemoryBudget.h, also for such an allocation that fails). Contents that
// break the format are shown in a message box (platform/MessageBox.h); the LAS reader then throws
// an int status. Nothing here catches.
//
// Threads: a reader is used by one thread at a time; loads on different readers may run on
// different threads at once (the header cutter's cursor is per thread). Message boxes go to the
// calling thread's handler (platform/MessageBox.h).
//
// File offsets and sizes are 64-bit. A reader serves one file; it cannot be copied.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/CFile.h"
#include "platform/CMemStream.h"
#include "platform/CString.h"
#include "reader/CDekLine.h"
#include "reader/HuxFileReader.h"
#include "reader/ReadSettings.h"
#include "util/NumericText.h"
#include "wellmodel/NullValue.h"

class HuxDekCurve;
class HuxDekWell;

class HuxReaderDek : public HuxFileReader {
 public:
  // The format's null value: the default of the depth range and the fill of missing samples.
  static constexpr double kNullValue = kDekNullValue;

  HuxReaderDek();
  ~HuxReaderDek() override;
  HuxReaderDek(const HuxReaderDek&) = delete;
  HuxReaderDek& operator=(const HuxReaderDek&) = delete;

  // The capability bits CheckMode tests: reading allowed, writing allowed.
  static constexpr int kModeReadable = 16;
  static constexpr int kModeWritable = 1;

  // Opens the file with the platform's flag word (low four bits: 0 read, 1 write, 2 both) and
  // sets the capability mask: kModeReadable when reading is allowed, kModeWritable when writing
  // is. Throws
  // CFileException (cause and OS error, no file name) when the file cannot be opened; the
  // reader is then left as it was.
  void Open(const char* path, unsigned int mode) override;
  // Open of a file the caller has opened already (with mode), say to detect its format: it is
  // read from its start, and not opened again. A file over bytes in memory (CFile::OpenBytes)
  // reads as a file of them; a UTF-16 one has its text decoded in memory, not in a scratch file.
  void Open(CFile&& file, unsigned int mode);
  void Load(HuxDekWell& well) override;
  // Writes the header text built from the well at offset 0, the marker line, then the data block
  // (WriteDataBlock), and never shortens the file. The sample count written is the reader's own;
  // when that is 0 it becomes the well's and stays so. A well with fewer than four numeric items
  // gets its STRT, STOP, STEP and NULL lines by mnemonic, or from its own range and null value;
  // see reader/HuxReaderDekSave.cpp for the exact text. Throws CFileException when a seek or
  // write fails; what was written stays.
  void Save(HuxDekWell& well) override;

  // Puts count values of the curve, from sample first on, into the curve's value array.
  virtual int ReadCurveValues(HuxDekCurve& curve, int first, int count) = 0;
  // Fills one curve's values once the header is loaded.
  virtual int ReadIntoCRawCurve(HuxDekCurve& curve) = 0;

  // Values a sample count may claim beyond one byte of data each: 8 Mi values, 32 MiB per copy
  // of the samples (the data reader's buffers and the curves hold one copy each).
  static constexpr std::uint64_t kSpareValues = std::uint64_t{1} << 23;

  // The longest piece of a line that ReadLine takes in one call; a longer line is read in pieces.
  static constexpr int kMaxLinePiece = 255;

  // What a host may ask after Open and Load, also after a Load that threw.
  std::uint64_t GetSize() const { return m_ulSize; }  // the file's length, taken by Open
  // The data-section marker and the newline after it were found.
  bool IsHeaderLocated() const { return m_pHeader != nullptr; }
  // Where the data section begins: the first byte after that newline (0 until located).
  std::uint64_t GetDataStart() const { return m_ulDataStart; }
  bool IsVersion1() const { return m_bVersion1 != 0; }
  // The ~V section's VERS value as read; empty when the section gives none.
  const CString& GetVersionText() const { return m_strVersion; }
  // The unit of the STRT line.
  const CString& GetDepthUnit() const { return m_strDepthUnit; }
  // The header's range as read (a descending file keeps its negative step), and the sample
  // count it gives (-1 when it was refused).
  double GetDStart() const { return m_dStart; }
  double GetDStop() const { return m_dStop; }
  double GetDStep() const { return m_dStep; }
  int GetNumSamples() const { return m_nNumSamples; }
  int IsFlipped() const { return m_bFlipped; }
  int IsWrapped() const { return m_bWrapped; }
  // The number of samples the data reader stored values of in the last Load, counted from the
  // first sample of the file: every sample of a complete load, fewer when it stopped.
  virtual int GetNumSamplesStored() const { return 0; }
  // The reading profile of the next Open and Load (the default is the design's behaviour).
  void SetReadSettings(const ReadSettings& settings) { m_settings = settings; }
  const ReadSettings& GetReadSettings() const { return m_settings; }

  // The capability bits of the open file among bits (0 before Open and after a failed one).
  int CheckMode(int bits) const { return m_nMode & bits; }
  // The data-section marker the concrete reader looks for ("~A", "~B").
  const CString& GetEndOfHeader() const { return m_strEndOfHeader; }
  // The header text located (NUL-terminated), or null until located.
  const char* GetHeaderText() const { return m_pHeader.get(); }
  // The reader's file, for what a host may ask of it (open, position, path).
  const CFile& GetOpenFile() const { return m_file; }
  // Whether Load is walking the header text now (a data operation called from Load sees true).
  bool IsWalkingHeader() const { return m_pStream != nullptr; }

  // Header-only loading: the next Loads make the well's items and curves but leave the data
  // section unread: no size check, no samples read or adopted, the curves' values as made. Not a
  // reading rule, so not part of ReadSettings' profiles.
  void SetHeaderOnly(bool headerOnly) { m_bHeaderOnly = headerOnly; }
  bool IsHeaderOnly() const { return m_bHeaderOnly; }

  // An item line of the header outside ~C as the walk that loads it cut it, with the upper-case
  // letter of its section ('\0' before the first section line).
  struct HeaderItemLine {
    char section;
    std::string mnemonic;
    std::string unit;
    std::string value;
    std::string description;
  };
  // When set, each Load records the header's item lines outside ~C in file order, as its walk
  // reads them (also under headerWithoutData, and kept when the load stops after the walk).
  void SetRecordHeaderItems(bool record) { m_bRecordItems = record; }
  // The item lines the last Load recorded; empty when not asked or when no header was walked.
  const std::vector<HeaderItemLine>& GetHeaderItems() const { return m_headerItems; }

  // Puts what Save wrote on disk and closes the file, throwing CFileException when that fails,
  // so that a host learns of a failed write before it uses the file.
  void FinishSave();

 protected:
  // Called by Load once, before any curve is filled, with the number of ~C lines.
  virtual void CheckSizeOfFile(int numCurves) = 0;
  // Writes the data section after Save has written the header.
  virtual void WriteDataBlock(HuxDekWell& well) = 0;
  // Asked by Save before it writes the header, once the sample count is set: whether the data
  // section will be written wrapped, so that the header says WRAP YES.
  virtual bool WritesWrappedData(const HuxDekWell& well) {
    (void)well;
    return false;
  }

  void ClearStuff();

  float GetStart() const { return NarrowToFloat(m_dStart); }
  float GetStop() const { return NarrowToFloat(m_dStop); }
  float GetStep() const { return NarrowToFloat(m_dStep); }
  CFile* GetFile() { return &m_file; }
  void SetEndOfHeader(const char* marker) { m_strEndOfHeader = marker; }

  // Data-section locator.
  void InvalidFile(const char* text);
  int FindStartOfData(std::uint64_t& headerLength, std::uint64_t& dataStart);
  void SetupHeader();
  void SeekToData();
  // The bytes from the data start to the length Open took (0 when the file is shorter).
  std::uint64_t GetDataBytes() const {
    return m_ulSize > m_ulDataStart ? m_ulSize - m_ulDataStart : 0;
  }

  // Header line parsing. ReadLine reads the next line (at most 255 characters a call) and
  // returns 1 when the line read is not empty; see reader/HuxReaderDek.cpp for the exact rule.
  static int ReadLine(CMemInStream* stream, CString& line);
  static void ParseLine(CDekLine* record, const char* text);
  // ReadLine with pieces of at most maxPiece characters.
  static int ReadLine(CMemInStream* stream, CString& line, std::size_t maxPiece);
  // ParseLine, the value ending at the last colon of the line instead of the first when
  // lastColon is set; returns 1 when that made a difference.
  static int ParseLine(CDekLine* record, const char* text, bool lastColon);

  // What the reading settings departed from while reading the file, told at the end of Load.
  struct Departures {
    int longLines = 0;     // lines longer than kMaxLinePiece read whole
    int lastColon = 0;     // item lines whose value ran to a later colon
    int blankLines = 0;    // empty or blank lines skipped
    int dataComments = 0;  // '#' lines of the data section skipped
    int exponents = 0;     // numbers read with an exponent
    int nonNumbers = 0;    // data lines with a value that is not a number (made null)
    double firstNonNumberDepth = 0;
    int fewerValues = 0;  // data lines with fewer values than curves
    int moreValues = 0;   // data lines with more values than curves
    bool byteOrderMark = false;
    bool commasFound = false;  // comma-separated data without a DLM item
    bool utf16 = false;
    bool headerOnly = false;  // no data section: the header was loaded alone
    int headerCount = 0;      // the count STRT, STOP and STEP give (count from data)
    bool headerCountUsable = false;
    int samplesFound = -1;       // counted from the data section; -1 when not
    int sectionLine = 0;         // the file line of a section that ended the counted data; 0: none
    bool readUnwrapped = false;  // WRAP YES over lines that each hold a whole sample
    int decimalCommas = 0;       // data values read with a decimal comma
  };
  // The line limit and the number reader of the settings in force.
  std::size_t LinePiece() const;
  int ParseNumber(double& value, const char* text);
  // The next header or data line under the settings (long lines whole, blank lines skipped).
  int ReadSettingsLine(CMemInStream* stream, CString& line);
  // ReadSettingsLine with pieces of at most maxPiece characters.
  int ReadSettingsLine(CMemInStream* stream, CString& line, std::size_t maxPiece);
  // Called by Load after CheckSizeOfFile when the sample count came from the data section: the
  // concrete reader gives the well and its curves the count it found. The base does nothing.
  virtual void AdoptSamplesFound(HuxDekWell& well) { (void)well; }
  // Whether this reader can count the samples of its data section, given whether the header's
  // count is usable (the LAS reader always can; the binary reader only without a usable count,
  // since the header's count lays out its block).
  virtual bool CanCountSamples(bool headerCountUsable) const {
    (void)headerCountUsable;
    return false;
  }
  void TellDepartures();
  // TellDepartures' part for the data lines and their values.
  void TellDataDepartures();
  // Gives the well's range and its first STRT and STOP items the depths first to last (either
  // way round), so that a well holding fewer samples than its header gave saves as one that
  // reads back whole.
  static void SetRange(HuxDekWell& well, double first, double last);
  // The range of the well, its STRT and STOP items (and the STEP the header did not give) from
  // the first and last of n depths in file order that are not null; true when they descend,
  // false also when there are none.
  bool SetRangeFromDepths(HuxDekWell& well, const float* depths, int n);
  // Under byteOrderMarks, a UTF-16 file opened for reading is replaced by its text as UTF-8.
  void OpenUtf16AsText();

  // Header loading. A sample count the data section could not hold (or a step of 0, or a step
  // against the range) is told to the user once; m_nNumSamples is then -1, the well and every
  // curve get 0 samples, and the data readers read nothing, though they are still called.
  void ResolveWellParams(HuxDekWell& well);
  void SetupStepValues();
  void GatherVersionInfo(CDekLine& record);
  void SetWellData(HuxDekWell& well, CDekLine& record);
  void AddStringParameter(HuxDekWell& well, CDekLine& record);
  // Returns the number, or a quiet NaN when the value is not one (the line became a text item).
  float AddFloatParameter(HuxDekWell& well, CDekLine& record);
  void AddCurve(HuxDekWell& well, CDekLine& record, int index);

  // What STRT, STOP and STEP gave as numbers in this load (bits of the range-given word).
  static constexpr int kStartGiven = 1;
  static constexpr int kStopGiven = 2;
  static constexpr int kStepGiven = 4;
  static constexpr int kWholeRangeGiven = kStartGiven | kStopGiven | kStepGiven;
  // STRT, STOP and STEP were all numbers in this load.
  bool IsWholeRangeGiven() const { return m_nRangeGiven == kWholeRangeGiven; }

  // What the data reader is to do, as the header walk left it: the sample count comes from the
  // data section; ~V gives DLM; the counted samples run the way their depths run.
  bool IsCountFromData() const { return m_bCountFromData; }
  bool IsDelimiterGiven() const { return m_bDelimiterGiven; }
  bool IsDirectionFromData() const { return m_bDirectionFromData; }

  // The reader state the concrete readers share, in the design's order (the hosts ask it
  // through the public queries above).
  std::uint64_t m_ulDataStart = 0;  // first byte after the newline that follows the marker
  std::uint64_t m_ulSize;           // file length, taken by Open
  double m_dStart;                  // STRT as read
  double m_dStop;                   // STOP as read
  double m_dStep;                   // STEP as read, sign included
  CString m_strDepthUnit;           // unit of the STRT line
  int m_nNumSamples;                // samples per curve; -1: the header's count was refused
  // The UTF-16 text of bytes in memory, decoded (OpenUtf16AsText): what m_file then reads.
  std::string m_strDecoded;
  CFile m_file;
  int m_nMode;                        // kModeReadable, kModeWritable
  CMemInStream* m_pStream = nullptr;  // the header stream while Load walks it
  std::unique_ptr<char[]> m_pHeader;  // header text, NUL-terminated; null until located
  CString m_strEndOfHeader;           // data-section marker ("~A", "~B")
  int m_bFlipped;                     // STEP is negative
  int m_bWrapped;                     // ~V says WRAP YES
  int m_bVersion1;                    // ~V gives a version beginning "1."

  // What the concrete readers set while they read or write the data section.
  Departures m_departures;
  char m_chDelimiter = ' ';  // the data delimiter (~V DLM under delimiterItem)
  // What the concrete reader's reading of the data section is to allocate, as it has checked it
  // against the memory available: what an allocation that fails is told to have needed.
  std::uint64_t m_ulDataMemory = 0;

 private:
  // The first NUL before the marker that the last search met (kNoNul: none): the header text
  // ends there for every reader of it, so the bytes after it are not read.
  static constexpr std::uint64_t kNoNul = ~std::uint64_t{0};
  std::uint64_t m_ulHeaderText = kNoNul;
  // The file's first bytes as the last search read them, when the marker and the newline after
  // it lay among them: the header text is then taken from here instead of read again.
  std::unique_ptr<char[]> m_pSearchHead;
  std::size_t m_nSearchHead = 0;
  ReadSettings m_settings;
  bool m_bCountFromData = false;      // this load's sample count comes from the data section
  bool m_bDelimiterGiven = false;     // ~V gives DLM
  bool m_bDirectionFromData = false;  // counted samples run the way their depths run
  CString m_strVersion;               // VERS value of ~V
  int m_nRangeGiven = 0;              // kStartGiven, kStopGiven, kStepGiven
  bool m_bHeaderOnly = false;         // SetHeaderOnly
  bool m_bRecordItems = false;        // SetRecordHeaderItems
  std::vector<HeaderItemLine> m_headerItems;

  // For each duplicated curve name, the first suffix AddCurve has not yet found taken in this
  // load. Names are only ever added, so the search resumes there instead of from _1 (a header
  // of thousands of equal names would otherwise take minutes). Cleared at the start of Load.
  std::map<std::string, int> m_nextCurveSuffix;

  // Loads the header text into the well (the main walk reads m_pStream, which the caller has
  // set over text): items, curves, the range and the sample count (none, and no guard on it,
  // for a header without data).
  void WalkHeader(HuxDekWell& well, const char* text, std::uint64_t dataBytes, bool headerOnly);
  // At the end of a ~W section: the range resolved into the well, and the sample count fixed
  // (and guarded against what the data section could hold).
  void EndWellSection(HuxDekWell& well, int curveLines, std::uint64_t dataBytes, bool headerOnly,
                      bool& countRefused);
  // Under SetRecordHeaderItems: the item line just cut, with its section.
  void RecordItem(char section, const CDekLine& record);
  // The concrete reader's part of Load: the size check, the adoption of counted samples and the
  // filling of every curve.
  void ReadDataSection(HuxDekWell& well);
  // Under headerWithoutData: the whole file taken as the header of a file with no data section.
  void LoadHeaderWithoutData(HuxDekWell& well);
  // Under titleColumns: the header text (text, from the located header) with its ~C lines in
  // the order the ~A title line names the columns, the notice of a first curve that is not the
  // index told; empty when the walk is to take text as it is (reader/IndexCurve.h).
  std::string TitleOrderedHeader(const char* text);
  // Past a UTF-8 byte-order mark, under byteOrderMarks.
  const char* SkipByteOrderMark(const char* text);

  int m_nCurveLines = 0;         // the ~C lines of the last header walked
  CString m_strScratchPath;      // the decoded text of a UTF-16 file while it has a name, removed
                                 // with the reader
  bool m_bDecodedUtf16 = false;  // the file was UTF-16 and is read as its text
};

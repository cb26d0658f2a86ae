// The load operation for applications: the one call a host makes to read a well-log file.
//
//   lasload::LoadOptions options;
//   options.answers = lasload::AnswerPolicy::Yes;        // read past short or odd lines
//   lasload::LoadOutcome outcome = lasload::LoadFile("well.las", options);
//   if (outcome.status == lasload::LoadStatus::FileError) ... outcome.error->message ...
//   const HuxDekWell& well = *outcome.well;              // what was read, whatever the status
//
// LoadFile picks the reader (unless the options name one: a file whose ~Version gives VERS 3.x is
// read as LAS 3.0, any other by its first "~A" or "~B" marker), runs its Open and Load, and returns
// how the load ended instead of throwing: the status, the int the reader threw, the file error,
// every message box the reader showed with its answer, what the reader read from the header, and
// the well with everything that reached it. Boxes are answered by the options, through a handler
// for the calling thread only (ThreadMessageBoxHandler), so loads on several threads at once each
// answer and record their own; the process-wide handler is neither used nor changed. A load that
// would need more memory than is available ends as a FileError whose message gives both sizes; only
// a small allocation that fails (std::bad_alloc) escapes.
//
// A LAS 3.0 load keeps the whole document (every data set) in LoadOutcome::las3 and puts its first
// log into the well (host/Las3Well.h); each message of the document is a box of the load, an
// informing one for a notice and an error box for an error, its text "Line N: " and the message.
//
// The readers (reader/HuxReaderLAS.h, reader/HuxReaderPim.h) stay usable directly, with the
// platform's message-box handler, for hosts that drive them step by step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "las3/Las3Document.h"
#include "platform/MessageBox.h"
#include "reader/ReadSettings.h"
#include "wellmodel/HuxDekWell.h"

class CFileException;

namespace lasload {

enum class InputFormat { Auto, Las, Binary, Las3 };

enum class LoadStatus {
  Loaded,  // the header and every sample the header promises were read, and no error was raised
  // The load went to its end but raised an error box, or a prompt was answered to go on past
  // values it could not read (the values are null or dropped): what was read may be empty or
  // wrong, and loss says what the errors cost. Notices of a profile are no errors.
  LoadedWithErrors,
  Incomplete,     // the data ran out (thrown -11); or the header's range gave no usable sample
                  // count (the reader said so and read no samples); or a binary float block is
                  // shorter than its header describes (see shortfall)
  Stopped,        // a question was answered no, or a wrapped sample was malformed (thrown -10)
  NoDataSection,  // no data-section marker, or no newline after it
  FileError,      // the file could not be opened or read (see error)
};

// How the reader's questions are answered when no answerer is given: Yes consents to go on
// (OK, Yes, Ignore; never Retry, which could loop), No gives the unattended answer of the
// platform (DefaultAnswer). Boxes that only inform are answered OK.
enum class AnswerPolicy { No, Yes };

enum class BoxKind {
  Prompt,  // a box that asks: more than an OK button
  Error,   // an OK box with the error or warning icon
  Notice,  // any other OK box
};

struct BoxRecord {
  BoxKind kind;
  std::string text;
  std::optional<std::string> caption;  // none for an application box
  unsigned int style;
  int answer;
};

struct FileError {
  int cause;     // CFileException's cause
  long osError;  // the operating system's error number, -1 when there is none
  std::string message;
};

// The exception's cause, number and message.
FileError FileErrorOf(const CFileException& exception);

// What the reader read from the file, before the well's ascending range was made.
struct ReaderState {
  double start = kDekNullValue;  // STRT, STOP, STEP as read (a descending file keeps its sign)
  double stop = kDekNullValue;
  double step = kDekNullValue;
  int numSamples = 0;      // the sample count the header gives; -1 when it was refused
  int samplesStored = 0;   // samples the data reader stored values of
  bool linesLeft = false;  // the LAS data section goes on past the header's count of samples
  bool flipped = false;
  bool wrapped = false;
  bool version1 = false;
  std::string version;  // the VERS value read; empty when ~V gives none
  bool headerLocated = false;
  std::string depthUnit;
  std::uint64_t size = 0;       // the file's length
  std::uint64_t dataStart = 0;  // where the data section begins (0 until located)
};

struct LoadOptions {
  InputFormat format = InputFormat::Auto;
  AnswerPolicy answers = AnswerPolicy::No;
  // When set, asked every box in turn (informing boxes too) instead of the policy; returns the
  // button code (IDOK, IDYES, ...). It runs on the loading thread.
  std::function<int(const CMessageBoxRequest&)> answerer;
  // After a LAS load that stopped (-10 or -11), the samples read go into the well
  // (HuxReaderLAS::KeepSamplesRead); false leaves the well as Load leaves it, every value null.
  bool keepSamplesRead = true;
  // The reading profile (ReadSettings::FromName gives "design", "standard", "lenient").
  ReadSettings settings;
  // Only the header: the reader's data-section operations read nothing, so the well gets its
  // items and curves (their values left as made) and the status tells nothing of the data
  // section beyond its marker. For catalogues of many files.
  bool headerOnly = false;
  // Fill LoadOutcome::headerItems.
  bool headerItems = false;
};

// An item line of the header as the file gives it, with the letter of its section.
struct HeaderItem {
  char section;  // 'V', 'W', 'P', ... as the section line gives it, upper case
  std::string mnemonic;
  std::string unit;
  std::string value;
  std::string description;
};

struct LoadOutcome {
  std::string path;
  InputFormat format = InputFormat::Las;  // the reader used: Las, Las3 or Binary
  ReadSettings settings;                  // the profile the file was read with
  LoadStatus status = LoadStatus::Loaded;
  std::optional<int> thrown;             // the LAS reader's status when it stopped (-10 or -11)
  std::optional<FileError> error;        // with FileError
  std::optional<std::string> shortfall;  // a binary float block shorter than its header says
  // With LoadedWithErrors, what the errors cost, as "1 of 24 samples read" or "9345 samples,
  // every value null".
  std::optional<std::string> loss;
  std::vector<BoxRecord> boxes;
  ReaderState reader;
  // With LoadOptions::headerItems, every item line outside ~C, in file order: the well keeps no
  // ~V items and no sections.
  std::vector<HeaderItem> headerItems;
  std::unique_ptr<HuxDekWell> well;  // never null; after a stop, the samples read (see options)
  // With Las3, the document read, every data set of it; null otherwise.
  std::shared_ptr<const las3::Document> las3;
};

LoadOutcome LoadFile(const std::string& path, const LoadOptions& options = {});
// LoadFile of a file's bytes held in memory, which the caller keeps alive and unchanged until it
// returns: they are read where they are, and no file is made of them (the LAS reader holds its
// own copy of a data section to parse, as for a file that cannot be mapped). The outcome is the
// one LoadFile gives for a file of those bytes named name (its path, its messages), but that
// nothing can fail to open or read; name need not be a path.
LoadOutcome LoadBytes(const void* bytes, std::size_t size, const std::string& name,
                      const LoadOptions& options = {});

// Las3 for a file whose ~Version gives VERS 3.x; else the kind of the first "~A" or "~B" marker
// in the file: LAS when there is neither, or when the file cannot be read (the reader then says
// why in its own words).
InputFormat DetectFormat(const std::string& path);
// The same for a file's bytes held in memory (LoadBytes), named name in nothing but its open.
InputFormat DetectFormat(const void* bytes, std::size_t size, const std::string& name);

// The words every host takes and shows (the command's options, the catalog, the Python package),
// each list in the order a help text gives them; a Parse function takes exactly its list's words.
//
// "las", "las3", "binary" ("auto" for Auto).
const char* FormatName(InputFormat format);
std::optional<InputFormat> ParseFormat(const std::string& word);
const std::vector<std::string>& FormatWords();  // "las", "las3", "binary", "auto"
// "no", "yes".
const char* AnswerPolicyName(AnswerPolicy policy);
std::optional<AnswerPolicy> ParseAnswerPolicy(const std::string& word);
const std::vector<std::string>& AnswerWords();  // "yes", "no"
// The reading profiles by name: "design", "standard", "lenient" (ReadSettings::FromName).
const std::vector<std::string>& ProfileWords();
// "loaded", "loaded-with-errors", "incomplete", "stopped", "no-data-section", "file-error".
const char* StatusName(LoadStatus status);
// "prompt", "error", "notice".
const char* BoxKindName(BoxKind kind);
BoxKind KindOfBox(unsigned int style);
// The answer that consents to go on for a box of this style (see AnswerPolicy).
int ConsentAnswer(unsigned int style);

}  // namespace lasload

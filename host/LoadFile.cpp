#include "host/LoadFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "host/Las3Well.h"
#include "las3/Las3Reader.h"
#include "platform/CException.h"
#include "platform/CFile.h"
#include "reader/HuxReaderLAS.h"
#include "reader/HuxReaderPim.h"
#include "reader/MemoryBudget.h"
#include "wellmodel/HuxDekCurve.h"

namespace lasload {

namespace {

// What a load reads: the file at a path, or a file's bytes that the caller holds in memory.
struct Input {
  const std::string& name;  // the path; for bytes, the name messages give them
  const char* bytes;        // with inMemory, the first of size bytes
  std::uint64_t size;
  bool inMemory;
};

// A directory or a pipe opens, but cannot be read as a file: a pipe would be read once by the
// format detection and then waited on for ever by the reader.
std::optional<FileError> RefuseNonFile(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status))
    return std::nullopt;  // the reader's open reports what is wrong with it
  if (std::filesystem::is_directory(status)) {
#ifdef EISDIR
    const long osError = EISDIR;
#else
    const long osError = -1;
#endif
    return FileError{CFileException::accessDenied, osError, "the path is a directory, not a file"};
  }
  return FileError{CFileException::genericException, -1,
                   "not a regular file (a pipe, socket or device): save its contents to a file "
                   "first"};
}

// The head of a file read for its version (the whole of what that needs) and its marker.
constexpr std::size_t kDetectBlock = std::size_t{64} << 10;

// DetectFormat of an open file, read from where it stands (its start); none when a read fails.
// The first block read answers both questions, the version and the marker: most files need no
// other.
std::optional<InputFormat> DetectFormatOf(CFile& file) {
  std::unique_ptr<char[]> buffer(new char[kDetectBlock]);
  try {
    std::size_t n = file.Read(buffer.get(), kDetectBlock);
    if (las3::IsLas3Text(std::string_view(buffer.get(), n))) return InputFormat::Las3;
    bool tilde = false;  // the last byte of the previous block was '~'
    for (; n > 0; n = file.Read(buffer.get(), kDetectBlock)) {
      const char* const start = buffer.get();
      if (tilde && start[0] == 'A') return InputFormat::Las;
      if (tilde && start[0] == 'B') return InputFormat::Binary;
      // From one '~' to the next at memchr's pace: a header gigabytes long is searched as fast
      // as it is read.
      for (const char* p = start; (p = static_cast<const char*>(std::memchr(
                                       p, '~', static_cast<std::size_t>(start + n - p))));
           ++p) {
        if (p + 1 == start + n) break;
        if (p[1] == 'A') return InputFormat::Las;
        if (p[1] == 'B') return InputFormat::Binary;
      }
      tilde = start[n - 1] == '~';
    }
  } catch (const CFileException&) {
    return std::nullopt;
  }
  return InputFormat::Las;
}

ReaderState StateOf(const HuxReaderDek& reader) {
  ReaderState state;
  state.start = reader.GetDStart();
  state.stop = reader.GetDStop();
  state.step = reader.GetDStep();
  state.numSamples = reader.GetNumSamples();
  state.samplesStored = reader.GetNumSamplesStored();
  state.flipped = reader.IsFlipped() != 0;
  state.wrapped = reader.IsWrapped() != 0;
  state.version1 = reader.IsVersion1();
  state.version = reader.GetVersionText().c_str();
  state.headerLocated = reader.IsHeaderLocated();
  state.depthUnit = reader.GetDepthUnit().c_str();
  state.size = reader.GetSize();
  state.dataStart = reader.GetDataStart();
  return state;
}

// The binary reader takes a short float block without a word, leaving the values it did not
// reach null: the outcome says the data ran out.
void CheckFloatBlock(const HuxReaderPim& reader, LoadOutcome& outcome) {
  const std::uint64_t expected = reader.GetFloatBlockSize(outcome.well->GetNumCurves());
  const std::uint64_t size = reader.GetSize();
  const std::uint64_t start = reader.GetDataStart();
  const std::uint64_t held = size > start ? size - start : 0;
  if (held < expected) {
    outcome.status = LoadStatus::Incomplete;
    outcome.shortfall = "the float block holds " + std::to_string(held) + " of the " +
                        std::to_string(expected) +
                        " bytes its header describes; the values after them are null";
  }
}

// The reader's record of the header's item lines, as the host gives them.
std::vector<HeaderItem> HeaderItemsOf(const HuxReaderDek& reader) {
  std::vector<HeaderItem> items;
  items.reserve(reader.GetHeaderItems().size());
  for (const HuxReaderDek::HeaderItemLine& line : reader.GetHeaderItems())
    items.push_back(
        HeaderItem{line.section, line.mnemonic, line.unit, line.value, line.description});
  return items;
}

// The design's own reader; under headerOnly its data-section operations read nothing.
template <class Reader>
void LoadWith(const Input& input, const LoadOptions& options, CFile& opened, LoadOutcome& outcome) {
  Reader reader;
  reader.SetReadSettings(options.settings);
  reader.SetHeaderOnly(options.headerOnly);
  reader.SetRecordHeaderItems(options.headerItems);
  try {
    if (opened.IsOpen()) {
      reader.Open(std::move(opened), CFile::modeRead);
    } else {
      reader.Open(input.name.c_str(), CFile::modeRead);
    }
    reader.Load(*outcome.well);
    if (!reader.IsHeaderLocated()) {
      outcome.status = LoadStatus::NoDataSection;
    } else if (reader.GetNumSamples() < 0) {
      // The header's range gives no sample count the file could hold: the reader has said so
      // and read no samples. The well lacks the data its header promises, as when the data run
      // out, and a host must not take that for a load.
      outcome.status = LoadStatus::Incomplete;
    } else if constexpr (std::is_same_v<Reader, HuxReaderPim>) {
      CheckFloatBlock(reader, outcome);
    }
  } catch (const CFileException& e) {
    outcome.status = LoadStatus::FileError;
    outcome.error = FileErrorOf(e);
  } catch (int status) {
    outcome.thrown = status;
    outcome.status =
        status == HuxReaderLAS::kStatusDataRanOut ? LoadStatus::Incomplete : LoadStatus::Stopped;
    if constexpr (std::is_same_v<Reader, HuxReaderLAS>) {
      if (options.keepSamplesRead) reader.KeepSamplesRead(*outcome.well);
    }
  }
  outcome.reader = StateOf(reader);
  if constexpr (std::is_same_v<Reader, HuxReaderLAS>)
    outcome.reader.linesLeft = reader.HasLinesLeft();
  // Every item line of the header walked, also when the load stopped after the walk.
  if (options.headerItems && outcome.status != LoadStatus::FileError)
    outcome.headerItems = HeaderItemsOf(reader);
}

// The LAS 3.0 reader: the whole document, its first log into the well, and each of its messages a
// box of the load, shown as the design's readers show theirs so that every host tells them alike.
void LoadLas3(const Input& input, const LoadOptions& options, LoadOutcome& outcome) {
  las3::ReadOptions read;
  read.headerOnly = options.headerOnly;
  read.threads = options.settings.threads;
  std::shared_ptr<las3::Document> doc;
  try {
    doc = std::make_shared<las3::Document>(
        input.inMemory
            ? las3::ReadBytes(std::string_view(input.bytes, static_cast<std::size_t>(input.size)),
                              input.name, read)
            : las3::ReadFile(input.name, read));
  } catch (const CFileException& e) {
    outcome.status = LoadStatus::FileError;
    outcome.error = FileErrorOf(e);
    return;
  }
  for (const las3::Message& message : doc->messages) {
    const std::string text = message.line > 0
                                 ? "Line " + std::to_string(message.line) + ": " + message.text
                                 : message.text;
    const bool error = message.severity == las3::Message::Severity::Error;
    AfxMessageBox(text.c_str(), MB_OK | (error ? MB_ICONWARNING : MB_ICONINFORMATION), 0);
  }
  outcome.reader = FillLas3Well(*doc, options.settings, options.headerOnly, *outcome.well);
  if (input.inMemory) {
    outcome.reader.size = input.size;
  } else {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(input.name, ec);
    if (!ec) outcome.reader.size = size;
  }
  if (options.headerItems) outcome.headerItems = Las3HeaderItems(*doc);
  outcome.las3 = std::move(doc);
}

// A load that went to its end raised an error when the reader showed an error box, or asked a
// question that was answered to go on: each "Continue?" takes its sample with the values it
// could not read null or dropped. A notice only informs. (Data lines left unread show no box
// when they are short: the reader's state tells those.)
bool RaisedErrors(const std::vector<BoxRecord>& boxes) {
  return std::any_of(boxes.begin(), boxes.end(), [](const BoxRecord& box) {
    return box.kind == BoxKind::Error ||
           (box.kind == BoxKind::Prompt && box.answer == ConsentAnswer(box.style));
  });
}

// The lines of a LAS data section that would each be a sample of an unwrapped file: those not
// blank (NULs, a file's padding, are blanks here), nor a comment the settings skip, up to a
// section line; those after a NUL too, which the reader did not read. Read again from the file (or
// the bytes), as the reader has released its copy: only a load that raised errors pays for it.
class DataLineCounter {
 public:
  explicit DataLineCounter(const ReadSettings& settings) : m_bComments(settings.dataComments) {}
  // Counts the lines of the next piece; false once a section line has ended the count.
  bool Feed(const char* piece, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      const char c = piece[i];
      if (c == '\n') {
        m_bAtStart = true;
      } else if (m_bAtStart && c != ' ' && c != '\t' && c != '\r' && c != '\0') {
        m_bAtStart = false;
        if (c == '~') return false;
        if (c != '#' || !m_bComments) ++m_nLines;
      }
    }
    return true;
  }
  long long Lines() const { return m_nLines; }

 private:
  bool m_bComments;
  long long m_nLines = 0;
  bool m_bAtStart = true;  // no character but blanks yet on this line
};

long long CountDataLines(const Input& input, std::uint64_t dataStart,
                         const ReadSettings& settings) {
  DataLineCounter counter(settings);
  if (input.inMemory) {
    if (dataStart < input.size)
      counter.Feed(input.bytes + dataStart, static_cast<std::size_t>(input.size - dataStart));
    return counter.Lines();
  }
  std::ifstream file(input.name, std::ios::binary);
  file.seekg(static_cast<std::streamoff>(dataStart));
  if (!file) return 0;
  char buffer[65536];
  while ((file.read(buffer, sizeof buffer) || file.gcount() > 0) &&
         counter.Feed(buffer, static_cast<std::size_t>(file.gcount()))) {
  }
  return counter.Lines();
}

std::string Samples(long long n) { return std::to_string(n) + (n == 1 ? " sample" : " samples"); }

// What the errors of a load cost, from what the well holds against what the file gives.
std::string LossOf(const Input& input, const LoadOutcome& outcome) {
  const HuxDekWell& well = *outcome.well;
  const int samples = std::max(well.GetNumSamples(), 0);
  long long values = 0;
  long long nulls = 0;
  for (int c = 0; c < well.GetNumCurves(); ++c) {
    const HuxDekCurve& curve = *well.GetCurveAt(c);
    const float* data = curve.GetDataPointer();
    for (int i = 0; data && i < curve.GetNumSamples(); ++i, ++values) {
      const float v = data[i];
      if (IsNullSample(v, well.GetNull())) ++nulls;
    }
  }
  if (samples > 0 && values > 0 && nulls == values) return Samples(samples) + ", every value null";
  // Wrapped samples take lines of their own numbers: their lines count no samples.
  if (outcome.format == InputFormat::Las && !outcome.reader.wrapped) {
    const long long lines = CountDataLines(input, outcome.reader.dataStart, outcome.settings);
    if (lines > samples) return std::to_string(samples) + " of " + Samples(lines) + " read";
  }
  if (nulls > 0)
    return Samples(samples) + ", " + std::to_string(nulls) + " of " + std::to_string(values) +
           " values null";
  return Samples(samples) + " read";
}

}  // namespace

FileError FileErrorOf(const CFileException& exception) {
  char message[512];
  exception.GetErrorMessage(message, sizeof message);
  return FileError{exception.m_cause, exception.m_lOsError, message};
}

BoxKind KindOfBox(unsigned int style) {
  if ((style & MB_TYPEMASK) != MB_OK) return BoxKind::Prompt;
  const unsigned int icon = style & MB_ICONMASK;
  return icon == MB_ICONERROR || icon == MB_ICONWARNING ? BoxKind::Error : BoxKind::Notice;
}

int ConsentAnswer(unsigned int style) {
  switch (style & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL:
      return IDOK;
    case MB_ABORTRETRYIGNORE:
      return IDIGNORE;
    case MB_YESNOCANCEL:
    case MB_YESNO:
      return IDYES;
    default:
      return DefaultAnswer(style);
  }
}

namespace {

// LoadFile and LoadBytes: the readers read the bytes in memory as they read a file.
LoadOutcome Load(const Input& input, const LoadOptions& options) {
  // Every memory check of the load answered from one figure, read before it starts a thread.
  const ScopedMemoryBudget budget;
  LoadOutcome outcome;
  outcome.path = input.name;
  outcome.settings = options.settings;
  outcome.well = std::make_unique<HuxDekWell>();
  if (std::optional<FileError> refused =
          input.inMemory ? std::nullopt : RefuseNonFile(input.name)) {
    outcome.format = options.format == InputFormat::Auto ? InputFormat::Las : options.format;
    outcome.status = LoadStatus::FileError;
    outcome.error = std::move(refused);
    return outcome;
  }
  // The file the detection opened is the one the reader reads: it is opened once. Bytes in memory
  // are opened as a file of their own, which cannot fail.
  CFile opened;
  const auto open = [&] {
    return input.inMemory ? opened.OpenBytes(input.bytes, input.size, input.name.c_str())
                          : opened.Open(input.name.c_str(), CFile::modeRead);
  };
  outcome.format = options.format;
  if (options.format == InputFormat::Auto) {
    outcome.format = InputFormat::Las;
    if (open()) {
      const std::optional<InputFormat> detected = DetectFormatOf(opened);
      if (detected) outcome.format = *detected;
      if (!detected || *detected == InputFormat::Las3) opened = CFile();  // read by path
    }
  }
  if (input.inMemory && !opened.IsOpen() && outcome.format != InputFormat::Las3) open();

  ThreadMessageBoxHandler handler([&](const CMessageBoxRequest& request) {
    int answer;
    if (options.answerer) {
      answer = options.answerer(request);
    } else if ((request.style & MB_TYPEMASK) == MB_OK) {
      answer = IDOK;
    } else {
      answer = options.answers == AnswerPolicy::Yes ? ConsentAnswer(request.style)
                                                    : DefaultAnswer(request.style);
    }
    BoxRecord record{KindOfBox(request.style), request.text, std::nullopt, request.style, answer};
    if (request.caption) record.caption = request.caption;
    outcome.boxes.push_back(std::move(record));
    return answer;
  });
  if (outcome.format == InputFormat::Binary) {
    LoadWith<HuxReaderPim>(input, options, opened, outcome);
  } else if (outcome.format == InputFormat::Las3) {
    LoadLas3(input, options, outcome);
  } else {
    LoadWith<HuxReaderLAS>(input, options, opened, outcome);
  }
  // Only the header read tells nothing of the data.
  if (outcome.status == LoadStatus::Loaded && !options.headerOnly &&
      (RaisedErrors(outcome.boxes) || outcome.reader.linesLeft)) {
    outcome.status = LoadStatus::LoadedWithErrors;
    outcome.loss = LossOf(input, outcome);
  }
  return outcome;
}

}  // namespace

LoadOutcome LoadFile(const std::string& path, const LoadOptions& options) {
  return Load(Input{path, nullptr, 0, false}, options);
}

LoadOutcome LoadBytes(const void* bytes, std::size_t size, const std::string& name,
                      const LoadOptions& options) {
  return Load(Input{name, static_cast<const char*>(bytes), size, true}, options);
}

InputFormat DetectFormat(const std::string& path) {
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeRead)) return InputFormat::Las;
  return DetectFormatOf(file).value_or(InputFormat::Las);
}

InputFormat DetectFormat(const void* bytes, std::size_t size, const std::string& name) {
  CFile file;
  if (!file.OpenBytes(bytes, size, name.c_str())) return InputFormat::Las;
  return DetectFormatOf(file).value_or(InputFormat::Las);
}

const char* FormatName(InputFormat format) {
  switch (format) {
    case InputFormat::Auto:
      return "auto";
    case InputFormat::Las:
      return "las";
    case InputFormat::Las3:
      return "las3";
    case InputFormat::Binary:
      return "binary";
  }
  return "las";
}

std::optional<InputFormat> ParseFormat(const std::string& word) {
  for (const InputFormat format :
       {InputFormat::Las, InputFormat::Las3, InputFormat::Binary, InputFormat::Auto}) {
    if (word == FormatName(format)) return format;
  }
  return std::nullopt;
}

const std::vector<std::string>& FormatWords() {
  static const std::vector<std::string> words{"las", "las3", "binary", "auto"};
  return words;
}

const char* AnswerPolicyName(AnswerPolicy policy) {
  return policy == AnswerPolicy::Yes ? "yes" : "no";
}

std::optional<AnswerPolicy> ParseAnswerPolicy(const std::string& word) {
  if (word == "yes") return AnswerPolicy::Yes;
  if (word == "no") return AnswerPolicy::No;
  return std::nullopt;
}

const std::vector<std::string>& AnswerWords() {
  static const std::vector<std::string> words{"yes", "no"};
  return words;
}

const std::vector<std::string>& ProfileWords() {
  static const std::vector<std::string> words{"design", "standard", "lenient"};
  return words;
}

const char* StatusName(LoadStatus status) {
  switch (status) {
    case LoadStatus::Loaded:
      return "loaded";
    case LoadStatus::LoadedWithErrors:
      return "loaded-with-errors";
    case LoadStatus::Incomplete:
      return "incomplete";
    case LoadStatus::Stopped:
      return "stopped";
    case LoadStatus::NoDataSection:
      return "no-data-section";
    case LoadStatus::FileError:
      return "file-error";
  }
  return "loaded";
}

const char* BoxKindName(BoxKind kind) {
  switch (kind) {
    case BoxKind::Prompt:
      return "prompt";
    case BoxKind::Error:
      return "error";
    case BoxKind::Notice:
      return "notice";
  }
  return "notice";
}

}  // namespace lasload

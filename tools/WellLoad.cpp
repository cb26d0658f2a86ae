#include "tools/WellLoad.h"

#include <cstdio>
#include <memory>

#include "platform/CException.h"
#include "platform/CFile.h"
#include "reader/HuxReaderLAS.h"
#include "reader/HuxReaderPim.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload_tool {

namespace {

// The LAS reader's status when no line was delivered: the data ran out.
constexpr int kStatusNoLine = -11;

template <class Reader>
LoadResult LoadWith(const std::string& path, InputFormat format, HuxDekWell& well) {
  LoadResult result;
  result.format = format;
  Inspect<Reader> reader;
  try {
    reader.Open(path.c_str(), CFile::modeRead);
    reader.Load(well);
    const ReaderState state = reader.State();
    if (!state.headerLocated) {
      result.status = LoadStatus::NoDataSection;
    } else if (state.numSamples < 0) {
      // The header's range gives no sample count the file could hold: the reader has said so
      // and read no samples. The well lacks the data its header promises, as when the data run
      // out, and a script must not take that for a load.
      result.status = LoadStatus::Incomplete;
    } else if (format == InputFormat::Binary) {
      // The binary reader takes a short float block without a word, leaving the values it did
      // not reach null; the command tells the data ran out.
      const std::uint64_t expected = static_cast<std::uint64_t>(well.GetNumCurves()) *
                                     static_cast<std::uint64_t>(state.numSamples) * 4;
      const std::uint64_t held = state.size > state.dataStart ? state.size - state.dataStart : 0;
      if (held < expected) {
        result.status = LoadStatus::Incomplete;
        result.shortfall = "the float block holds " + std::to_string(held) + " of the " +
                           std::to_string(expected) +
                           " bytes its header describes; the values after them are null";
      }
    }
  } catch (const CFileException& e) {
    result.status = LoadStatus::FileError;
    result.error = DescribeFileError(e);
  } catch (int status) {
    result.thrown = status;
    result.status = status == kStatusNoLine ? LoadStatus::Incomplete : LoadStatus::Stopped;
  }
  result.reader = reader.State();
  return result;
}

}  // namespace

InputFormat DetectFormat(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return InputFormat::Las;
  char buffer[65536];
  bool tilde = false;  // the last byte of the previous block was '~'
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    for (std::size_t i = 0; i < n; ++i) {
      const char c = buffer[i];
      if (tilde && c == 'A') return InputFormat::Las;
      if (tilde && c == 'B') return InputFormat::Binary;
      tilde = c == '~';
    }
  }
  return InputFormat::Las;
}

LoadResult LoadWell(const std::string& path, InputFormat format, HuxDekWell& well) {
  return format == InputFormat::Binary ? LoadWith<HuxReaderPim>(path, format, well)
                                       : LoadWith<HuxReaderLAS>(path, format, well);
}

const char* FormatName(InputFormat format) {
  return format == InputFormat::Binary ? "binary" : "las";
}

const char* StatusName(LoadStatus status) {
  switch (status) {
    case LoadStatus::Loaded:
      return "loaded";
    case LoadStatus::FileError:
      return "file-error";
    case LoadStatus::NoDataSection:
      return "no-data-section";
    case LoadStatus::Stopped:
      return "stopped";
    case LoadStatus::Incomplete:
      return "incomplete";
  }
  return "loaded";
}

int ExitStatus(LoadStatus status) {
  switch (status) {
    case LoadStatus::Loaded:
      return 0;
    case LoadStatus::FileError:
      return 3;
    case LoadStatus::NoDataSection:
      return 4;
    case LoadStatus::Stopped:
      return 5;
    case LoadStatus::Incomplete:
      return 6;
  }
  return 0;
}

FileError DescribeFileError(const CFileException& exception) {
  char message[512];
  exception.GetErrorMessage(message, sizeof message);
  return FileError{exception.m_cause, exception.m_lOsError, message};
}

}  // namespace lasload_tool

// Loading a file for the command: the choice of reader, the load itself, and what the load ended
// with, as the outputs and the exit status need it.
//
// LoadWell never throws for what a file holds or for a file that cannot be opened or read: the
// outcome is in the result, and whatever reached the well before a stop stays in it. Message
// boxes go to the handler installed by the caller (BoxRecorder).
#pragma once

#include <optional>
#include <string>

#include "tools/ReaderAccess.h"

class HuxDekWell;

namespace lasload_tool {

enum class InputFormat { Las, Binary };
enum class LoadStatus { Loaded, FileError, NoDataSection, Stopped, Incomplete };

struct FileError {
  int cause;
  long osError;
  std::string message;  // the file exception's own message
};

// Incomplete is also the status of a header whose depth range gives no usable sample count (the
// reader has told the user and read no samples), and of a binary file whose float block is
// shorter than its header describes (which the reader takes without a word: shortfall says it).
// thrown then stays empty.
struct LoadResult {
  InputFormat format = InputFormat::Las;
  LoadStatus status = LoadStatus::Loaded;
  std::optional<int> thrown;  // the data reader's status (-10 or -11) when it stopped
  std::optional<FileError> error;
  ReaderState reader{};
  std::optional<std::string> shortfall;
};

// The kind of the first "~A" or "~B" marker in the file; LAS when there is neither, or when the
// file cannot be read (the reader then reports it in its own words).
InputFormat DetectFormat(const std::string& path);

LoadResult LoadWell(const std::string& path, InputFormat format, HuxDekWell& well);

// "las" or "binary".
const char* FormatName(InputFormat format);
// "loaded", "file-error", "no-data-section", "stopped", "incomplete".
const char* StatusName(LoadStatus status);
// The command's exit status for a load: 0, 3, 4, 5 or 6.
int ExitStatus(LoadStatus status);

// The message of a file exception, as the platform gives it.
FileError DescribeFileError(const class CFileException& exception);

}  // namespace lasload_tool

// The command's exit statuses, one for each way a run can end; tools/README.md lists them.
#pragma once

#include "host/LoadFile.h"

namespace lasload_tool {

enum class ExitCode : int {
  Ok = 0,
  Failure = 1,  // a fault inside the command
  Usage = 2,
  File = 3,  // a file could not be opened, read or written
  NoDataSection = 4,
  Stopped = 5,
  Incomplete = 6,
  NotConforming = 7,     // check found an error in a file
  LoadedWithErrors = 8,  // the load went to its end, but raised errors: values are missing
};

constexpr ExitCode ExitFor(lasload::LoadStatus status) {
  switch (status) {
    case lasload::LoadStatus::Loaded:
      return ExitCode::Ok;
    case lasload::LoadStatus::LoadedWithErrors:
      return ExitCode::LoadedWithErrors;
    case lasload::LoadStatus::Incomplete:
      return ExitCode::Incomplete;
    case lasload::LoadStatus::Stopped:
      return ExitCode::Stopped;
    case lasload::LoadStatus::NoDataSection:
      return ExitCode::NoDataSection;
    case lasload::LoadStatus::FileError:
      return ExitCode::File;
  }
  return ExitCode::Failure;
}

}  // namespace lasload_tool

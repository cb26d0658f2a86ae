// The command's load: the options every subcommand takes, turned into the host load
// (host/LoadFile.h) with the command's answerer, and what went wrong said on standard error.
#pragma once

#include <string>

#include "host/LoadFile.h"

namespace lasload_tool {

// The command is built on the library: its names are the command's own.
using namespace lasload;

struct CommonOptions {
  std::string format = "auto";     // las, binary or auto
  std::string answer;              // yes, no, ask; empty for the default policy
  std::string profile = "design";  // a reading profile's name (ReadSettings::FromName)
  int threads = 0;                 // threads of a large data section's parse; 0: the cores
};

// Loads the file, echoing each message box on standard error unless echo is off (questions that
// must be asked are put there all the same). A file error and a binary shortfall are said on
// standard error too; the outcome holds them as well.
lasload::LoadOutcome LoadForCommand(const CommonOptions& common, const std::string& path,
                                    bool echo);

}  // namespace lasload_tool

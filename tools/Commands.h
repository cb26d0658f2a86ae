// The subcommands of the lasload command, each returning the command's exit status (ExitCode.h).
//
// The info, json and csv outputs still show what the well holds after a load that stopped
// (statuses 4 to 6); convert and plot write nothing then.
#pragma once

#include <string>
#include <vector>

#include "tools/CommandLoad.h"
#include "tools/ExitCode.h"

namespace lasload_tool {

ExitCode RunInfo(const CommonOptions& common, const std::string& path);
ExitCode RunJson(const CommonOptions& common, const std::string& path, bool withValues);
// outPath: empty or "-" for standard output.
ExitCode RunCsv(const CommonOptions& common, const std::string& path, const std::string& outPath);
ExitCode RunConvert(const CommonOptions& common, const std::string& inPath,
                    const std::string& outPath, const std::string& to);
ExitCode RunPlot(const CommonOptions& common, const std::string& path, const std::string& outPath,
                 const std::vector<std::string>& curves, const std::string& depth);

}  // namespace lasload_tool

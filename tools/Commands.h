// The subcommands of the lasload command, each returning the command's exit status:
// 0 loaded; 2 usage error; 3 a file could not be opened, read or written; 4 no data section;
// 5 the read stopped (the user declined, or a malformed wrapped sample); 6 the data ran out.
//
// Each installs the message-box handler (BoxRecorder) for its load. The info, json and csv
// outputs still show what the well holds after a load that stopped (statuses 4 to 6); convert
// and plot write nothing then.
#pragma once

#include <string>
#include <vector>

namespace lasload_tool {

enum : int {
  kExitOk = 0,
  kExitUsage = 2,
  kExitFile = 3,
};

struct CommonOptions {
  std::string format = "auto";  // las, binary or auto
  std::string answer;           // yes, no, ask; empty for the default policy
};

int RunInfo(const CommonOptions& common, const std::string& path);
int RunJson(const CommonOptions& common, const std::string& path, bool withValues);
int RunCsv(const CommonOptions& common, const std::string& path, const std::string& outPath);
int RunConvert(const CommonOptions& common, const std::string& inPath, const std::string& outPath,
               const std::string& to);
int RunPlot(const CommonOptions& common, const std::string& path, const std::string& outPath,
            const std::vector<std::string>& curves, const std::string& depth);

}  // namespace lasload_tool

// The one way the command writes an output: "-" is standard output; any other path is replaced
// whole through a temporary file beside it (ReplaceFile), so that a failed write leaves the target
// as it was and no half-written file behind.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "tools/ExitCode.h"

namespace lasload_tool {

// What a writer fills: a stream, or for writers that open a file themselves, the path of one.
// Only one of the two is used for an output.
class OutputTarget {
 public:
  virtual ~OutputTarget() = default;
  virtual std::FILE* Stream() = 0;
  virtual const std::string& Path() = 0;
};

bool IsStandardOutput(const std::string& target);
// How messages name the target: "standard output" for "-", else the path.
std::string OutputName(const std::string& target);

// Runs write on the target, which may throw CFileException, and puts what it wrote in place.
// Returns Ok, or File after saying on standard error what could not be written.
ExitCode WriteOutput(const std::string& target, const std::function<void(OutputTarget&)>& write);
// The same for a write that can fail by itself (having said why): what it wrote is put in place
// only when it returns Ok, and dropped otherwise; its status is returned.
ExitCode WriteOutputIfOk(const std::string& target,
                         const std::function<ExitCode(OutputTarget&)>& write);

}  // namespace lasload_tool

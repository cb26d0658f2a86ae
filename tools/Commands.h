// The subcommands of the lasload command, each returning the command's exit status (ExitCode.h).
//
// The info, json and csv outputs still show what the well holds after a load that stopped
// (statuses 4 to 6) or raised errors (8); convert and plot write it too, unless a stopped load
// read no sample.
#pragma once

#include <string>
#include <vector>

#include "tools/CommandLoad.h"
#include "tools/ExitCode.h"

class HuxDekWell;

namespace lasload_tool {

ExitCode RunInfo(const CommonOptions& common, const std::string& path);
ExitCode RunJson(const CommonOptions& common, const std::string& path, bool withValues);
// outPath: empty or "-" for standard output. dataset: a LAS 3.0 load's data set to write instead
// of the well's curves (empty for the curves).
ExitCode RunCsv(const CommonOptions& common, const std::string& path, const std::string& outPath,
                const std::string& dataset = std::string());
// conform: write the LAS file that check finds conforming (check/ConformWriter.h) instead of
// what Save writes.
ExitCode RunConvert(const CommonOptions& common, const std::string& inPath,
                    const std::string& outPath, const std::string& to, bool conform = false);
struct PlotOptions {
  std::vector<std::string> curves;  // one track each
  std::string tracks;               // "A,B;C": curves grouped into tracks
  std::vector<std::string> scales;  // "CURVE=FROM:TO", "CURVE=log", "CURVE=linear", "1:N"
  std::string depth;                // "FROM:TO"
  bool noFill = false;              // no shadings
};
// outPath ends in .html for the page, else (.svg, no extension, -) the SVG.
ExitCode RunPlot(const CommonOptions& common, const std::string& path, const std::string& outPath,
                 const PlotOptions& options);
// The conformance report of each file; versionRules "1.2" or "2.0" overrides what VERS says.
ExitCode RunCheck(const std::vector<std::string>& paths, bool asJson,
                  const std::string& versionRules);
// Writes inPath repaired line by line (check/MinimalRepair.h), the well giving the values, or the
// well whole as check/ConformWriter.h does (inPath empty or unreadable), and says on standard
// error what stays unrepaired.
ExitCode SaveConforming(const std::string& outPath, const HuxDekWell& well,
                        const std::string& inPath = std::string());
// check --fix: the same repair of one file, written to outPath (empty or "-": standard output),
// then the check of what was written (on standard error when the file went to standard output).
ExitCode RunCheckFix(const CommonOptions& common, const std::string& path,
                     const std::string& outPath);

}  // namespace lasload_tool

#include "tools/Commands.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/CFile.h"
#include "reader/HuxReaderLAS.h"
#include "reader/HuxReaderPim.h"
#include "reader/LasTextWriter.h"
#include "tools/Outputs.h"
#include "tools/PlotOutput.h"
#include "tools/WriteOutput.h"
#include "wellmodel/HuxDekWell.h"
#include "wellmodel/NullValue.h"

namespace lasload_tool {

namespace {

// The outcome of the load, unless writing the output failed.
ExitCode Either(ExitCode written, lasload::LoadStatus status) {
  return written != ExitCode::Ok ? written : ExitFor(status);
}

ExitCode NotWritten(const std::string& outPath, const lasload::LoadOutcome& outcome) {
  std::fprintf(stderr, "lasload: %s not written: the load of %s ended with status %s\n",
               OutputName(outPath).c_str(), outcome.path.c_str(),
               lasload::StatusName(outcome.status));
  return ExitFor(outcome.status);
}

// The extension of the path's last name, lower case, without its dot; empty when it has none
// (a name that starts with its only dot has none).
std::string Extension(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot <= base) return "";
  std::string extension;
  for (std::size_t i = dot + 1; i < path.size(); ++i)
    extension += static_cast<char>(std::tolower(static_cast<unsigned char>(path[i])));
  return extension;
}

bool EndsWithLas(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end;
  for (std::size_t i = path.size() - 4; i < path.size(); ++i)
    end += static_cast<char>(std::tolower(static_cast<unsigned char>(path[i])));
  return end == ".las";
}

// Saves the well and returns the number of samples per curve written.
template <class Writer>
int SaveTo(const std::string& path, HuxDekWell& well) {
  Writer writer;
  writer.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  writer.Save(well);
  writer.FinishSave();
  return writer.GetNumSamples();
}

// The number of sample lines of a saved text data section that the LAS reader would take in
// pieces (the carriage return counts).
int LongSampleLines(const HuxDekWell& well, int numSamples) {
  int count = 0;
  std::string line;
  for (int j = 0; j < numSamples; ++j) {
    line.clear();
    for (int c = 0; c < well.GetNumCurves(); ++c) {
      const HuxDekCurve& curve = *well.GetCurveAt(c);
      const float* data = curve.GetDataPointer();
      if (c) line += ' ';
      AppendLasValue(line, data && j < curve.GetNumSamples() ? data[j] : kDekNullValue);
    }
    count += line.size() + 1 > static_cast<std::size_t>(HuxReaderDek::kMaxLinePiece);
  }
  return count;
}

}  // namespace

ExitCode RunInfo(const CommonOptions& common, const std::string& path) {
  const lasload::LoadOutcome outcome = LoadForCommand(common, path, true);
  const bool colour = ::isatty(STDOUT_FILENO) && !std::getenv("NO_COLOR");
  const ExitCode written = WriteOutput("-", [&](OutputTarget& out) {
    if (outcome.status != lasload::LoadStatus::FileError) WriteInfo(out.Stream(), outcome, colour);
  });
  return Either(written, outcome.status);
}

ExitCode RunJson(const CommonOptions& common, const std::string& path, bool withValues) {
  const lasload::LoadOutcome outcome = LoadForCommand(common, path, false);
  const ExitCode written =
      WriteOutput("-", [&](OutputTarget& out) { WriteJson(out.Stream(), outcome, withValues); });
  return Either(written, outcome.status);
}

ExitCode RunCsv(const CommonOptions& common, const std::string& path, const std::string& outPath) {
  const lasload::LoadOutcome outcome = LoadForCommand(common, path, true);
  if (outcome.status == lasload::LoadStatus::FileError) return ExitCode::File;
  const ExitCode written = WriteOutput(outPath.empty() ? "-" : outPath,
                                       [&](OutputTarget& out) { WriteCsv(out.Stream(), outcome); });
  return Either(written, outcome.status);
}

ExitCode RunConvert(const CommonOptions& common, const std::string& inPath,
                    const std::string& outPath, const std::string& to) {
  const lasload::LoadOutcome outcome = LoadForCommand(common, inPath, true);
  if (outcome.status != lasload::LoadStatus::Loaded) return NotWritten(outPath, outcome);
  HuxDekWell& well = *outcome.well;
  // Standard output is text unless binary is asked for: it is often a terminal.
  const bool asLas = to.empty() ? IsStandardOutput(outPath) || EndsWithLas(outPath) : to == "las";
  int written = 0;
  const ExitCode saved = WriteOutput(outPath, [&](OutputTarget& out) {
    written =
        asLas ? SaveTo<HuxReaderLAS>(out.Path(), well) : SaveTo<HuxReaderPim>(out.Path(), well);
  });
  if (saved != ExitCode::Ok) return saved;
  // Valid LAS, but not what the reader can take back whole: say so while the user can choose.
  if (const int longLines = asLas ? LongSampleLines(well, written) : 0) {
    std::fprintf(stderr,
                 "lasload: warning: %d of the %d sample lines of %s are longer than the %d "
                 "characters the LAS reader takes at a time, and will be read back in pieces; the "
                 "binary form keeps every value\n",
                 longLines, written, OutputName(outPath).c_str(), HuxReaderDek::kMaxLinePiece);
  }
  // The summary goes where the data does not.
  const auto summarise = [&](std::FILE* out) {
    std::fprintf(out, "%s -> %s (%s, %d curves, %d samples)\n", inPath.c_str(), outPath.c_str(),
                 asLas ? "las" : "binary", well.GetNumCurves(), written);
  };
  if (IsStandardOutput(outPath)) {
    summarise(stderr);
    return ExitCode::Ok;
  }
  return WriteOutput("-", [&](OutputTarget& out) { summarise(out.Stream()); });
}

ExitCode RunPlot(const CommonOptions& common, const std::string& path, const std::string& outPath,
                 const std::vector<std::string>& curves, const std::string& depth) {
  const std::string extension = Extension(outPath);
  if (!IsStandardOutput(outPath) && !extension.empty() && extension != "svg") {
    std::fprintf(stderr,
                 "lasload: the plot is written as SVG only: name the output .svg (or - for "
                 "standard output), not '%s'\n",
                 outPath.c_str());
    return ExitCode::Usage;
  }
  DepthWindow window;
  if (!depth.empty() && !ParseDepthWindow(depth, window)) {
    std::fprintf(stderr, "lasload: --depth wants FROM:TO (either may be left out), not '%s'\n",
                 depth.c_str());
    return ExitCode::Usage;
  }
  const lasload::LoadOutcome outcome = LoadForCommand(common, path, true);
  if (outcome.status != lasload::LoadStatus::Loaded) return NotWritten(outPath, outcome);
  const HuxDekWell& well = *outcome.well;
  std::string error;
  const std::vector<const HuxDekCurve*> tracks = SelectTracks(well, curves, error);
  if (!error.empty()) {
    std::fprintf(stderr, "lasload: %s\n", error.c_str());
    return ExitCode::Usage;
  }
  const int others = well.GetNumCurves() - (well.GetDepthCurve() ? 1 : 0);
  if (curves.empty() && static_cast<int>(tracks.size()) < others) {
    std::fprintf(stderr,
                 "lasload: plotting the first %zu of %d curves; choose others with --curves\n",
                 tracks.size(), others);
  }
  return WriteOutput(
      outPath, [&](OutputTarget& out) { WriteLogPlot(out.Stream(), outcome, tracks, window); });
}

}  // namespace lasload_tool

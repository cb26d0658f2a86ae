#include "tools/Commands.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "export/Outputs.h"
#include "export/TextOut.h"
#include "host/SaveFile.h"
#include "las3/Las3Document.h"
#include "plot/PlotLayout.h"
#include "plot/PlotOutput.h"
#include "plot/PlotTracks.h"
#include "tools/WriteOutput.h"
#include "util/StringUtils.h"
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
  return AsciiLower(path.substr(dot + 1));
}

bool EndsWithLas(const std::string& path) {
  if (path.size() < 4) return false;
  return AsciiLower(path.substr(path.size() - 4)) == ".las";
}

// A depth of the data as the file gives it: the depths are floats, so the shortest text of the
// float ("102.1568"), not every digit of its double ("102.15679931640625").
std::string DepthText(double depth) { return FloatText(static_cast<float>(depth)); }

// A window beside the data would draw an empty page: false, after saying where the data is.
bool WindowHasData(const lasload::LoadOutcome& outcome, const DepthWindow& window,
                   const std::string& depthText) {
  const auto range = DataDepthRange(*outcome.well);
  if (!range) return true;
  const std::string unit = outcome.reader.depthUnit.empty() ? "" : " " + outcome.reader.depthUnit;
  double top = window.from.value_or(range->first), bottom = window.to.value_or(range->second);
  if (window.from && window.to && top > bottom) std::swap(top, bottom);
  // One end given, beyond the other end of the data, leaves no depth either.
  if (bottom < range->first || top > range->second || top > bottom) {
    std::fprintf(stderr, "lasload: --depth %s is outside the data, which runs from %s to %s%s\n",
                 depthText.c_str(), DepthText(range->first).c_str(),
                 DepthText(range->second).c_str(), unit.c_str());
    return false;
  }
  return true;
}

// Warnings about what the plot shows: a depth curve out of place, and (for the default tracks)
// the curves left out.
void WarnAboutTracks(const HuxDekWell& well, const std::vector<PlotTrack>& tracks,
                     bool defaultTracks) {
  // Depths come from the first column; a depth curve listed later usually means the file's
  // curve list is out of step with its columns, and every track is mislabelled.
  for (int i = 1; i < well.GetNumCurves(); ++i) {
    const std::string mnem = well.GetCurveAt(i)->GetMnem();
    if (mnem == "DEPT" || mnem == "DEPTH") {
      std::fprintf(stderr,
                   "lasload: warning: %s is curve %d of %d, but the depths are the first "
                   "column: the curves may not match the data's columns\n",
                   mnem.c_str(), i + 1, well.GetNumCurves());
    }
  }
  if (!defaultTracks) return;
  std::size_t shown = 0;
  for (const PlotTrack& track : tracks) shown += track.size();
  const int others = well.GetNumCurves() - (well.GetDepthCurve() ? 1 : 0);
  if (static_cast<int>(shown) < others) {
    std::fprintf(stderr,
                 "lasload: plotting %zu of %d curves in the first %zu tracks; choose others "
                 "with --curves or --tracks\n",
                 shown, others, tracks.size());
  }
}

// An irregular index is written with STEP 0, which the design's reader takes for a range that
// gives no sample count: the file then reads back whole only under the profiles that count the
// samples themselves. Read back, the written header says whether that is so.
void TellIrregularStep(const std::string& outPath, int written) {
  if (written <= 0) return;
  lasload::LoadOptions options;
  options.headerOnly = true;
  const lasload::LoadOutcome back = lasload::LoadFile(outPath, options);
  if (back.status == lasload::LoadStatus::FileError || back.reader.numSamples >= 0) return;
  std::fprintf(stderr,
               "lasload: notice: %s has an irregular index (STEP 0): it reads back whole under "
               "--profile standard and --profile lenient, not under the design's profile\n",
               outPath.c_str());
}

// csv --dataset: the data set of that name (case aside), or a usage error that names them all.
ExitCode WriteDataSetCsv(const lasload::LoadOutcome& outcome, const std::string& name,
                         const std::string& target) {
  const las3::DataSet* set = outcome.las3 ? outcome.las3->Find(name) : nullptr;
  if (!set) {
    std::string names;
    if (outcome.las3) {
      for (const las3::DataSet& each : outcome.las3->datasets)
        names += (names.empty() ? "" : ", ") + each.name;
    }
    std::fprintf(stderr, "lasload: --dataset %s: %s has %s%s\n", name.c_str(), outcome.path.c_str(),
                 names.empty() ? "no data sets" : "the data sets ", names.c_str());
    return ExitCode::Usage;
  }
  const ExitCode written =
      WriteOutput(target, [&](OutputTarget& out) { WriteCsv(out.Stream(), *set); });
  return Either(written, outcome.status);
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

ExitCode RunCsv(const CommonOptions& common, const std::string& path, const std::string& outPath,
                const std::string& dataset) {
  const lasload::LoadOutcome outcome = LoadForCommand(common, path, true);
  if (outcome.status == lasload::LoadStatus::FileError) return ExitCode::File;
  const std::string target = outPath.empty() ? "-" : outPath;
  if (!dataset.empty()) return WriteDataSetCsv(outcome, dataset, target);
  // As convert and plot: a load that read no samples writes no table, not even its header line.
  if (!HasSamples(outcome)) return NotWritten(target, outcome);
  const ExitCode written =
      WriteOutput(target, [&](OutputTarget& out) { WriteCsv(out.Stream(), outcome); });
  return Either(written, outcome.status);
}

ExitCode RunConvert(const CommonOptions& common, const std::string& inPath,
                    const std::string& outPath, const std::string& to, bool conform) {
  if (conform && to == "binary") {
    std::fprintf(stderr, "lasload: --conform writes LAS: it takes no --to binary\n");
    return ExitCode::Usage;
  }
  const lasload::LoadOutcome outcome = LoadForCommand(common, inPath, true);
  // Standard output is text unless binary is asked for: it is often a terminal.
  const bool asLas =
      conform || (to.empty() ? IsStandardOutput(outPath) || EndsWithLas(outPath) : to == "las");
  // A LAS 3.0 file written as LAS 3.0 is its data sets, which need no log.
  const bool asLas3 = asLas && !conform && outcome.las3;
  if (!asLas3 && !HasSamples(outcome)) return NotWritten(outPath, outcome);
  // A stopped load's well ends its range at the samples read: it saves as a file that reads back.
  HuxDekWell& well = *outcome.well;
  int written = 0;
  ExitCode saved = ExitCode::Ok;
  if (conform) {
    saved = SaveConforming(outPath, well, inPath);
    written = std::max(0, well.GetNumSamples());
  } else {
    saved = WriteOutput(outPath, [&](OutputTarget& out) {
      // A LAS 3.0 load is written as LAS 3.0, every data set of it; as binary, its well. The
      // path is the output's own temporary file, which WriteOutput puts in place.
      constexpr auto direct = lasload::SaveTarget::Direct;
      if (asLas3)
        written = lasload::SaveFile(out.Path(), *outcome.las3, direct);
      else
        written = lasload::SaveFile(out.Path(), well,
                                    asLas ? lasload::SaveFormat::Las : lasload::SaveFormat::Binary,
                                    direct);
    });
  }
  if (saved != ExitCode::Ok) return saved;
  // A LAS 3.0 file has no single range for the design's reader to count.
  if (!IsStandardOutput(outPath) && !asLas3) TellIrregularStep(outPath, written);
  // The well is the first log alone: what else the file holds is not in what was written.
  if (outcome.las3 && !asLas3) {
    std::string others;
    const las3::DataSet* log = outcome.las3->FirstLog();
    for (const las3::DataSet& set : outcome.las3->datasets)
      if (&set != log) others += (others.empty() ? "" : ", ") + set.name;
    if (!others.empty())
      std::fprintf(stderr, "lasload: warning: %s holds the first log only, not the data sets %s\n",
                   OutputName(outPath).c_str(), others.c_str());
  }
  // The output reads back as a whole well, though it holds part of one: say so.
  if (outcome.loss) {
    std::fprintf(stderr, "lasload: warning: %s holds what the load read, errors and all (%s)\n",
                 OutputName(outPath).c_str(), outcome.loss->c_str());
  } else if (outcome.status != lasload::LoadStatus::Loaded) {
    const std::string name = OutputName(outPath);
    const int promised = outcome.reader.numSamples;
    if (written < promised) {
      std::fprintf(stderr,
                   "lasload: warning: %s holds only the %d sample%s read of the %d the header "
                   "gives\n",
                   name.c_str(), written, written == 1 ? "" : "s", promised);
    } else {
      std::fprintf(stderr,
                   "lasload: warning: %s holds the %d samples the header gives, but the load "
                   "ended with status %s: the values it did not reach are null\n",
                   name.c_str(), written, lasload::StatusName(outcome.status));
    }
  }
  // The summary goes where the data does not.
  const auto summarise = [&](std::FILE* out) {
    std::fprintf(out, "%s -> %s (%s, %d curves, %d samples)\n", inPath.c_str(), outPath.c_str(),
                 asLas ? "las" : "binary", well.GetNumCurves(), written);
  };
  if (IsStandardOutput(outPath)) {
    summarise(stderr);
    return ExitFor(outcome.status);
  }
  return Either(WriteOutput("-", [&](OutputTarget& out) { summarise(out.Stream()); }),
                outcome.status);
}

ExitCode RunPlot(const CommonOptions& common, const std::string& path, const std::string& outPath,
                 const PlotOptions& options) {
  const std::string extension = Extension(outPath);
  const bool page = !IsStandardOutput(outPath) && (extension == "html" || extension == "htm");
  if (!IsStandardOutput(outPath) && !page && !extension.empty() && extension != "svg") {
    std::fprintf(stderr,
                 "lasload: the plot is written as SVG or as an HTML page: name the output .svg or "
                 ".html (or - for SVG on standard output), not '%s'\n",
                 outPath.c_str());
    return ExitCode::Usage;
  }
  if (!options.curves.empty() && !options.tracks.empty()) {
    std::fprintf(stderr, "lasload: give --curves or --tracks, not both\n");
    return ExitCode::Usage;
  }
  DepthWindow window;
  if (!options.depth.empty() && !ParseDepthWindow(options.depth, window)) {
    std::fprintf(stderr, "lasload: --depth wants FROM:TO (either may be left out), not '%s'\n",
                 options.depth.c_str());
    return ExitCode::Usage;
  }
  std::string error;
  PlotSettings settings;
  settings.fills = !options.noFill;
  std::vector<std::string> overrides;  // the curves' scales, the depth scale taken out
  for (const std::string& text : options.scales) {
    std::string name;
    ScaleOverride scale;
    if (ParseDepthRatio(text, settings.ratio)) continue;
    if (!ParseScaleOverride(text, name, scale, error)) {
      std::fprintf(stderr, "lasload: %s\n", error.c_str());
      return ExitCode::Usage;
    }
    overrides.push_back(text);
  }
  const lasload::LoadOutcome outcome = LoadForCommand(common, path, true);
  if (!HasSamples(outcome)) return NotWritten(outPath, outcome);
  const HuxDekWell& well = *outcome.well;

  std::vector<std::vector<std::string>> groups = ParseTrackGroups(options.tracks);
  for (const std::string& name : options.curves) groups.push_back({name});
  std::vector<PlotTrack> tracks = SelectTracks(well, groups, error);
  if (error.empty()) ApplyScaleOverrides(well, overrides, tracks, error);
  if (!error.empty()) {
    std::fprintf(stderr, "lasload: %s\n", error.c_str());
    return ExitCode::Usage;
  }
  if (!WindowHasData(outcome, window, options.depth)) return ExitCode::Usage;
  WarnAboutTracks(well, tracks, groups.empty());
  if (settings.ratio > 0 && MetresPerDepthUnit(outcome.reader.depthUnit) == 0) {
    std::fprintf(stderr,
                 "lasload: warning: a depth scale 1:%s needs depths in M or FT, not '%s'; the "
                 "height follows the samples\n",
                 Label(settings.ratio).c_str(), outcome.reader.depthUnit.c_str());
  }
  return Either(WriteOutput(outPath,
                            [&](OutputTarget& out) {
                              if (page) {
                                WriteLogPage(out.Stream(), outcome, tracks, window, settings);
                              } else {
                                WriteLogPlot(out.Stream(), outcome, tracks, window, settings);
                              }
                            }),
                outcome.status);
}

}  // namespace lasload_tool

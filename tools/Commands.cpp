#include "tools/Commands.h"

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/CException.h"
#include "platform/CFile.h"
#include "reader/HuxReaderLAS.h"
#include "reader/HuxReaderPim.h"
#include "reader/LasTextWriter.h"
#include "tools/BoxRecorder.h"
#include "tools/LogPlot.h"
#include "tools/ReplaceFile.h"
#include "tools/WellLoad.h"
#include "tools/WellOutputs.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload_tool {

namespace {

AnswerPolicy Policy(const CommonOptions& common) {
  if (common.answer == "yes") return AnswerPolicy::Yes;
  if (common.answer == "no") return AnswerPolicy::No;
  if (common.answer == "ask") return AnswerPolicy::Ask;
  return DefaultPolicy();
}

InputFormat Format(const CommonOptions& common, const std::string& path) {
  if (common.format == "las") return InputFormat::Las;
  if (common.format == "binary") return InputFormat::Binary;
  return DetectFormat(path);
}

std::string Message(const CFileException& e) { return DescribeFileError(e).message; }

// A load and the boxes it showed; the handler stays installed while the outputs are written.
struct Session {
  Session(const CommonOptions& common, const std::string& file, bool echo)
      : path(file), boxes(Policy(common), echo), load(LoadWell(file, Format(common, file), well)) {
    if (load.shortfall)
      std::fprintf(stderr, "lasload: %s: %s\n", path.c_str(), load.shortfall->c_str());
    // A failed open names no file; a failed read names the file itself.
    if (load.error) {
      const std::string& message = load.error->message;
      if (message.rfind(path + ":", 0) == 0) {
        std::fprintf(stderr, "lasload: %s\n", message.c_str());
      } else {
        std::fprintf(stderr, "lasload: %s: %s\n", path.c_str(), message.c_str());
      }
    }
  }
  LoadReport Report() const { return LoadReport{path, load, well, boxes.Boxes()}; }

  std::string path;
  BoxRecorder boxes;
  HuxDekWell well;
  LoadResult load;
};

// Standard output that could not be written (a full disk, a closed pipe) is a failed write.
int FinishStdout(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "lasload: cannot write standard output: %s\n",
                 std::strerror(errno ? errno : EIO));
    return kExitFile;
  }
  return status;
}

bool EndsWithLas(const std::string& path) {
  return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".las") == 0;
}

// Saves the well and returns the number of samples per curve written.
template <class Writer>
int SaveTo(const std::string& path, HuxDekWell& well) {
  Inspect<Writer> writer;
  writer.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  writer.Save(well);
  writer.FinishFile();
  return writer.State().numSamples;
}

// The number of sample lines of a saved text data section that the LAS reader, which takes at
// most 255 characters at a time (the carriage return included), would take in pieces.
int LongSampleLines(const HuxDekWell& well, int numSamples) {
  int count = 0;
  std::string line;
  for (int j = 0; j < numSamples; ++j) {
    line.clear();
    for (int c = 0; c < well.GetNumCurves(); ++c) {
      const HuxDekCurve& curve = *well.GetCurveAt(c);
      const float* data = curve.GetDataPointer();
      if (c) line += ' ';
      AppendLasValue(line, data && j < curve.GetNumSamples()
                               ? data[j]
                               : static_cast<float>(HuxReaderDek::kNullValue));
    }
    count += line.size() + 1 > 255;
  }
  return count;
}

std::string PlotTitle(const HuxDekWell& well, const std::string& path) {
  const std::size_t slash = path.rfind('/');
  std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
  if (const HuxDekParam* name = well.GetInfo("WELL")) {
    CString value;
    name->GetValue(value);
    if (!value.IsEmpty()) title = std::string(value.c_str()) + "  (" + title + ")";
  }
  return title;
}

}  // namespace

int RunInfo(const CommonOptions& common, const std::string& path) {
  Session session(common, path, true);
  if (session.load.status != LoadStatus::FileError) {
    WriteInfo(stdout, session.Report(), ::isatty(STDOUT_FILENO) && !std::getenv("NO_COLOR"));
  }
  return FinishStdout(ExitStatus(session.load.status));
}

int RunJson(const CommonOptions& common, const std::string& path, bool withValues) {
  Session session(common, path, false);
  WriteJson(stdout, session.Report(), withValues);
  return FinishStdout(ExitStatus(session.load.status));
}

int RunCsv(const CommonOptions& common, const std::string& path, const std::string& outPath) {
  Session session(common, path, true);
  const int status = ExitStatus(session.load.status);
  if (session.load.status == LoadStatus::FileError) return status;
  if (outPath.empty() || outPath == "-") {
    WriteCsv(stdout, session.well);
    return FinishStdout(status);
  }
  try {
    ReplaceFile file(outPath);
    WriteCsv(file.Stream(), session.well);
    file.Commit();
  } catch (const CFileException& e) {
    std::fprintf(stderr, "lasload: cannot write %s: %s\n", outPath.c_str(), Message(e).c_str());
    return kExitFile;
  }
  return status;
}

int RunConvert(const CommonOptions& common, const std::string& inPath, const std::string& outPath,
               const std::string& to) {
  Session session(common, inPath, true);
  if (session.load.status != LoadStatus::Loaded) {
    std::fprintf(stderr, "lasload: %s not written: the load of %s ended with status %s\n",
                 outPath.c_str(), inPath.c_str(), StatusName(session.load.status));
    return ExitStatus(session.load.status);
  }
  const bool asLas = to.empty() ? EndsWithLas(outPath) : to == "las";
  int written;
  try {
    ReplaceFile file(outPath);
    written = asLas ? SaveTo<HuxReaderLAS>(file.TempPath(), session.well)
                    : SaveTo<HuxReaderPim>(file.TempPath(), session.well);
    file.Commit();
  } catch (const CFileException& e) {
    std::fprintf(stderr, "lasload: cannot write %s: %s\n", outPath.c_str(), Message(e).c_str());
    return kExitFile;
  }
  // Valid LAS, but not what the reader can take back whole: say so while the user can choose.
  if (const int longLines = asLas ? LongSampleLines(session.well, written) : 0) {
    std::fprintf(stderr,
                 "lasload: warning: %d of the %d sample lines of %s are longer than the 255 "
                 "characters the LAS reader takes at a time, and will be read back in pieces; the "
                 "binary form keeps every value\n",
                 longLines, written, outPath.c_str());
  }
  std::printf("%s -> %s (%s, %d curves, %d samples)\n", inPath.c_str(), outPath.c_str(),
              asLas ? "las" : "binary", session.well.GetNumCurves(), written);
  return FinishStdout(kExitOk);
}

int RunPlot(const CommonOptions& common, const std::string& path, const std::string& outPath,
            const std::vector<std::string>& curves, const std::string& depth) {
  DepthWindow window;
  if (!depth.empty() && !ParseDepthWindow(depth, window)) {
    std::fprintf(stderr, "lasload: --depth wants FROM:TO (either may be left out), not '%s'\n",
                 depth.c_str());
    return kExitUsage;
  }
  Session session(common, path, true);
  if (session.load.status != LoadStatus::Loaded) {
    std::fprintf(stderr, "lasload: %s not written: the load of %s ended with status %s\n",
                 outPath.c_str(), path.c_str(), StatusName(session.load.status));
    return ExitStatus(session.load.status);
  }
  std::string error;
  const std::vector<const HuxDekCurve*> tracks = SelectTracks(session.well, curves, error);
  if (!error.empty()) {
    std::fprintf(stderr, "lasload: %s\n", error.c_str());
    return kExitUsage;
  }
  const int others = session.well.GetNumCurves() - (session.well.GetNumCurves() > 0 ? 1 : 0);
  if (curves.empty() && static_cast<int>(tracks.size()) < others) {
    std::fprintf(stderr,
                 "lasload: plotting the first %zu of %d curves; choose others with --curves\n",
                 tracks.size(), others);
  }
  try {
    ReplaceFile file(outPath);
    WriteLogPlot(file.Stream(), session.well, tracks, window, PlotTitle(session.well, path),
                 session.load.reader.depthUnit);
    file.Commit();
  } catch (const CFileException& e) {
    std::fprintf(stderr, "lasload: cannot write %s: %s\n", outPath.c_str(), Message(e).c_str());
    return kExitFile;
  }
  return kExitOk;
}

}  // namespace lasload_tool

// check, and convert --conform: the conformance report, and the file written to pass it.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "check/ConformWriter.h"
#include "check/LasCheck.h"
#include "check/MinimalRepair.h"
#include "export/CheckReportJson.h"
#include "export/JsonWriter.h"
#include "export/TextOut.h"
#include "platform/CException.h"
#include "tools/CommandLoad.h"
#include "tools/Commands.h"
#include "tools/WriteOutput.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload_tool {

namespace {

// Anything that is not Error reads "warning", so a severity added to the enum would be printed as
// a warning until it is handled here.
const char* SeverityName(lasload::CheckSeverity severity) {
  return severity == lasload::CheckSeverity::Error ? "error" : "warning";
}

// Adds a plain "s" for every count but 1: 0 gives "0 errors", 1 gives "1 error". A word with an
// irregular plural would come out wrong.
std::string Plural(long long n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// One finding a line, as in "lasload: out.las:7: warning: RULE: message" with the prefix "lasload:
// ". Reports meant as the command's own result pass an empty prefix.
void WriteFindings(std::FILE* out, const std::string& name, const lasload::CheckReport& report,
                   const char* prefix) {
  for (const lasload::CheckFinding& f : report.findings) {
    std::fprintf(out, "%s%s:%s: %s: %s: %s\n", prefix, name.c_str(), std::to_string(f.line).c_str(),
                 SeverityName(f.severity), lasload::CheckRuleId(f.rule), f.message.c_str());
  }
}

// The file must be one the check can read whole: a directory or a pipe is none.
bool IsRegularFile(const std::string& path, std::string& why) {
  // The error_code overload reports a failed lookup through why instead of throwing. Links are
  // followed, so a link to a regular file is accepted.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    why = std::filesystem::is_directory(status) ? "it is a directory" : "it is not a regular file";
    return false;
  }
  return true;
}

}  // namespace

// One bad path does not end the run: the rest are still checked, and the exit code is settled
// after the loop from the two flags.
ExitCode RunCheck(const std::vector<std::string>& paths, bool asJson,
                  const std::string& versionRules) {
  // Any other text, the empty string included, leaves the choice of rules to the file itself.
  const lasload::CheckRules rules = versionRules == "1.2"   ? lasload::CheckRules::Las12
                                    : versionRules == "2.0" ? lasload::CheckRules::Las20
                                                            : lasload::CheckRules::FromFile;
  bool fileError = false;
  bool anyError = false;
  const ExitCode written = WriteOutput("-", [&](OutputTarget& out) {
    for (const std::string& path : paths) {
      lasload::CheckReport report;
      std::string why;
      // The kind of file is tested first, so the check never opens a directory or a pipe.
      // Whichever test fails leaves its reason in why.
      if (!IsRegularFile(path, why) || !lasload::CheckLasFile(path, rules, report, why)) {
        // Standard output is buffered and standard error is not. Without the flush, this message
        // could appear ahead of the reports of earlier paths when both go to one place.
        std::fflush(out.Stream());
        std::fprintf(stderr, "lasload: cannot check %s: %s\n", path.c_str(), why.c_str());
        fileError = true;
        continue;
      }
      anyError = anyError || !report.Conforms();
      if (asJson) {
        JsonWriter json(out.Stream());
        lasload::WriteCheckReportJson(json, path, report);
        continue;
      }
      WriteFindings(out.Stream(), path, report, "");
      std::fprintf(out.Stream(), "%s: %s LAS %s: %s, %s\n", path.c_str(),
                   report.Conforms() ? "conforms to" : "does not conform to",
                   report.version.c_str(), Plural(report.errors, "error").c_str(),
                   Plural(report.warnings, "warning").c_str());
    }
  });
  // The worst outcome wins: a failed write, then a file that could not be checked, then findings.
  // With one unreadable path and one that does not conform, the result is File.
  if (written != ExitCode::Ok) return written;
  if (fileError) return ExitCode::File;
  return anyError ? ExitCode::NotConforming : ExitCode::Ok;
}

namespace {

// The file's bytes whole; false when it cannot be read.
bool ReadBytes(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  // An empty file inserts no characters, which sets the fail state of text and not of in, so it
  // counts as read, with empty bytes.
  text << in.rdbuf();
  if (in.bad()) return false;
  bytes = text.str();
  return true;
}

// The repair of inPath's bytes (MinimalRepair.h), or the well written whole when there are none.
lasload::RepairResult Repaired(const std::string& inPath, const HuxDekWell& well) {
  std::string bytes, why;
  // An empty inPath, a path that is no regular file and a failed read all fall through to the
  // whole write. The reason in the local why is dropped, so TellWhole stays silent for them.
  if (!inPath.empty() && IsRegularFile(inPath, why) && ReadBytes(inPath, bytes))
    return lasload::RepairLas(bytes, well);
  lasload::RepairResult result;
  // The text arrives in pieces through the callback and is gathered in result.text; the report is
  // the call's return value.
  result.report = lasload::WriteConformingLas(
      well, [&](const char* data, std::size_t size) { result.text.append(data, size); });
  result.whole = true;
  return result;
}

// Failures leave the callback as CFileException, since it has no result to return. The unique_ptr
// closes the file if a throw comes before the explicit close.
ExitCode WriteText(const std::string& outPath, const std::string& text) {
  return WriteOutput(outPath, [&](OutputTarget& out) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(out.Path().c_str(), "wb"),
                                                         &std::fclose);
    if (!file) throw CFileException(CFileException::genericException, errno ? errno : EIO);
    if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size())
      throw CFileException(CFileException::hardIO, errno ? errno : EIO);
    // Buffered bytes may reach the disk only at the close, so its result is tested too. The
    // release comes first so that the unique_ptr does not close the file a second time.
    if (std::fclose(file.release()) != 0)
      throw CFileException(CFileException::hardIO, errno ? errno : EIO);
  });
}

// Speaks only when the text was written whole and a reason was recorded.
void TellWhole(const std::string& name, const std::string& inPath,
               const lasload::RepairResult& result) {
  if (!result.whole || result.why.empty()) return;
  std::fprintf(stderr,
               "lasload: notice: %s is written whole from the well: the findings of %s (%s) are "
               "not repaired line by line\n",
               name.c_str(), inPath.c_str(), result.why.c_str());
}

}  // namespace

// Findings that remain are told on standard error but do not change the result: once the file is
// written this returns Ok, where RunCheckFix returns NotConforming.
ExitCode SaveConforming(const std::string& outPath, const HuxDekWell& well,
                        const std::string& inPath) {
  const lasload::RepairResult result = Repaired(inPath, well);
  const ExitCode saved = WriteText(outPath, result.text);
  if (saved != ExitCode::Ok) return saved;
  const std::string name = OutputName(outPath);
  TellWhole(name, inPath, result);
  // What the well could not give stays in the file: say what it is.
  const lasload::CheckReport& report = result.report;
  if (!report.findings.empty()) {
    WriteFindings(stderr, name, report, "lasload: ");
    std::fprintf(stderr, "lasload: %s: %s and %s the well cannot repair\n", name.c_str(),
                 Plural(report.errors, "error").c_str(),
                 Plural(report.warnings, "warning").c_str());
  }
  return ExitCode::Ok;
}

ExitCode RunCheckFix(const CommonOptions& common, const std::string& path,
                     const std::string& outPath) {
  std::string why;
  if (!IsRegularFile(path, why)) {
    std::fprintf(stderr, "lasload: cannot check %s: %s\n", path.c_str(), why.c_str());
    return ExitCode::File;
  }
  const lasload::LoadOutcome outcome = LoadForCommand(common, path, true);
  // Only a file error or a missing well stops the repair; a load with another status that still
  // gave a well goes on.
  if (outcome.status == lasload::LoadStatus::FileError || !outcome.well) return ExitCode::File;
  const std::string target = outPath.empty() ? "-" : outPath;
  const lasload::RepairResult result = Repaired(path, *outcome.well);
  const ExitCode saved = WriteText(target, result.text);
  if (saved != ExitCode::Ok) return saved;
  const std::string name = OutputName(target);
  TellWhole(name, path, result);
  // The report of what was written goes where the file does not.
  std::FILE* out = IsStandardOutput(target) ? stderr : stdout;
  WriteFindings(out, name, result.report, "");
  std::fprintf(out, "%s: %s LAS %s: %s, %s\n", name.c_str(),
               result.report.Conforms() ? "conforms to" : "does not conform to",
               result.report.version.c_str(), Plural(result.report.errors, "error").c_str(),
               Plural(result.report.warnings, "warning").c_str());
  // A report that cannot be written out gives File, even though the repaired text is already in
  // place.
  if (std::fflush(out) != 0) return ExitCode::File;
  return result.report.Conforms() ? ExitCode::Ok : ExitCode::NotConforming;
}

}  // namespace lasload_tool

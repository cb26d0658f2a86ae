#include "tools/CommandEdit.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "platform/CException.h"
#include "platform/ReplaceFile.h"
#include "platform/TemporaryFile.h"
#include "tools/Interrupt.h"
#include "util/StringUtils.h"

namespace lasload_tool {

namespace {

// The files a thread writes before one sync makes them durable and they are renamed: a sync
// costs about the same for one file or a hundred, and a batch's files wait as temporaries.
constexpr std::size_t kEditBatchFiles = 128;

// Where a file's edited text goes.
enum class Destination { InPlace, File, Stdout, Diff };

struct Plan {
  std::vector<EditJob> jobs;
  Destination destination = Destination::Stdout;
  std::string out;        // with File
  std::size_t batch = 1;  // with batched: the files each thread writes before one sync
  lasload::LoadOptions load;
  // The files replaced are written without an fsync each and left for an EditBatch to sync and
  // rename into place.
  bool batched = false;
};

using Result = EditResult;

ExitCode Misuse(const std::string& what) {
  std::fprintf(stderr, "lasload: edit: %s\nRun with --help for more information.\n", what.c_str());
  return ExitCode::Usage;
}

int DescriptorOf(std::FILE* file) {
#ifdef _WIN32
  return ::_fileno(file);
#else
  return ::fileno(file);
#endif
}

// What a file was when it was read: it is replaced only while it is still that file.
struct Source {
  lasload::FileIdentity identity;
  unsigned long links = 1;  // its names (hard links)
};

// The file's bytes, read whole, and what it was. A pipe or a device is refused before it is
// opened (a pipe would be waited on for ever, /dev/zero read until memory runs out), and a file
// that changes while it is read is refused too.
bool ReadBytes(const std::string& path, std::string& bytes, Source& source, std::string& why) {
  static const char kNotRegular[] = "not a regular file (a pipe, socket or device)";
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::is_directory(status)) {
    why = "is a directory";
    return false;
  }
  if (!ec && !std::filesystem::is_regular_file(status)) {
    why = kNotRegular;
    return false;
  }
#ifdef _WIN32
  std::FILE* const file = std::fopen(path.c_str(), "rb");
#else
  // Without waiting for a writer, should a pipe have taken the file's place since.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  std::FILE* const file = fd < 0 ? nullptr : ::fdopen(fd, "rb");
  if (fd >= 0 && !file) ::close(fd);
#endif
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(file, &std::fclose);
  if (!in) {
    why = std::strerror(errno);
    return false;
  }
#ifndef _WIN32
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = S_ISDIR(info.st_mode) ? "is a directory" : kNotRegular;
    return false;
  }
  source.links = static_cast<unsigned long>(info.st_nlink);
  bytes.reserve(static_cast<std::size_t>(info.st_size));
#endif
  if (!lasload::IdentityOf(DescriptorOf(in.get()), source.identity)) {
    why = std::strerror(errno);
    return false;
  }
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) bytes.append(buffer, n);
  if (std::ferror(in.get())) {
    why = std::strerror(errno ? errno : EIO);
    return false;
  }
  lasload::FileIdentity after;
  if (!lasload::IdentityOf(DescriptorOf(in.get()), after) || after != source.identity ||
      after.size != bytes.size()) {
    why = "it changed while it was read";
    return false;
  }
  return true;
}

// The temporary file the edited text goes to before it replaces its target: the file itself in
// place (a link's target, the link staying), or OUT.
std::unique_ptr<lasload::ReplaceFile> TemporaryFor(const Plan& plan, const std::string& path) {
  if (plan.destination == Destination::InPlace)
    return std::make_unique<lasload::ReplaceFile>(path, lasload::ReplaceFile::FollowLink);
  return std::make_unique<lasload::ReplaceFile>(plan.out);
}

// The edited text into the temporary file: through its stream, which Commit syncs; batched
// through a descriptor of its own, closed at once, so that Commit only renames.
void WriteText(lasload::ReplaceFile& temporary, const std::string& text, bool batched) {
  if (batched) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(
        std::fopen(temporary.TempPath().c_str(), "wb"), &std::fclose);
    errno = 0;
    if (!out || std::fwrite(text.data(), 1, text.size(), out.get()) != text.size() ||
        std::fclose(out.release()) != 0)
      throw CFileException(CFileException::hardIO, errno ? errno : EIO);
    return;
  }
  std::FILE* stream = temporary.Stream();
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() || std::fflush(stream) != 0)
    throw CFileException(CFileException::hardIO, errno ? errno : EIO);
}

// The line an operation edits, as it stands before it; -1 for one that adds a line.
int LineOf(const lastext::LasText& text, const EditOperation& op) {
  const lastext::TextItem* item = op.kind == EditKind::Null     ? text.Find("W", "NULL")
                                  : op.kind == EditKind::Rename ? text.Find("C", op.mnemonic)
                                  : op.kind == EditKind::Add    ? nullptr
                                                             : text.Find(op.section, op.mnemonic);
  return item ? item->line : -1;
}

// Applies the operations in order; the count of items they changed, or -1 with why.
int ApplyAll(lastext::LasText& text, const EditJob& job, std::string& why) {
  std::set<std::string> items;
  for (const EditOperation& op : job.operations) {
    // Each operation rewrites its item's line, adds a line or removes one: enough to tell
    // whether it changed anything, without a copy of every line.
    const int line = LineOf(text, op);
    const std::size_t count = text.GetLines().size();
    const std::string before = line >= 0 ? text.GetLines()[line].text : std::string();
    why = ApplyOperation(text, op);
    if (!why.empty()) {
      why = op.text + ": " + why;
      return -1;
    }
    if (count == text.GetLines().size() && (line < 0 || text.GetLines()[line].text == before))
      continue;
    // An item is counted once, whatever the operations on it; a renamed curve under its new name.
    if (op.kind == EditKind::Rename) {
      items.erase("C." + AsciiLower(op.mnemonic));
      items.insert("C." + AsciiLower(op.value));
    } else {
      items.insert(op.kind == EditKind::Null ? "W.null"
                                             : op.section + "." + AsciiLower(op.mnemonic));
    }
  }
  return static_cast<int>(items.size());
}

std::string Summary(const std::string& path, int items, int lines) {
  return path + ": " + std::to_string(items) + (items == 1 ? " item" : " items") + " changed, " +
         std::to_string(lines) + (lines == 1 ? " line" : " lines") + " changed\n";
}

// What an interrupt says of the files renamed into place whose results were not said yet: each
// one's summary, made before its rename and marked once it is done.
struct Journal {
  explicit Journal(std::size_t count) : summaries(count), renamed(new std::atomic<bool>[count]()) {}
  std::vector<std::string> summaries;
  std::unique_ptr<std::atomic<bool>[]> renamed;
};

// What a file replaced could not keep of its owner and group; empty when it kept both.
std::string OwnerNotKept(const std::string& path, const lasload::ReplaceFile& file) {
  if (file.OwnerKept() && file.GroupKept()) return "";
  const char* what = !file.OwnerKept() && !file.GroupKept() ? "owner and group"
                     : !file.OwnerKept()                    ? "owner"
                                                            : "group";
  return "lasload: edit: " + path + ": its " + what +
         " could not be kept (only the superuser can give a file to another user, or to a group "
         "it is not in): the edited file has the editing user's\n";
}

// Edits one file as the plan says; nothing is written unless every operation applied and the
// edited text loads as the file did, and a file replaced in place is still the one read.
Result EditFile(const EditJob& job, const Plan& plan, std::size_t index, Journal& journal) {
  Result result;
  const auto fail = [&](ExitCode code, const std::string& why) {
    result.code = code;
    result.err += "lasload: edit: " + job.path + ": " + why + "; nothing written\n";
    return std::move(result);
  };
  std::string bytes, why;
  Source source;
  if (!ReadBytes(job.path, bytes, source, why)) return fail(ExitCode::File, why);
  const bool inPlace = plan.destination == Destination::InPlace;
  // A rename gives the new text to one name only: the file's other names would keep the old.
  if (inPlace && source.links > 1)
    return fail(ExitCode::File, "it has " + std::to_string(source.links) +
                                    " hard links, which replacing it would split (the other "
                                    "names would keep the old text)");
  lastext::LasText text = lastext::LasText::Parse(std::move(bytes));
  const int items = ApplyAll(text, job, why);
  if (items < 0) return fail(ExitCode::Usage, why);
  const bool toStdout = plan.destination == Destination::Stdout;
  const bool toFile = inPlace || plan.destination == Destination::File;
  const bool changed = text.Changed();
  const std::string summary = Summary(job.path, items, text.ChangedLineCount());
  // An edit that changes nothing leaves a file in place as it is.
  if (changed || plan.destination == Destination::File || toStdout) {
    try {
      const std::string edited = text.Text();
      const bool alike = !changed || lasload::LoadsAlikeUnloaded(job.path, text, edited, plan.load);
      // Written while it is checked (the check loads both texts from memory); dropped if refused.
      std::unique_ptr<lasload::ReplaceFile> temporary;
      if (toFile) {
        temporary = TemporaryFor(plan, job.path);
        WriteText(*temporary, edited, plan.batched);
      }
      if (!alike) why = lasload::CheckEditedLoad(text.ReadText(), edited, job.path, plan.load);
      if (!why.empty()) return fail(ExitCode::Usage, why);
      if (plan.destination == Destination::Diff) {
        result.out = text.UnifiedDiff(job.path, job.path);
      } else if (toStdout) {
        result.out = edited;
      } else {
        if (inPlace) temporary->ExpectTarget(source.identity);
        journal.summaries[index] = summary;
        temporary->WhenCommitted([&journal, index] { journal.renamed[index] = true; });
        const std::string notKept = OwnerNotKept(inPlace ? job.path : plan.out, *temporary);
        if (plan.batched) {
          result.pending = std::move(temporary);
          result.whenReplaced = notKept;
        } else {
          temporary->Commit();
          result.err += notKept;
        }
      }
    } catch (const CFileException& e) {
      return fail(ExitCode::File,
                  "cannot write " + (plan.destination == Destination::File ? plan.out : job.path) +
                      ": " + ReasonOf(e));
    }
  }
  (toFile ? result.out : result.err) += summary;
  return result;
}

// The worse of two statuses: a fault, then a file error, then a refused edit.
ExitCode Worse(ExitCode a, ExitCode b) {
  const auto rank = [](ExitCode c) {
    return c == ExitCode::Failure ? 3 : c == ExitCode::File ? 2 : c == ExitCode::Ok ? 0 : 1;
  };
  return rank(b) > rank(a) ? b : a;
}

// One sync of each file system the replaced files are on, so that their renames are on disk
// when the run ends (their texts were before them); a failure is said for each folder it leaves
// unsynced. replacedIn maps each folder to a file in it.
ExitCode SyncReplaced(const std::map<std::string, std::string>& replacedIn) {
  std::vector<std::string> folders, files;
  for (const auto& [folder, file] : replacedIn) {
    folders.push_back(folder);
    files.push_back(file);
  }
  std::vector<int> errors;
  if (!SyncFileSystems(files, errors)) return ExitCode::Ok;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    if (errors[i])
      std::fprintf(stderr, "lasload: edit: cannot sync the files edited in %s to disk: %s\n",
                   folders[i].c_str(), std::strerror(errors[i]));
  }
  return ExitCode::File;
}

// Edits the files on `jobs` threads (the calling one among them) and says each file's result in
// the files' order, as soon as those before it are said.
ExitCode RunJobs(const Plan& plan, int jobs) {
  const std::size_t count = plan.jobs.size();
  Journal journal(count);
  std::vector<Result> results(count);
  std::vector<char> done(count, 0);
  std::mutex mutex;
  std::size_t said = 0;
  ExitCode status = ExitCode::Ok;
  std::map<std::string, std::string> replacedIn;  // the folders a batch replaced files in
  std::atomic<std::size_t> next{0};
  const auto say = [&](std::size_t i, Result result) {
    const std::lock_guard<std::mutex> lock(mutex);
    results[i] = std::move(result);
    done[i] = 1;
    for (; said < count && done[said]; ++said) {
      Result& r = results[said];
      if (r.replaced) r.err += r.whenReplaced;
      std::fwrite(r.out.data(), 1, r.out.size(), stdout);
      std::fwrite(r.err.data(), 1, r.err.size(), stderr);
      status = Worse(status, r.code);
      if (r.replaced) {
        const std::string folder =
            std::filesystem::path(plan.jobs[said].path).parent_path().string();
        replacedIn.emplace(folder.empty() ? "." : folder, plan.jobs[said].path);
      }
      r = Result();
    }
  };
  const auto work = [&] {
    EditBatch batch(plan.batch, say);
    for (std::size_t i; (i = next++) < count;) {
      Result result;
      try {
        result = EditFile(plan.jobs[i], plan, i, journal);
      } catch (const std::exception& e) {
        result.code = ExitCode::Failure;
        result.err = "lasload: edit: " + plan.jobs[i].path + ": unexpected failure: " + e.what() +
                     "; nothing written\n";
      }
      batch.Add(i, plan.jobs[i].path, std::move(result));
    }
    batch.Flush();
  };
  // An interrupt says what was done: the results final but not said yet (waiting for an earlier
  // file's), and the summaries of the files renamed since, before it ends the command.
  const InterruptWatch watch([&] {
    const std::lock_guard<std::mutex> lock(mutex);
    for (std::size_t i = said; i < count; ++i) {
      if (done[i]) {
        std::fwrite(results[i].out.data(), 1, results[i].out.size(), stdout);
        std::fwrite(results[i].err.data(), 1, results[i].err.size(), stderr);
      } else if (journal.renamed[i]) {
        std::fwrite(journal.summaries[i].data(), 1, journal.summaries[i].size(), stdout);
      }
    }
    std::fflush(stdout);
    std::fflush(stderr);
  });
  std::vector<std::thread> threads;
  try {
    for (int j = 1; j < jobs; ++j) threads.emplace_back(work);
  } catch (const std::system_error&) {
    // The threads that started, and this one, do the work.
  }
  work();
  for (std::thread& thread : threads) thread.join();
  bool flushed;
  {
    // What was said is out before the last sync, which a signal may cut short.
    const std::lock_guard<std::mutex> lock(mutex);
    flushed = std::fflush(stdout) == 0;
  }
  if (!replacedIn.empty()) status = Worse(status, SyncReplaced(replacedIn));
  if (!flushed || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "lasload: cannot write standard output: %s\n",
                 std::strerror(errno ? errno : EIO));
    return Worse(status, ExitCode::File);
  }
  return status;
}

// The load that checks an edited text: the command's format and profile, no question asked
// (a question answered no stops both loads alike), one thread a file.
lasload::LoadOptions LoadOptionsOf(const CommonOptions& common) {
  lasload::LoadOptions options;
  options.format = ParseFormat(common.format).value_or(lasload::InputFormat::Auto);
  options.answers = common.answer == "yes" ? AnswerPolicy::Yes : AnswerPolicy::No;
  if (!ReadSettings::FromName(common.profile, options.settings)) options.settings = {};
  options.settings.threads = std::max(1, common.threads);
  return options;
}

// The key a file is known by, whatever name reaches it: its device and inode (on Windows its
// full path, case aside); empty when it cannot be had (its edit says why).
std::string FileKey(const std::string& path) {
#ifdef _WIN32
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::canonical(path, ec);
  return ec ? std::string() : AsciiLower(full.string());
#else
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "";
  return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
#endif
}

// A file named twice (a.las and ./a.las, a link and its target) is edited once, under its first
// name: the map's operations of every name in the map's order; the command line's, the same for
// every FILE, once. Each name merged is said on standard error.
void MergeSameFiles(std::vector<EditJob>& jobs, bool fromMap) {
  std::map<std::string, std::size_t> first;
  std::vector<EditJob> kept;
  for (EditJob& job : jobs) {
    const std::string key = FileKey(job.path);
    const auto found = key.empty() ? first.end() : first.find(key);
    if (found == first.end()) {
      if (!key.empty()) first.emplace(key, kept.size());
      kept.push_back(std::move(job));
      continue;
    }
    EditJob& into = kept[found->second];
    std::fprintf(stderr, "lasload: edit: %s is the same file as %s: %s\n", job.path.c_str(),
                 into.path.c_str(),
                 fromMap ? "their operations apply together, in the map's order" : "edited once");
    if (!fromMap) continue;
    into.operations.insert(into.operations.end(), job.operations.begin(), job.operations.end());
    std::stable_sort(
        into.operations.begin(), into.operations.end(),
        [](const EditOperation& a, const EditOperation& b) { return a.order < b.order; });
  }
  jobs = std::move(kept);
}

// The folders the run writes in, rid of the temporary files killed runs left there.
void RemoveWhatKilledRunsLeft(const Plan& plan) {
  std::set<std::string> folders;
  for (const EditJob& job : plan.jobs) {
    const std::string folder =
        std::filesystem::path(plan.destination == Destination::File ? plan.out : job.path)
            .parent_path()
            .string();
    folders.insert(folder.empty() ? "." : folder);
  }
  for (const std::string& folder : folders) {
    const int removed = lasload::RemoveLeftTemporaries(folder);
    if (removed > 0)
      std::fprintf(stderr, "lasload: edit: %s: removed %d temporary %s a killed run left\n",
                   folder.c_str(), removed, removed == 1 ? "file" : "files");
  }
}

// --clean: each folder and those under it rid of the temporary files killed runs left, each
// folder where some were said on standard output.
ExitCode RunClean(const std::vector<std::string>& dirs) {
  namespace fs = std::filesystem;
  ExitCode status = ExitCode::Ok;
  const auto clean = [](const fs::path& folder) {
    const int removed = lasload::RemoveLeftTemporaries(folder.string());
    if (removed > 0)
      std::printf("%s: %d temporary %s removed\n", folder.string().c_str(), removed,
                  removed == 1 ? "file" : "files");
  };
  for (const std::string& dir : dirs) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
      std::fprintf(stderr, "lasload: edit: %s: %s\n", dir.c_str(),
                   ec ? ec.message().c_str() : "not a folder");
      status = ExitCode::File;
      continue;
    }
    clean(dir);
    for (fs::recursive_directory_iterator
             it(dir, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
      std::error_code kind;
      if (it->is_directory(kind) && !it->is_symlink(kind)) clean(it->path());
    }
    if (ec) {
      std::fprintf(stderr, "lasload: edit: %s: %s\n", dir.c_str(), ec.message().c_str());
      status = ExitCode::File;
    }
  }
  if (std::fflush(stdout) != 0) status = ExitCode::File;
  return status;
}

// The plan of the run, or the usage error that stops it (said here).
bool MakePlan(const EditArgs& args, Plan& plan) {
  const auto misuse = [](const std::string& what) { return Misuse(what), false; };
  if (args.inPlace && !args.out.empty()) return misuse("-o and --in-place exclude each other");
  std::string why;
  if (!args.fromCsv.empty()) {
    if (!args.files.empty() || !args.operations.empty())
      return misuse(
          "--from-csv gives the files and their operations: no FILE or operation beside it");
    if (!ReadEditMap(args.fromCsv, plan.jobs, why)) return misuse(why);
  } else {
    if (args.files.empty()) return misuse("edit wants FILE... or --from-csv MAP");
    if (args.operations.empty())
      return misuse("edit wants an operation: --set, --add, --delete, --rename or --null");
    std::vector<EditOperation> ops(args.operations.size());
    for (std::size_t i = 0; i < ops.size(); ++i) {
      if (!ParseOperation(args.operations[i].first, args.operations[i].second, ops[i], why))
        return misuse(why);
    }
    for (const std::string& file : args.files) plan.jobs.push_back(EditJob{file, ops});
  }
  bool nulls = false;
  for (EditJob& job : plan.jobs) {
    for (EditOperation& op : job.operations) {
      nulls = nulls || op.kind == EditKind::Null;
      op.nullData = op.nullData || (args.nullData && op.kind == EditKind::Null);
    }
  }
  if (args.nullData && !nulls) return misuse("--null-data goes with --null");
  const bool several = plan.jobs.size() > 1 || !args.fromCsv.empty();
  if (several && !args.inPlace && !args.dryRun)
    return misuse("several files want --in-place or --dry-run");
  if (several && !args.out.empty()) return misuse("-o takes one FILE");
  MergeSameFiles(plan.jobs, !args.fromCsv.empty());
  plan.out = args.out;
  plan.destination = args.dryRun                             ? Destination::Diff
                     : args.inPlace                          ? Destination::InPlace
                     : (args.out.empty() || args.out == "-") ? Destination::Stdout
                                                             : Destination::File;
  return true;
}

}  // namespace

std::string ReasonOf(const CFileException& e) {
  if (dynamic_cast<const lasload::TargetChangedException*>(&e))
    return lasload::TargetChangedException::Text();
  char message[512];
  CFileException(e.m_cause, e.m_lOsError).GetErrorMessage(message, sizeof message);
  return message;
}

ExitCode RunEdit(const CommonOptions& common, const EditArgs& args) {
  if (!args.clean.empty()) {
    if (!args.files.empty() || !args.fromCsv.empty() || !args.operations.empty() ||
        !args.out.empty() || args.inPlace || args.dryRun)
      return Misuse("--clean DIR takes no FILE, map, operation or output beside it");
    return RunClean(args.clean);
  }
  Plan plan;
  if (!MakePlan(args, plan)) return ExitCode::Usage;
  if (plan.destination == Destination::InPlace || plan.destination == Destination::File)
    RemoveWhatKilledRunsLeft(plan);
  plan.load = LoadOptionsOf(common);
  // An archive's files are synced a batch at a time rather than one fsync each.
  plan.batched =
      plan.destination == Destination::InPlace && plan.jobs.size() > 1 && CanSyncFileSystems();
  const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  const int jobs = std::min<std::size_t>(args.jobs > 0 ? std::min(args.jobs, cores) : cores,
                                         std::max<std::size_t>(plan.jobs.size(), 1));
#ifndef _WIN32
  // Every thread's batch registered at once, with room for the scratch files of a load check.
  plan.batch = std::clamp<std::size_t>(lasload::kTemporaryPlaces / jobs - 2, 1, kEditBatchFiles);
#endif
  SetInterruptedOutput(plan.jobs.size() == 1 ? (plan.out.empty() ? plan.jobs[0].path : plan.out)
                                             : "the file being edited",
                       false);
  return RunJobs(plan, jobs);
}

}  // namespace lasload_tool

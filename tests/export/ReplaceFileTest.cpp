// The file replacement that every save writes through (convert, csv -o, plot, lasload.write).
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "export/ReplaceFile.h"
#include "export/TemporaryFile.h"
#include "platform/CException.h"
#include "tests/support/TempFile.h"

using namespace lasload;

namespace {

std::string Slurp(const std::string& path) {
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[256];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// The names in a folder, "." and ".." aside.
int EntriesIn(const std::string& dir) {
  int n = 0;
  DIR* d = opendir(dir.c_str());
  while (dirent* e = readdir(d))
    n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
  closedir(d);
  return n;
}

// A new empty folder, removed with what it holds.
struct TempDir {
  TempDir() {
    char pattern[] = "/tmp/lasload_cli_XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string path;
};

}  // namespace

TEST(ReplaceFile, ReplacesTheTargetOnlyOnCommitAndKeepsItsMode) {
  TempDir dir;
  const std::string target = dir.path + "/out.las";
  {
    std::FILE* f = std::fopen(target.c_str(), "wb");
    std::fputs("old", f);
    std::fclose(f);
  }
  ::chmod(target.c_str(), 0640);
  {
    ReplaceFile file(target);
    std::fputs("half", file.Stream());
    EXPECT_EQ(EntriesIn(dir.path), 2);
  }  // not committed: a failed write leaves the target as it was and no temporary file
  EXPECT_EQ(Slurp(target), "old");
  EXPECT_EQ(EntriesIn(dir.path), 1);

  {
    ReplaceFile file(target);
    std::fputs("new", file.Stream());
    file.Commit();
  }
  EXPECT_EQ(Slurp(target), "new");
  struct stat info;
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(EntriesIn(dir.path), 1);
}

TEST(ReplaceFile, ThrowsTheFileExceptionForAFolderThatIsNotThere) {
  try {
    ReplaceFile file(MissingPath() + "/out.las");
    FAIL() << "no exception";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  }
}

// Saves on several threads at once (the Python package releases its lock to write): one holds the
// interrupt's place at a time, and every file is replaced whole, none left behind.
TEST(ReplaceFile, WritesOnManyThreadsAtOnce) {
  TempDir dir;
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&dir, t] {
      for (int i = 0; i < 20; ++i) {
        const std::string target = dir.path + "/out" + std::to_string(t) + ".las";
        ReplaceFile file(target);
        std::fputs(std::to_string(i).c_str(), file.Stream());
        file.Commit();
      }
    });
  }
  for (std::thread& w : writers) w.join();
  EXPECT_EQ(EntriesIn(dir.path), 4);
  for (int t = 0; t < 4; ++t)
    EXPECT_EQ(Slurp(dir.path + "/out" + std::to_string(t) + ".las"), "19");
}

// What a signal handler finds: every temporary file alive on every thread, however many, and
// the places of those gone free again. In a child process, since the removal is for one that ends.
TEST(ReplaceFile, EveryThreadsTemporaryFilesAreRegisteredForTheHandler) {
  TempDir dir;
  const pid_t pid = fork();
  if (pid == 0) {
    constexpr int kThreads = 4, kHeld = 150;
    std::vector<std::unique_ptr<ReplaceFile>> held[kThreads];
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
      writers.emplace_back([&, t] {
        // More files made and dropped than there are places, then some kept.
        for (int i = 0; i < kTemporaryPlaces; ++i) ReplaceFile dropped(dir.path + "/dropped");
        for (int i = 0; i < kHeld; ++i) {
          held[t].push_back(
              std::make_unique<ReplaceFile>(dir.path + "/f" + std::to_string(t * kHeld + i)));
        }
      });
    }
    for (std::thread& w : writers) w.join();
    int registered = 0;
    for (const auto& files : held)
      for (const auto& f : files) registered += f->Registered();
    const int before = EntriesIn(dir.path);
    const int removed = RemoveRegisteredTemporaries();
    _exit(registered == kThreads * kHeld && before == kThreads * kHeld &&
                  removed == kThreads * kHeld && EntriesIn(dir.path) == 0
              ? 0
              : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

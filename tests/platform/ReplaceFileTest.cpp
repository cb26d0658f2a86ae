// The file replacement that every save writes through (SaveFile, convert, csv -o, plot,
// lasload.write). POSIX: the tests make folders, links and child processes.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/CException.h"
#include "platform/ReplaceFile.h"
#include "platform/TemporaryFile.h"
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

// How many names a folder holds.
int Count(const std::string& dir) { return static_cast<int>(NamesIn(dir).size()); }

}  // namespace

TEST(ReplaceFile, ReplacesTheTargetOnlyOnCommitAndKeepsItsMode) {
  TempFolder dir;
  const std::string target = dir.Path() + "/out.las";
  {
    std::FILE* f = std::fopen(target.c_str(), "wb");
    std::fputs("old", f);
    std::fclose(f);
  }
  ::chmod(target.c_str(), 0640);
  {
    ReplaceFile file(target);
    std::fputs("half", file.Stream());
    EXPECT_EQ(Count(dir.Path()), 2);
  }  // not committed: a failed write leaves the target as it was and no temporary file
  EXPECT_EQ(Slurp(target), "old");
  EXPECT_EQ(Count(dir.Path()), 1);

  {
    ReplaceFile file(target);
    std::fputs("new", file.Stream());
    file.Commit();
  }
  EXPECT_EQ(Slurp(target), "new");
  struct stat info;
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(Count(dir.Path()), 1);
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
  TempFolder dir;
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&dir, t] {
      for (int i = 0; i < 20; ++i) {
        const std::string target = dir.Path() + "/out" + std::to_string(t) + ".las";
        ReplaceFile file(target);
        std::fputs(std::to_string(i).c_str(), file.Stream());
        file.Commit();
      }
    });
  }
  for (std::thread& w : writers) w.join();
  EXPECT_EQ(Count(dir.Path()), 4);
  for (int t = 0; t < 4; ++t)
    EXPECT_EQ(Slurp(dir.Path() + "/out" + std::to_string(t) + ".las"), "19");
}

// What a signal handler finds: every temporary file alive on every thread, however many, and
// the places of those gone free again. In a child process, since the removal is for one that ends.
TEST(ReplaceFile, EveryThreadsTemporaryFilesAreRegisteredForTheHandler) {
  TempFolder dir;
  const pid_t pid = fork();
  if (pid == 0) {
    constexpr int kThreads = 4, kHeld = 150;
    std::vector<std::unique_ptr<ReplaceFile>> held[kThreads];
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
      writers.emplace_back([&, t] {
        // More files made and dropped than there are places, then some kept.
        for (int i = 0; i < kTemporaryPlaces; ++i) ReplaceFile dropped(dir.Path() + "/dropped");
        for (int i = 0; i < kHeld; ++i) {
          held[t].push_back(
              std::make_unique<ReplaceFile>(dir.Path() + "/f" + std::to_string(t * kHeld + i)));
        }
      });
    }
    for (std::thread& w : writers) w.join();
    int registered = 0;
    for (const auto& files : held)
      for (const auto& f : files) registered += f->Registered();
    const int before = Count(dir.Path());
    const int removed = RemoveRegisteredTemporaries();
    _exit(registered == kThreads * kHeld && before == kThreads * kHeld &&
                  removed == kThreads * kHeld && Count(dir.Path()) == 0
              ? 0
              : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The temporary file's name is short whatever the target's (a name as long as the system allows
// is written) and says whose it is; a target changed since it was read is not replaced.
TEST(ReplaceFile, AShortTemporaryNameAndNoReplacementOfAChangedTarget) {
  TempFolder dir;
  const std::string target = dir.Path() + "/" + std::string(251, 'n') + "s";  // 252 characters
  {
    std::FILE* f = std::fopen(target.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("read", f);
    std::fclose(f);
  }
  FileIdentity read;
  ASSERT_TRUE(IdentityOf(target, read));
  {
    ReplaceFile file(target);
    const std::string name = file.TempPath().substr(dir.Path().size() + 1);
    EXPECT_EQ(name.rfind(".lasload-", 0), 0u) << name;
    EXPECT_LT(name.size(), 40u) << name;
    file.ExpectTarget(read);
    std::fputs("new", file.Stream());
    file.Commit();
  }
  EXPECT_EQ(Slurp(target), "new");

  ASSERT_TRUE(IdentityOf(target, read));
  // The same size, written over in place: only the times tell.
  for (const bool changed : {true, false}) {
    ReplaceFile file(target);
    file.ExpectTarget(read);
    std::fputs("newer", file.Stream());
    if (changed) {
      // Past the file system's clock tick (the kernel's coarse clock), which stamps the times.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::FILE* f = std::fopen(target.c_str(), "r+b");
      std::fputs("NEW", f);
      std::fclose(f);
      EXPECT_THROW(file.Commit(), TargetChangedException);
      EXPECT_EQ(Slurp(target), "NEW");
      EXPECT_EQ(Count(dir.Path()), 2);  // the temporary, until the object goes
      ASSERT_TRUE(IdentityOf(target, read));
    } else {
      file.Commit();
      EXPECT_EQ(Slurp(target), "newer");
    }
  }
  EXPECT_EQ(Count(dir.Path()), 1);
}

// A link is replaced by the file, its target left; or, asked, its target is replaced and the
// link kept. Either way the new file takes the mode of the file replaced, not the link's.
TEST(ReplaceFile, ALinkIsReplacedOrFollowed) {
  TempFolder dir;
  const std::string target = dir.Path() + "/a.las", link = dir.Path() + "/l.las";
  {
    std::FILE* f = std::fopen(target.c_str(), "wb");
    std::fputs("old", f);
    std::fclose(f);
  }
  ::chmod(target.c_str(), 0604);
  ASSERT_EQ(::symlink("a.las", link.c_str()), 0);
  {
    ReplaceFile file(link, ReplaceFile::FollowLink);
    EXPECT_EQ(file.Target().substr(file.Target().rfind('/')), "/a.las");
    std::fputs("followed", file.Stream());
    file.Commit();
  }
  struct stat info;
  ASSERT_EQ(::lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(Slurp(target), "followed");
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0604u);
  {
    ReplaceFile file(link);
    std::fputs("replaced", file.Stream());
    file.Commit();
  }
  ASSERT_EQ(::lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_NE(info.st_mode & 0777, 0604u);
  EXPECT_EQ(Slurp(target), "followed");
}

// What a killed process left is known by its name: removed once that process is gone, and only
// then; nothing else in the folder is touched.
TEST(ReplaceFile, WhatAKilledProcessLeftIsRemoved) {
  TempFolder dir;
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);
  std::string ours;
  {
    ReplaceFile file(dir.Path() + "/x");
    ours = file.TempPath().substr(dir.Path().size() + 1);
  }
  const std::string host = ours.substr(0, ours.find('-', std::string(".lasload-").size()));
  const std::string gone = host + "-" + std::to_string(child) + "-";
  const std::vector<std::string> names = {gone + "Ab3dE9",  // removed
                                          gone + "Ab3dE",
                                          gone + "Ab3dE9x",
                                          host + "-" + std::to_string(getpid()) + "-Ab3dE9",
                                          host + "-1-Ab3dE9",  // init: running
                                          ".lasload-zzzzzzzz-" + std::to_string(child) + "-Ab3dE9",
                                          "a.las"};
  for (const std::string& name : names) {
    std::FILE* f = std::fopen((dir.Path() + "/" + name).c_str(), "wb");
    std::fclose(f);
  }
  ASSERT_EQ(::mkdir((dir.Path() + "/" + gone + "dir123").c_str(), 0700), 0);
  EXPECT_EQ(RemoveLeftTemporaries(dir.Path()), 1);
  EXPECT_EQ(Count(dir.Path()), static_cast<int>(names.size()));
  EXPECT_NE(::access((dir.Path() + "/" + names[1]).c_str(), F_OK), -1);
  EXPECT_EQ(::access((dir.Path() + "/" + names[0]).c_str(), F_OK), -1);
  EXPECT_EQ(RemoveLeftTemporaries(dir.Path()), 0);
}

#endif  // _WIN32

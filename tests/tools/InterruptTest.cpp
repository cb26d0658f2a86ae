// The lasload executable ended while it writes: by a signal, by the file-size limit, by a reader
// that closes its pipe. Each run writes into a folder of its own, which the command's scratch
// files (TMPDIR) also go to, so that anything left behind shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/tools/RunLasload.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A folder of the test's own, with a well large enough that writing it out takes a while.
class Interrupt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "lasload-interrupt.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    s_dir = new fs::path(pattern);
    std::ofstream las(*s_dir / "big.las", std::ios::binary);
    const int samples = 250000;
    las << "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nSTRT.M 0 :\nSTOP.M " << samples - 1
        << " :\nSTEP.M 1 :\nNULL. -999.25 :\n~C\nDEPT.M :\n";
    for (int c = 0; c < 8; ++c) las << "C" << c << ".U :\n";
    las << "~A\n";
    for (int i = 0; i < samples; ++i) las << i << " 1.25 2.5 3.75 4.125 5.5 6.25 7.5 8.75\n";
  }
  static void TearDownTestSuite() {
    fs::remove_all(*s_dir);
    delete s_dir;
  }

  void SetUp() override {
    m_run = *s_dir / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directory(m_run);
  }
  void TearDown() override { fs::remove_all(m_run); }

  static std::string Big() { return (*s_dir / "big.las").string(); }
  std::string In(const std::string& name) const { return (m_run / name).string(); }

  // What the run's folder holds, besides the files named.
  std::vector<std::string> Others(const std::vector<std::string>& expected) const {
    std::vector<std::string> others;
    for (const fs::directory_entry& e : fs::directory_iterator(m_run)) {
      const std::string name = e.path().filename().string();
      bool known = name == "out" || name == "err";
      for (const std::string& x : expected) known = known || name == x;
      if (!known) others.push_back(name);
    }
    return others;
  }

  // Starts the command with the handled signals at their defaults (a test runner may ignore
  // some, and the command keeps an ignored one ignored), standard error to the file err and
  // standard output to the file out, or to outFd when one is given.
  pid_t Start(const std::vector<std::string>& args, rlim_t sizeLimit = RLIM_INFINITY,
              int outFd = -1) const {
    std::vector<std::string> argv = {LASLOAD_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    std::string tmpdir = "TMPDIR=" + m_run.string();
    std::vector<char*> env = {tmpdir.data(), nullptr};
    const int out = outFd >= 0
                        ? outFd
                        : ::open(In("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = ::open(In("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) ::signal(s, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      const rlimit limit = {sizeLimit, sizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::dup2(out, 1);
      ::dup2(err, 2);
      ::execve(raw[0], raw.data(), env.data());
      ::_exit(127);
    }
    if (outFd < 0) ::close(out);
    ::close(err);
    return pid;
  }

  // The exit status, 128 + the signal's number for one that ended it, -2 after a minute.
  static int Wait(pid_t pid) { return lasload_test::AwaitExit(pid, 60); }

  // Waits until a file whose name starts with prefix shows in the run's folder; false when the
  // command ended first, or had made none in a minute.
  bool AwaitFile(pid_t pid, const std::string& prefix) const { return AwaitFiles(pid, prefix, 1); }

  // Waits until `count` files whose names start with prefix show in the run's folder at once.
  bool AwaitFiles(pid_t pid, const std::string& prefix, int count) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      int seen = 0;
      for (const fs::directory_entry& e : fs::directory_iterator(m_run))
        seen += e.path().filename().string().rfind(prefix, 0) == 0;
      if (seen >= count) return true;
      int status;
      if (::waitpid(pid, &status, WNOHANG) != 0) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
  }

  std::string Err() const { return ReadAll(m_run / "err"); }

  // Files w0.las... holding kSmall in the run's folder, and map.csv setting W.UWI=2 in each.
  void WriteArchive(int files) const;

  // A target named (at path) still holds what the test put there, and is then removed; the run
  // left nothing else behind.
  void ExpectOnlyTheTargetKept(const std::string& name, const std::string& path) const {
    if (name.empty()) {
      EXPECT_EQ(Others({}), std::vector<std::string>{});
      return;
    }
    EXPECT_EQ(ReadAll(path), "precious\n");
    EXPECT_EQ(Others({name}), std::vector<std::string>{});
    fs::remove(path);
  }

  fs::path m_run;

 private:
  static fs::path* s_dir;
};

fs::path* Interrupt::s_dir = nullptr;

struct Write {
  std::vector<std::string> args;  // OUT stands for the target in the run's folder
  std::string target;             // empty: standard output
  std::string scratch;            // the prefix of the temporary file's name
};

std::vector<std::string> Args(const Write& w, const std::string& target) {
  std::vector<std::string> args;
  for (const std::string& a : w.args) args.push_back(a == "OUT" ? target : a);
  return args;
}

}  // namespace

TEST_F(Interrupt, ASignalWhileWritingRemovesTheTemporaryFileAndKeepsTheTarget) {
  const Write convert{{"convert", Big(), "OUT"}, "out.las", ".lasload-"};
  const Write csv{{"csv", Big(), "-o", "OUT"}, "out.csv", ".lasload-"};
  const Write toStdout{{"convert", Big(), "-"}, "", ".lasload-"};
  const struct {
    Write write;
    int signal;
  } cases[] = {{convert, SIGINT}, {convert, SIGTERM}, {convert, SIGHUP},  {convert, SIGPIPE},
               {csv, SIGINT},     {toStdout, SIGINT}, {toStdout, SIGPIPE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.write.args[0] + " to " + (c.write.target.empty() ? "-" : c.write.target) +
                 ", signal " + std::to_string(c.signal));
    const std::string target = c.write.target.empty() ? "-" : In(c.write.target);
    if (!c.write.target.empty()) WriteAll(target, "precious\n");
    const pid_t pid = Start(Args(c.write, target));
    ASSERT_TRUE(AwaitFile(pid, c.write.scratch)) << Err();
    ::kill(pid, c.signal);
    EXPECT_EQ(Wait(pid), 128 + c.signal) << Err();
    const std::string name = c.write.target.empty() ? "standard output" : target;
    const bool quiet = c.signal == SIGPIPE && c.write.target.empty();
    EXPECT_EQ(Err(), quiet ? ""
                           : "lasload: " + name + " not written: interrupted by " +
                                 (c.signal == SIGINT    ? "SIGINT\n"
                                  : c.signal == SIGTERM ? "SIGTERM\n"
                                  : c.signal == SIGHUP  ? "SIGHUP\n"
                                                        : "SIGPIPE\n"));
    ExpectOnlyTheTargetKept(c.write.target, target);
  }
}

TEST_F(Interrupt, TheFileSizeLimitIsAnOrdinaryWriteError) {
  const Write writes[] = {{{"convert", Big(), "OUT"}, "out.las", ""},
                          {{"convert", Big(), "OUT"}, "out.bin", ""},
                          {{"csv", Big(), "-o", "OUT"}, "out.csv", ""},
                          {{"plot", Big(), "-o", "OUT"}, "out.svg", ""},
                          {{"convert", Big(), "-"}, "", ""}};
  for (const Write& w : writes) {
    const std::string target = w.target.empty() ? "-" : In(w.target);
    SCOPED_TRACE(w.args[0] + " to " + target);
    if (!w.target.empty()) WriteAll(target, "precious\n");
    // Past the limit only when written whole; the error message fits in it.
    EXPECT_EQ(Wait(Start(Args(w, target), 256 * 1024)), 3);
    const std::string name = w.target.empty() ? "standard output" : target;
    EXPECT_EQ(Err(), "lasload: " + name + ": the file would exceed the file-size limit\n");
    ExpectOnlyTheTargetKept(w.target, target);
  }
}

TEST_F(Interrupt, AClosedPipeEndsTheCommandQuietly) {
  for (const auto& args :
       {std::vector<std::string>{"json", Big()}, std::vector<std::string>{"csv", Big()},
        std::vector<std::string>{"convert", Big(), "-"}}) {
    SCOPED_TRACE(args[0] + " " + args.back());
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);  // the command holds no read end
    const pid_t pid = Start(args, RLIM_INFINITY, pipe[1]);
    ::close(pipe[1]);
    char head[10];
    EXPECT_GT(::read(pipe[0], head, sizeof head), 0);
    ::close(pipe[0]);
    const int exit = Wait(pid);
    EXPECT_TRUE(exit == 128 + SIGPIPE || exit == 0) << exit;
    EXPECT_EQ(Err(), "");
    EXPECT_EQ(Others({}), std::vector<std::string>{});
  }
}

namespace {

const std::string kSmall =
    "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nNULL. -999.25 :\nUWI . 1 : ID\n~C\nDEPT.M :\n~A\n1\n2\n";

void Interrupt::WriteArchive(int files) const {
  std::string map = "path,operation\n";
  for (int i = 0; i < files; ++i) {
    const std::string name = In("w" + std::to_string(i) + ".las");
    WriteAll(name, kSmall);
    map += name + ",--set W.UWI=2\n";
  }
  WriteAll(In("map.csv"), map);
}

std::string Edited() {
  std::string after = kSmall;
  after.replace(after.find("UWI . 1 "), 8, "UWI . 2 ");
  return after;
}

}  // namespace

// An archive edit in place holds a batch of new texts as temporary files until one sync makes
// them durable: a signal then removes them all, on every thread, and each file is its old text
// or its new one. Every file renamed has its summary said before the command ends, even one
// renamed while an earlier file of the map was still being edited.
TEST_F(Interrupt, ASignalDuringAnArchiveEditRemovesEveryPendingTemporaryFile) {
  const int files = 3000;
  for (const auto& [jobs, signal] : {std::pair{"1", SIGINT}, std::pair{"3", SIGTERM}}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    WriteArchive(files);
    const pid_t pid = Start({"edit", "--from-csv", In("map.csv"), "--in-place", "--jobs", jobs});
    // A batch renamed (the map's first file among it), then several temporary files at once:
    // the next batch being written.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadAll(In("w0.las")) != Edited() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_TRUE(AwaitFiles(pid, ".lasload-", 2)) << Err();
    ::kill(pid, signal);
    EXPECT_EQ(Wait(pid), 128 + signal) << Err();
    // Between two batches nothing is pending, and the signal ends the command as it would.
    const std::string err = Err();
    if (!err.empty()) {
      EXPECT_EQ(err, std::string("lasload: the file being edited not written: interrupted by ") +
                         (signal == SIGINT ? "SIGINT\n" : "SIGTERM\n"));
    }
    std::set<std::string> said;
    {
      std::istringstream out(ReadAll(m_run / "out"));
      for (std::string line; std::getline(out, line);) {
        const std::string tail = ": 1 item changed, 1 line changed";
        ASSERT_GT(line.size(), tail.size()) << line;
        EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
        said.insert(line.substr(0, line.size() - tail.size()));
      }
    }
    std::set<std::string> edited;
    for (const fs::directory_entry& e : fs::directory_iterator(m_run)) {
      const std::string name = e.path().filename().string();
      EXPECT_NE(name[0], '.') << name;
      if (name[0] != 'w') continue;
      const std::string text = ReadAll(e.path());
      EXPECT_TRUE(text == kSmall || text == Edited()) << name;
      if (text == Edited()) edited.insert(e.path().string());
      fs::remove(e.path());
    }
    EXPECT_LT(edited.size(), static_cast<std::size_t>(files));
    EXPECT_EQ(said, edited);
  }
}

// A run killed outright (SIGKILL) cannot remove its temporary files: they are named for what they
// are, and the next run in their folder, or --clean, removes them; not those of a process still
// running, nor another machine's, nor a file of another name.
TEST_F(Interrupt, WhatAKilledEditLeftIsRemovedLater) {
  const int files = 2000;
  WriteArchive(files);
  const auto left = [this] {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(m_run))
      if (e.path().filename().string().rfind(".lasload-", 0) == 0)
        names.push_back(e.path().filename().string());
    return names;
  };
  for (const bool clean : {true, false}) {
    SCOPED_TRACE(clean ? "--clean" : "a next run");
    const pid_t pid = Start({"edit", "--from-csv", In("map.csv"), "--in-place", "--jobs", "2"});
    ASSERT_TRUE(AwaitFiles(pid, ".lasload-", 2)) << Err();
    ::kill(pid, SIGKILL);
    EXPECT_EQ(Wait(pid), 128 + SIGKILL);
    const std::size_t killed = left().size();
    ASSERT_GT(killed, 0u);
    const std::string host = left()[0].substr(0, std::string(".lasload-").size() + 8);
    // Not a killed run's: this test's own process is running; the others are not ours to take.
    const std::vector<std::string> kept = {host + "-" + std::to_string(::getpid()) + "-abc123",
                                           ".lasload-0000000g-" + std::to_string(pid) + "-abc123",
                                           host + "-" + std::to_string(pid) + "-abc12",
                                           ".w0.las.abc123"};
    for (const std::string& name : kept) WriteAll(In(name), "kept\n");
    lasload_test::Outcome r;
    if (clean) {
      r = lasload_test::Lasload({"edit", "--clean", m_run.string()});
      EXPECT_EQ(r.out, m_run.string() + ": " + std::to_string(killed) + " temporary " +
                           (killed == 1 ? "file" : "files") + " removed\n");
    } else {
      r = lasload_test::Lasload({"edit", In("w0.las"), "--in-place", "--set", "W.UWI=3"});
      EXPECT_NE(r.err.find(m_run.string() + ": removed " + std::to_string(killed) + " temporary " +
                           (killed == 1 ? "file" : "files") + " a killed run left\n"),
                std::string::npos)
          << r.err;
    }
    EXPECT_EQ(r.exit, 0) << r.err;
    std::vector<std::string> expected(kept.begin(), kept.end() - 1);
    std::vector<std::string> now = left();
    std::sort(expected.begin(), expected.end());
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, expected);
    for (const std::string& name : kept) fs::remove(In(name));
  }
}

// A change made to a file while its edit runs (here during the load check of a large file) is
// not lost: the file is replaced only while it is still the one read.
TEST_F(Interrupt, AFileChangedDuringItsEditIsNotReplaced) {
  const std::string path = In("big.las");
  fs::copy_file(Big(), path);
  const pid_t pid = Start({"edit", path, "--in-place", "--set", "C.C0.unit=V"});
  ASSERT_TRUE(AwaitFile(pid, ".lasload-")) << Err();
  std::string text = ReadAll(path);
  const std::size_t at = text.find(" 1.25 ", text.size() / 2);
  text.replace(at, 6, " 1.26 ");
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(" 1.26 ", 6);
  }
  EXPECT_EQ(Wait(pid), 3) << Err();
  EXPECT_EQ(Err(), "lasload: edit: " + path + ": cannot write " + path +
                       ": the file changed while it was being edited; nothing written\n");
  EXPECT_TRUE(ReadAll(path) == text);
  EXPECT_EQ(Others({"big.las"}), std::vector<std::string>{});
}

// The lasload executable ended while it writes: by a signal, by the file-size limit, by a reader
// that closes its pipe. Each run writes into a folder of its own, which the command's scratch
// files (TMPDIR) also go to, so that anything left behind shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
  const Write convert{{"convert", Big(), "OUT"}, "out.las", ".out.las."};
  const Write csv{{"csv", Big(), "-o", "OUT"}, "out.csv", ".out.csv."};
  const Write toStdout{{"convert", Big(), "-"}, "", ".lasload-output."};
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

// An archive edit in place holds a batch of new texts as temporary files until one sync makes
// them durable: a signal then removes them all, on every thread, and each file is its old text
// or its new one.
TEST_F(Interrupt, ASignalDuringAnArchiveEditRemovesEveryPendingTemporaryFile) {
  const std::string before =
      "~V\nVERS. 2.0 :\nWRAP. NO :\n~W\nNULL. -999.25 :\nUWI . 1 : ID\n"
      "~C\nDEPT.M :\n~A\n1\n2\n";
  std::string after = before;
  after.replace(after.find("UWI . 1 "), 8, "UWI . 2 ");
  const int files = 3000;
  for (const auto& [jobs, signal] : {std::pair{"1", SIGINT}, std::pair{"3", SIGTERM}}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    std::string map = "path,operation\n";
    for (int i = 0; i < files; ++i) {
      const std::string name = In("w" + std::to_string(i) + ".las");
      WriteAll(name, before);
      map += name + ",--set W.UWI=2\n";
    }
    WriteAll(In("map.csv"), map);
    const pid_t pid = Start({"edit", "--from-csv", In("map.csv"), "--in-place", "--jobs", jobs});
    // Several temporary files at once: a batch being written.
    ASSERT_TRUE(AwaitFiles(pid, ".w", 2)) << Err();
    ::kill(pid, signal);
    EXPECT_EQ(Wait(pid), 128 + signal) << Err();
    // Between two batches nothing is pending, and the signal ends the command as it would.
    const std::string err = Err();
    if (!err.empty()) {
      EXPECT_EQ(err, std::string("lasload: the file being edited not written: interrupted by ") +
                         (signal == SIGINT ? "SIGINT\n" : "SIGTERM\n"));
    }
    int edited = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(m_run)) {
      const std::string name = e.path().filename().string();
      EXPECT_NE(name[0], '.') << name;
      if (name[0] != 'w') continue;
      const std::string text = ReadAll(e.path());
      EXPECT_TRUE(text == before || text == after) << name;
      edited += text == after;
      fs::remove(e.path());
    }
    EXPECT_LT(edited, files);
  }
}

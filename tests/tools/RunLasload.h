// Runs the built lasload command (LASLOAD_EXE, which the test target defines) as a child process,
// for the tests that take it end to end.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFile.h"

extern char** environ;

namespace lasload_test {

struct Outcome {
  int exit = -1;
  std::string out;
  std::string err;
  nlohmann::json Json() const { return nlohmann::json::parse(out); }
};

// The child's exit status, 128 + the signal's number for one that ended it; a child still running
// after the time given is killed, and its exit is then -2.
inline int AwaitExit(pid_t pid, int seconds) {
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs a program with the given arguments and standard input; standard output and error are
// collected through files, so neither can fill a pipe and block it. A program still running
// after the time given is killed, and its exit is then -2.
inline Outcome RunProgram(std::vector<std::string> argv, const std::string& input, int seconds) {
  TempFile in(input, ".in");
  TempFile out("", ".out");
  TempFile err("", ".err");
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_TRUNC, 0);
  pid_t pid;
  Outcome outcome;
  if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) == 0)
    outcome.exit = AwaitExit(pid, seconds);
  posix_spawn_file_actions_destroy(&actions);
  outcome.out = out.Read();
  outcome.err = err.Read();
  return outcome;
}

// The command, given half a minute.
inline Outcome Lasload(const std::vector<std::string>& args, const std::string& input = "") {
  std::vector<std::string> argv = {LASLOAD_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, input, 30);
}

// The command under the design's profile (unless args name one): for what the reader as designed
// does, the command's default being lenient.
inline Outcome LasloadDesign(std::vector<std::string> args, const std::string& input = "") {
  bool named = false;
  for (const std::string& arg : args) named = named || arg.rfind("--profile", 0) == 0;
  if (!named) {
    args.push_back("--profile");
    args.push_back("design");
  }
  return Lasload(args, input);
}

}  // namespace lasload_test

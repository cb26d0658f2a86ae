/*
 * Makes uniquely named files and folders in the temporary folder and deletes them when their
 * owning objects are destroyed. Both constructors draw names from one generator and try to claim
 * each on disk until a creation succeeds. A file is claimed empty, then reopened by path to be
 * filled. The same generator supplies a path that nothing creates, for tests of failed opens.
 */
#include "tests/support/TempFile.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#include "platform/WinApi.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The system's temporary folder: TMPDIR (or /tmp) on POSIX, GetTempPath on Windows.
std::string TempDir() {
  // The error_code overload does not throw; on failure the current folder is used instead.
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
  return ec ? std::string(".") : dir.string();
}

unsigned long ProcessId() {
#ifdef _WIN32
  return ::GetCurrentProcessId();
#else
  return static_cast<unsigned long>(::getpid());
#endif
}

// Creates the file only when no file of that name exists, so that two test programs running at
// once never share one.
bool CreateNew(const std::string& path) {
#ifdef _WIN32
  const HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(h);
#else
  // O_EXCL with O_CREAT makes the existence check and the creation one step, so another process
  // cannot slip in between.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
#endif
  return true;
}

std::string UniqueName(const char* stem, const std::string& suffix) {
  // Tests create files from several threads at once.
  static std::atomic<int> counter{0};
  // One engine per thread, since drawing from a shared one would need a lock.
  thread_local std::mt19937 random{std::random_device{}()};
  std::ostringstream name;
  // For example, process 4242's first call might give lasload_test_4242_1_a3f09c.las; std::hex
  // comes last so that the process id and counter stay decimal.
  name << (std::filesystem::path(TempDir()) / stem).string() << ProcessId() << "_" << ++counter
       << "_" << std::hex << (random() & 0xFFFFFF) << suffix;
  return name.str();
}

}  // namespace

TempFile::TempFile(const std::string& contents, const std::string& suffix) {
  // An empty m_path means no name is claimed yet: it keeps the loop going and, after 100 attempts,
  // marks failure.
  for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
    const std::string path = UniqueName("lasload_test_", suffix);
    if (CreateNew(path)) m_path = path;
  }
  if (m_path.empty()) throw std::runtime_error("cannot create a temporary file");
  Write(contents);
}

TempFile::~TempFile() { std::remove(m_path.c_str()); }

std::string TempFile::Read() const {
  std::ifstream in(m_path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TempFile::Write(const std::string& contents) const {
  std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

TempFolder::TempFolder() {
  for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
    const std::string path = UniqueName("lasload_dir_", "");
    std::error_code ec;
    // An existing folder yields false without an error, so it is never adopted and later deleted.
    if (std::filesystem::create_directory(path, ec)) m_path = path;
  }
  if (m_path.empty()) throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

std::vector<std::string> NamesIn(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list, not an exception.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string MissingPath() {
  // The parent folder is missing too, so even an open that creates files fails.
  return (std::filesystem::path(UniqueName("lasload_missing_", "")) / "none.las").string();
}

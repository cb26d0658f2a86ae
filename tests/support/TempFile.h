// Temporary files for tests: written from a string, removed when the object goes.
#pragma once

#include <string>
#include <vector>

class TempFile {
 public:
  // Creates a new file holding the given bytes, named with the given suffix.
  explicit TempFile(const std::string& contents = "", const std::string& suffix = ".las");
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& Path() const { return m_path; }
  const char* c_str() const { return m_path.c_str(); }
  // The file's bytes as they are now.
  std::string Read() const;
  void Write(const std::string& contents) const;

 private:
  std::string m_path;
};

// A new empty folder in the temporary folder, removed with what it holds when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return m_path; }

 private:
  std::string m_path;
};

// The names in a folder, sorted (what a write left beside its target).
std::vector<std::string> NamesIn(const std::string& dir);

// A path in the temporary folder that does not exist (for open failures).
std::string MissingPath();

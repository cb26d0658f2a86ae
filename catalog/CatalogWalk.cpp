/*
 * Turns the given roots into a sorted list of files to load, with notes of what could not be read.
 * All roots are registered before any folder is walked, because a link under one root may lead
 * into another. Folders wait on an explicit stack, so depth costs no recursion. Failures are
 * recorded in the shared result and the walk goes on.
 */
#include "catalog/CatalogWalk.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "util/StringUtils.h"

namespace fs = std::filesystem;

namespace lasload_catalog {

namespace {

bool HasLasName(const fs::path& path) { return AsciiLower(path.extension().string()) == ".las"; }

// Compares whole path components, so root /data/a holds /data/a/x.las but not /data/ab/x.las. Both
// sides must be canonical.
bool Under(const fs::path& file, const std::vector<fs::path>& roots) {
  for (const fs::path& root : roots) {
    auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (r == root.end()) return true;
  }
  return false;
}

class Walker {
 public:
  explicit Walker(WalkResult& result) : m_result(result) {}

  void Root(const std::string& root) {
    std::error_code ec;
    const fs::path path(root);
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
      m_result.problems.push_back(root + ": " + (ec ? ec.message() : "no such file or folder"));
      m_result.rootMissing = true;
    } else if (fs::is_directory(status)) {
      const fs::path canonical = fs::canonical(path, ec);
      // Kept resolved for comparing link targets, while the walk uses the path as given so that
      // results keep its spelling.
      if (!ec) m_canonicalRoots.push_back(canonical);
      m_folders.push_back({path, true});
    } else {
      m_result.files.push_back(root);  // a file given is taken whatever its name
    }
  }

  void Run() {
    while (!m_folders.empty()) {
      const auto [folder, root] = m_folders.back();
      m_folders.pop_back();
      Folder(folder, root);
    }
  }

 private:
  void Folder(const fs::path& folder, bool root) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      const fs::directory_entry& entry = *it;
      // Separate from ec, which ends the loop: one unreadable entry is skipped and its siblings
      // are still visited.
      std::error_code entryError;
      const bool link = entry.is_symlink(entryError);
      if (entry.is_directory(entryError)) {
        if (!link) m_folders.push_back({entry.path(), false});
        continue;
      }
      if (!entry.is_regular_file(entryError)) continue;
      if (link) {
        const fs::path target = fs::canonical(entry.path(), entryError);
        if (entryError || !Under(target, m_canonicalRoots)) continue;
      }
      // The name is tested first, so only files named otherwise are opened and scanned.
      if (HasLasName(entry.path()) || IsBinaryByMarker(entry.path().string()))
        m_result.files.push_back(entry.path().string());
    }
    // Files listed before the failure stay in the result.
    if (ec) {
      m_result.problems.push_back(folder.string() + ": cannot read the folder: " + ec.message());
      m_result.unreadable.push_back(folder.string());
      if (root) m_result.rootMissing = true;
    }
  }

  WalkResult& m_result;
  std::vector<fs::path> m_canonicalRoots;
  std::vector<std::pair<fs::path, bool>> m_folders;  // to walk, and whether each is a root
};

}  // namespace

bool IsBinaryByMarker(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return false;
  char buffer[65536];
  // These flags outlive each buffer, so a marker split between two reads is still found.
  bool lineStart = true, tilde = false, first = true;
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    for (std::size_t i = 0; i < n; ++i) {
      const char c = buffer[i];
      if (first) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c != '~' && c != '#') return false;
        first = false;
      }
      // In "~V\n~B" the V clears tilde, the newline sets lineStart, the second '~' sets tilde
      // again and B answers true. Lower case does not count.
      if (tilde && (c == 'B' || c == 'A')) return c == 'B';
      tilde = lineStart && c == '~';
      lineStart = c == '\n';
    }
  }
  return false;
}

WalkResult Walk(const std::vector<std::string>& roots) {
  WalkResult result;
  Walker walker(result);
  for (const std::string& root : roots) walker.Root(root);
  walker.Run();
  // Sorting brings equal paths together for unique; one file reached by two spellings stays twice.
  std::sort(result.files.begin(), result.files.end());
  result.files.erase(std::unique(result.files.begin(), result.files.end()), result.files.end());
  return result;
}

}  // namespace lasload_catalog

// The files a catalog run takes: the files given, and under the folders given (recursively) the
// files named .las in any case and the binary-data files, whatever their name, by their "~B"
// line. Symbolic links to files are followed when the file lies under one of the roots; linked
// folders are never entered (one inside the roots is walked as itself, one outside is out of
// them, and neither can loop).
#pragma once

#include <string>
#include <vector>

namespace lasload_catalog {

struct WalkResult {
  std::vector<std::string> files;       // sorted, each once; a root's files under it as given
  std::vector<std::string> problems;    // folders that could not be read, roots that do not exist
  std::vector<std::string> unreadable;  // those folders, whose files a prune must keep
  bool rootMissing = false;             // a root given does not exist or cannot be read
};

WalkResult Walk(const std::vector<std::string>& roots);

// Whether the file, whatever its name, is a binary-data file: its first character is '~' or
// '#' (after blanks) and a line starting "~B" comes before any starting "~A".
bool IsBinaryByMarker(const std::string& path);

}  // namespace lasload_catalog

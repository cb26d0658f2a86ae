// A stand-in for the LAS 3.0 reader until it lands: it tells a 3.0 file by its VERS line and
// reads an empty document (a file that cannot be opened throws, as the reader will).
#include "las3/Las3Reader.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "platform/CException.h"
#include "platform/CFile.h"

namespace las3 {

namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool StartsUpper(std::string_view s, std::string_view upper) {
  if (s.size() < upper.size()) return false;
  for (std::size_t i = 0; i < upper.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[i])) != upper[i]) return false;
  return true;
}

}  // namespace

bool IsLas3Text(std::string_view text) {
  bool inVersion = false;
  while (!text.empty()) {
    const std::size_t eol = std::min(text.find('\n'), text.size());
    const std::string_view line = Trimmed(text.substr(0, eol));
    text.remove_prefix(std::min(eol + 1, text.size()));
    if (!line.empty() && line[0] == '~') {
      inVersion = StartsUpper(line, "~V");
    } else if (inVersion && StartsUpper(line, "VERS")) {
      const std::size_t dot = line.find('.');
      if (dot == std::string_view::npos || !Trimmed(line.substr(4, dot - 4)).empty()) continue;
      std::string_view value = line.substr(dot + 1);
      value = Trimmed(value.substr(0, value.find(':')));
      return value == "3" || value.rfind("3.", 0) == 0;
    }
  }
  return false;
}

bool IsLas3File(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::string head(65536, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(file.gcount()));
  return IsLas3Text(head);
}

Document ReadText(std::string_view, const ReadOptions&) { return Document(); }

Document ReadFile(const std::string& path, const ReadOptions& options) {
  CFile file;
  CFileException error;
  if (!file.Open(path.c_str(), CFile::modeRead, &error)) throw error;
  return ReadText(std::string_view(), options);
}

}  // namespace las3

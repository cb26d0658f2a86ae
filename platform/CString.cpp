/*
 * Implements text operations over the std::string in m_s, plus a process-wide table of texts keyed
 * by number. The slicing methods bring their int arguments into range before converting them to
 * size_t, and the searches turn npos into -1. Format passes its arguments to FormatV, and
 * LoadString copies from the table that SetStringResource fills.
 */
#include "platform/CString.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

bool IsTrimSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

std::map<unsigned int, std::string>& Resources() {
  static std::map<unsigned int, std::string> table;
  return table;
}

}  // namespace

int CString::Compare(const char* text) const {
  const int r = std::strcmp(m_s.c_str(), text ? text : "");  // strcmp compares as unsigned char
  // strcmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* text) const {
  const unsigned char* a = reinterpret_cast<const unsigned char*>(m_s.c_str());
  // Read as unsigned char because tolower is undefined for negative values other than EOF.
  const unsigned char* b = reinterpret_cast<const unsigned char*>(text ? text : "");
  for (;; ++a, ++b) {
    const int ca = std::tolower(*a);
    const int cb = std::tolower(*b);
    // A shorter text sorts first: for "ab" against "abc" the third step compares 0 with 'c' and
    // returns -1.
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

CString CString::Left(int count) const {
  if (count <= 0) return CString();
  return CString(m_s.substr(0, static_cast<std::size_t>(count)));
}

CString CString::Mid(int first) const {
  if (first < 0) first = 0;
  if (first >= GetLength()) return CString();
  return CString(m_s.substr(static_cast<std::size_t>(first)));
}

CString CString::Mid(int first, int count) const {
  // Moving a negative start to 0 does not shorten count: Mid(-2, 3) of "abcdef" gives "abc".
  if (first < 0) first = 0;
  if (count <= 0 || first >= GetLength()) return CString();
  return CString(m_s.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
  if (count <= 0) return CString();
  if (count >= GetLength()) return *this;
  // Here count is below the length, so the subtraction cannot wrap: Right(2) of "abcdef" starts at
  // 4.
  return CString(m_s.substr(m_s.size() - static_cast<std::size_t>(count)));
}

int CString::Find(char ch, int start) const {
  if (start < 0) start = 0;
  const std::size_t p = m_s.find(ch, static_cast<std::size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* text, int start) const {
  if (start < 0) start = 0;
  // An empty text matches at start itself, unless start lies past the end.
  const std::size_t p = m_s.find(text ? text : "", static_cast<std::size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char ch) const {
  const std::size_t p = m_s.rfind(ch);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const {
  const std::size_t p = m_s.find_first_of(set ? set : "");
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

void CString::TrimLeft() {
  std::size_t i = 0;
  while (i < m_s.size() && IsTrimSpace(m_s[i])) ++i;
  if (i) m_s.erase(0, i);
}

void CString::TrimRight() {
  std::size_t n = m_s.size();
  while (n > 0 && IsTrimSpace(m_s[n - 1])) --n;
  m_s.resize(n);
}

void CString::MakeUpper() {
  for (char& c : m_s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void CString::MakeLower() {
  for (char& c : m_s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

int CString::Replace(char from, char to) {
  int n = 0;
  for (char& c : m_s) {
    if (c == from) {
      c = to;
      ++n;
    }
  }
  return n;
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::FormatV(const char* format, va_list args) {
  char small[256];
  va_list copy;
  // The first pass uses up the list it is given, so it works on a copy and leaves args intact for
  // a second pass.
  va_copy(copy, args);
  const int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) {
    m_s.clear();
    return;
  }
  // n does not count the NUL: 255 characters fit in small, while 256 need the second pass.
  if (static_cast<std::size_t>(n) < sizeof small) {
    m_s.assign(small, static_cast<std::size_t>(n));
    return;
  }
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(&big[0], big.size(), format, args);
  big.resize(static_cast<std::size_t>(n));
  // m_s changes only after formatting is complete, so an argument may point into this string's own
  // text.
  m_s.swap(big);
}

int CString::LoadString(unsigned int id) {
  const auto& table = Resources();
  const auto it = table.find(id);
  if (it == table.end()) return 0;
  m_s = it->second;
  return 1;
}

// Null text is stored as an empty string, so LoadString still finds the id. Setting an id again
// replaces its text.
void SetStringResource(unsigned int id, const char* text) { Resources()[id] = text ? text : ""; }

void ClearStringResources() { Resources().clear(); }

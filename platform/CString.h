// CString: the 8-bit, NUL-terminated text class that carries text between the library's parts.
//
// A value type over std::string. Assigning into an existing CString reuses its storage, so code
// on a per-line path (the readers) can keep one string and refill it without allocating.
// White space for TrimLeft/TrimRight is blank, tab, line feed, vertical tab, form feed and
// carriage return. Positions and lengths are int, as the callers use them; out-of-range
// arguments to Left/Mid/Right/GetAt are clamped, never undefined.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

#include "platform/PrintfFormat.h"

class CString {
 public:
  CString() = default;
  CString(const char* text) : m_s(text ? text : "") {}  // NOLINT: implicit by design
  CString(const char* text, int length) : m_s(text ? text : "", text && length > 0 ? length : 0) {}
  CString(char ch, int repeat = 1) : m_s(repeat > 0 ? repeat : 0, ch) {}
  explicit CString(const std::string& s) : m_s(s) {}
  explicit CString(std::string&& s) : m_s(std::move(s)) {}

  CString& operator=(const char* text) {
    if (text)
      m_s.assign(text);
    else
      m_s.clear();
    return *this;
  }
  CString& operator=(char ch) {
    m_s.assign(1, ch);
    return *this;
  }
  void Assign(const char* text, std::size_t length) { m_s.assign(text, length); }

  int GetLength() const { return static_cast<int>(m_s.size()); }
  int IsEmpty() const { return m_s.empty() ? 1 : 0; }
  void Empty() { m_s.clear(); }
  char GetAt(int i) const {
    return i >= 0 && i < GetLength() ? m_s[static_cast<std::size_t>(i)] : '\0';
  }
  void SetAt(int i, char ch) {
    if (i >= 0 && i < GetLength()) m_s[static_cast<std::size_t>(i)] = ch;
  }
  char operator[](int i) const { return GetAt(i); }

  operator const char*() const { return m_s.c_str(); }  // NOLINT: implicit by design
  const char* c_str() const { return m_s.c_str(); }
  const std::string& str() const { return m_s; }
  std::string& str() { return m_s; }

  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;

  CString Left(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Right(int count) const;

  // Index of the first occurrence at or after start, or -1.
  int Find(char ch, int start = 0) const;
  int Find(const char* text, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* set) const;

  void TrimLeft();
  void TrimRight();
  void Trim() {
    TrimRight();
    TrimLeft();
  }
  void MakeUpper();
  void MakeLower();
  int Replace(char from, char to);

  // printf-style formatting of any length; never writes past a buffer.
  void Format(const char* format, ...) LASLOAD_PRINTF_FORMAT(2, 3);
  void FormatV(const char* format, va_list args) LASLOAD_PRINTF_FORMAT(2, 0);

  // Loads the text of a string resource (see SetStringResource); 1 when found, else 0 and the
  // string is left unchanged.
#pragma push_macro("LoadString")
#undef LoadString
  int LoadString(unsigned int id);
#ifdef _WIN32
  // A host that includes windows.h has its LoadString macro turn calls into this name.
  int LoadStringA(unsigned int id) { return LoadString(id); }
#endif
#pragma pop_macro("LoadString")

  CString& operator+=(const CString& other) {
    m_s += other.m_s;
    return *this;
  }
  CString& operator+=(const char* text) {
    if (text) m_s += text;
    return *this;
  }
  CString& operator+=(char ch) {
    m_s += ch;
    return *this;
  }

  friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
  friend CString operator+(const CString& a, const char* b) {
    CString r(a);
    r += b;
    return r;
  }
  friend CString operator+(const char* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
  }
  friend CString operator+(const CString& a, char b) {
    CString r(a);
    r += b;
    return r;
  }

  friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
  friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
  friend bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
  friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
  // Byte-wise (unsigned) order, as the platform's comparison.
  friend bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }

 private:
  std::string m_s;
};

// The string-resource table that CString::LoadString searches. A host or a test fills it.
void SetStringResource(unsigned int id, const char* text);
void ClearStringResources();

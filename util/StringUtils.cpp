/*
 * Edits NUL-terminated text in the caller's buffer, and cuts or recases string objects by value.
 * Trimming and ReplaceText shift text through CopyBounded, which therefore has to cope with
 * overlapping buffers. ReplaceText alone may return a new buffer instead of the one given.
 */
#include "util/StringUtils.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Whether dst and the n characters at src overlap so that a string copy could clobber its own
// source. Addresses are compared as integers: the buffers need not be parts of one array.
template <class Char>
bool MustMove(const Char* dst, const Char* src, unsigned n) {
  const std::uintptr_t d = reinterpret_cast<std::uintptr_t>(dst);
  const std::uintptr_t s = reinterpret_cast<std::uintptr_t>(src);
  const std::uintptr_t bytes = static_cast<std::uintptr_t>(n) * sizeof(Char);
  // Equal addresses give false, which leaves that case to PadInPlace.
  return (d > s && d < s + bytes) || (d < s && d + bytes >= s);
}

// A string copy onto itself changes nothing but the padding after the terminator; the library
// copy may not be given the same buffer twice, so that case is done here.
template <class Char>
void PadInPlace(Char* text, unsigned n) {
  unsigned i = 0;
  while (i < n && text[i] != Char()) ++i;
  for (; i < n; ++i) text[i] = Char();
}

// The cast keeps bytes above 127 from reaching isspace as negative values.
bool IsSpace(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

}  // namespace

// dst needs room for n + 1 characters. The overlapping copy does not stop at a NUL, so src must
// then have n readable characters.
void CopyBounded(char* dst, const char* src, unsigned n) {
  if (MustMove(dst, src, n)) {
    std::memmove(dst, src, n);
  } else if (dst == src) {
    PadInPlace(dst, n);
  } else {
    std::strncpy(dst, src, n);
  }
  dst[n] = '\0';
}

void CopyBoundedW(wchar_t* dst, const wchar_t* src, unsigned n) {
  if (MustMove(dst, src, n)) {
    std::memmove(dst, src, static_cast<std::size_t>(n) * sizeof(wchar_t));
  } else if (dst == src) {
    PadInPlace(dst, n);
  } else {
    std::wcsncpy(dst, src, n);
  }
  dst[n] = L'\0';
}

void TrimInPlace(char* text) {
  std::size_t first = 0;
  while (IsSpace(text[first])) ++first;
  // Empty or all-space text ends here: the backward scan below relies on a non-space at first to
  // stop it.
  if (text[first] == '\0') {
    text[0] = '\0';
    return;
  }
  const std::size_t length = first + std::strlen(text + first);
  std::size_t last = length - 1;
  while (IsSpace(text[last])) --last;
  if (first > 0 || last + 1 < length)
    CopyBounded(text, text + first, static_cast<unsigned>(last - first + 1));
}

void ReplaceChar(char* text, char from, char to) {
  // Measured once, so replacing with NUL does not end the loop early.
  const std::size_t length = std::strlen(text);
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == from) text[i] = to;
  }
}

char* ReplaceText(char* text, const char* pattern, const char* replacement, int size) {
  const std::size_t textLength = std::strlen(text);
  const std::size_t patternLength = std::strlen(pattern);
  const std::size_t replacementLength = std::strlen(replacement);
  char* work = text;
  if (replacementLength > patternLength) {
    std::size_t count = 0;
    for (const char* at = std::strstr(text, pattern); at;
         at = std::strstr(at + patternLength, pattern))
      ++count;
    // Turning "," into ", " in "a,b,c" needs 5 + 2 * 1 + 1 = 8 bytes. With a smaller size the
    // result is a new[] buffer, so a result other than text needs delete[].
    const std::size_t needed = textLength + count * (replacementLength - patternLength) + 1;
    if (size <= 0 || static_cast<std::size_t>(size) < needed) {
      work = new char[needed];  // handed to the caller, who releases it
      std::memcpy(work, text, textLength + 1);
    }
  }
  // The search resumes after the inserted text, so a replacement containing the pattern is not
  // replaced again.
  for (char* at = std::strstr(work, pattern); at;
       at = std::strstr(at + replacementLength, pattern)) {
    if (replacementLength != patternLength) {
      const char* rest = at + patternLength;
      CopyBounded(at + replacementLength, rest, static_cast<unsigned>(std::strlen(rest)));
    }
    std::memcpy(at, replacement, replacementLength);
  }
  return work;
}

void ExpandNewlines(char* text, int size) {
  // Read from a copy, since an added CR would overwrite characters not yet read.
  const std::string copy(text);
  // One byte is kept for the NUL: with size 4, "a\nb" becomes a, CR, LF and loses the b.
  const std::size_t limit = static_cast<std::size_t>(size) - 1;
  std::size_t written = 0;
  for (const char ch : copy) {
    if (ch == '\n') {
      if (written == limit) break;
      text[written++] = '\r';
    }
    if (written == limit) break;
    text[written++] = ch;
  }
  text[written] = '\0';
}

// Without ch the whole text comes back, whereas TextBeforeLast then gives an empty string.
CString TextAfterLast(const CString& text, char ch) {
  const int at = text.ReverseFind(ch);
  return at < 0 ? text : text.Mid(at + 1);
}

CString TextBeforeLast(const CString& text, char ch) {
  const int at = text.ReverseFind(ch);
  return at < 0 ? CString() : text.Left(at);
}

CString DirectoryOf(const CString& path) { return TextBeforeLast(path, '\\'); }

std::string AsciiUpper(std::string text) {
  for (char& c : text) c = AsciiUpper(c);
  return text;
}

std::string AsciiLower(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}

// Text utilities over NUL-terminated 8-bit (and, for CopyBoundedW, wide) buffers and CString.
//
// The buffer functions work in the caller's buffer and trust what the caller says of it: dst of
// CopyBounded holds n + 1 characters; size in ReplaceText and ExpandNewlines is the buffer's true
// capacity in bytes, terminator included (ExpandNewlines needs at least 1); the pattern of
// ReplaceText is not empty. Nothing here reports an error; running out of memory throws.
#pragma once

#include <string>

#include "platform/CString.h"

// The first n characters of src (fewer when src ends sooner), then a terminator at dst[n]. The
// two ranges may overlap either way: overlapping ranges are moved as a block of n characters,
// others copied as a bounded string copy, padded with terminators up to n.
void CopyBounded(char* dst, const char* src, unsigned n);
// The same over wide characters; n counts characters.
void CopyBoundedW(wchar_t* dst, const wchar_t* src, unsigned n);

// Removes white space (isspace) from both ends, in place.
void TrimInPlace(char* text);

// Every from before the text's terminator on entry becomes to (to may be the terminator).
void ReplaceChar(char* text, char from, char to);

// Replaces every occurrence of pattern by replacement, never matching inside an inserted
// replacement. size is the capacity of text in bytes, 0 meaning no room beyond its text. When
// the replacement is longer than the pattern and the result does not fit (always, for size 0),
// the result is built in a new buffer of exactly its size and text is left unchanged: the
// caller owns that buffer and releases it with delete[]. Otherwise the work is done in text.
// Returns the buffer that holds the result; compare it with text to tell which.
char* ReplaceText(char* text, const char* pattern, const char* replacement, int size);

// Puts a carriage return before every line feed, in place, cut to size - 1 characters and
// terminated; a carriage return that fits only without its line feed stays.
void ExpandNewlines(char* text, int size);

// The part after the last ch: the whole text when ch does not occur.
CString TextAfterLast(const CString& text, char ch);
// The part before the last ch: empty when ch does not occur.
CString TextBeforeLast(const CString& text, char ch);
// The path before its last backslash: empty when there is none.
CString DirectoryOf(const CString& path);

// ASCII case, whatever the host's locale: mnemonics, units, section letters and file-name
// extensions compare the same on every machine. Other bytes are kept as they are.
inline char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
inline char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string AsciiUpper(std::string text);
std::string AsciiLower(std::string text);

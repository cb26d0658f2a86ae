// CByteScanner: finds a byte or a text in a byte source, consuming the source as it goes.
//
// The source is the caller's and must outlive the scanner. After a successful find, the
// source's count is the offset just after the last byte consumed.
#pragma once

#include "reader/CByteSource.h"

class CByteScanner {
 public:
  explicit CByteScanner(CByteSource* source) : m_pSource(source) {}

  // Consumes bytes up to and including the next one equal to byte and returns 1; returns 0
  // when the source ends first, at once when it has already reported its end.
  int FindByte(char byte);
  // Consumes bytes up to and including the end of the first occurrence of text (bytes compared
  // exactly) and returns 1; returns 0 when the source ends without one. An empty (or null) text
  // is found at once and consumes nothing.
  int FindText(const char* text);

 private:
  CByteSource* m_pSource;
};

#include "reader/CByteScanner.h"

#include <cstddef>
#include <cstring>
#include <vector>

int CByteScanner::FindByte(char byte) {
  if (m_pSource->IsAtEnd()) return 0;
  char b;
  while (m_pSource->GetByte(b)) {
    if (b == byte) return 1;
  }
  return 0;
}

int CByteScanner::FindText(const char* text) {
  const std::size_t length = text ? std::strlen(text) : 0;
  if (length == 0) return 1;
  // Knuth-Morris-Pratt: when a byte breaks a partial match, fall back to the longest prefix of
  // the text that still ends here, so that no occurrence starting inside the partial match
  // ("~~A", "aab" in "aaab") is missed and no byte is read twice.
  std::vector<std::size_t> fallback(length, 0);
  for (std::size_t i = 1, k = 0; i < length; ++i) {
    while (k > 0 && text[i] != text[k]) k = fallback[k - 1];
    if (text[i] == text[k]) ++k;
    fallback[i] = k;
  }
  std::size_t matched = 0;
  char b;
  while (m_pSource->GetByte(b)) {
    while (matched > 0 && b != text[matched]) matched = fallback[matched - 1];
    if (b == text[matched]) ++matched;
    if (matched == length) return 1;
  }
  return 0;
}

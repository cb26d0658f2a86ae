/*
 * Formats the whole refusal message at construction, so that reporting it later only copies what
 * fits the caller's buffer.
 */
#include "util/UnwritableText.h"

#include <algorithm>
#include <cstring>

CUnwritableText::CUnwritableText(const std::string& curve, int sample, const std::string& text,
                                 const char* why)
    : CFileException(invalidFile) {
  // A long value is named by its start: the message has to fit a line.
  constexpr std::size_t kShown = 80;
  const std::string shown = text.size() > kShown ? text.substr(0, kShown) + "..." : text;
  m_strMessage.Format("the text '%s' of curve %s, sample %d, %s", shown.c_str(), curve.c_str(),
                      sample, why);
}

int CUnwritableText::GetErrorMessage(char* buffer, unsigned int max,
                                     unsigned int* helpContext) const {
  // Cleared before the buffer check, so it is set even when 0 is returned.
  if (helpContext) *helpContext = 0;
  if (!buffer || max == 0) return 0;
  // One byte is kept for the terminator: max 10 copies at most 9 characters. The check above keeps
  // max - 1 from wrapping at 0.
  const std::size_t n =
      std::min<std::size_t>(static_cast<std::size_t>(m_strMessage.GetLength()), max - 1);
  std::memcpy(buffer, m_strMessage.c_str(), n);
  buffer[n] = '\0';
  return 1;
}

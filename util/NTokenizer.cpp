/*
 * Stores the text, copies it into scratch for Split to cut, and returns tokens as copies. Spans
 * hold offsets, so they stay right when scratch moves to a larger buffer.
 */
#include "util/NTokenizer.h"

const CRuntimeClass NTokenizer::classNTokenizer = {"NTokenizer", sizeof(NTokenizer), 0xFFFF,
                                                   nullptr, &NSafeObject::classNSafeObject};

const CRuntimeClass* NTokenizer::GetRuntimeClass() const { return &classNTokenizer; }

void NTokenizer::SetText(const char* text) { SetText(text, text ? std::strlen(text) : 0); }

void NTokenizer::SetText(const char* text, std::size_t length) {
  m_text.clear();
  if (length) m_text.append(text, length);
  // Even empty text gets its NUL, hence HasText tests for a size above 1.
  m_text.push_back('\0');
  if (m_bDelimiterGiven) SetState(StateReadyToSplit);
}

CString NTokenizer::GetToken(int i) {
  if (i < 0 || i >= GetCount()) return CString();
  MoveCursor(i);
  const Span& span = m_tokens.data()[i];
  return CString(m_scratch.data() + span.offset, static_cast<int>(span.length));
}

char* NTokenizer::CopyTextForSplit(std::size_t& baseOffset) {
  baseOffset = m_scratch.size();
  m_scratch.append(GetText(), GetTextLength() + 1);
  // Padding is not counted in size().
  m_scratch.pad(16);
  return m_scratch.data() + baseOffset;
}

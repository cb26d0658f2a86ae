#include "util/NTokenizer.h"

const CRuntimeClass NTokenizer::classNTokenizer = {
    "NTokenizer", sizeof(NTokenizer), 0xFFFF, nullptr, &NSafeObject::classNSafeObject};

const CRuntimeClass* NTokenizer::GetRuntimeClass() const { return &classNTokenizer; }

void NTokenizer::SetText(const char* text) { SetText(text, text ? std::strlen(text) : 0); }

void NTokenizer::SetText(const char* text, std::size_t length) {
  m_text.clear();
  if (length) m_text.append(text, length);
  m_text.push_back('\0');
  if (m_bDelimiterGiven) SetState(StateReadyToSplit);
}

void NTokenizer::MoveCursor(int i) {
  // The token table is contiguous: the walk forward from the cursor, and the restart from the
  // first token for an earlier index, both end on i in one step.
  m_nCursor = i;
}

CString NTokenizer::GetToken(int i) {
  if (i < 0 || i >= GetCount()) return CString();
  MoveCursor(i);
  const Span& span = m_tokens.data()[i];
  return CString(m_scratch.data() + span.offset, static_cast<int>(span.length));
}

const char* NTokenizer::GetTokenText(int i) {
  if (i < 0 || i >= GetCount()) return "";
  MoveCursor(i);
  return m_scratch.data() + m_tokens.data()[i].offset;
}

int NTokenizer::GetTokenLength(int i) const {
  if (i < 0 || i >= GetCount()) return 0;
  return static_cast<int>(m_tokens.data()[i].length);
}

char* NTokenizer::CopyTextForSplit(std::size_t& baseOffset) {
  baseOffset = m_scratch.size();
  m_scratch.append(GetText(), GetTextLength() + 1);
  return m_scratch.data() + baseOffset;
}

void NTokenizer::AddSpan(std::size_t offset, std::size_t length) {
  m_tokens.push_back(Span{static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length)});
}

#include "util/NManyTokenSplitter.h"

namespace {

struct BlankOrTab {
  bool operator()(char c) const { return c == ' ' || c == '\t'; }
};

struct OneByte {
  char delimiter;
  bool operator()(char c) const { return c == delimiter; }
};

// Cuts s[0, length) in place, writing a NUL over the delimiter that ends each token, and
// reports each token as (offset, length) to add.
template <class IsDelimiter, class AddToken>
void Cut(char* s, std::size_t length, bool collapse, IsDelimiter isDelimiter, AddToken add) {
  std::size_t p = 0;
  while (p < length) {
    if (collapse) {
      while (p < length && isDelimiter(s[p])) ++p;
      if (p == length) break;
    }
    const std::size_t start = p;
    while (p < length && !isDelimiter(s[p])) ++p;
    if (p < length) s[p] = '\0';
    add(start, p - start);
    ++p;
  }
}

}  // namespace

const CRuntimeClass NManyTokenSplitter::classNManyTokenSplitter = {
    "NManyTokenSplitter", sizeof(NManyTokenSplitter), 0xFFFF, nullptr,
    &NTokenizer::classNTokenizer};

const CRuntimeClass* NManyTokenSplitter::GetRuntimeClass() const {
  return &classNManyTokenSplitter;
}

void NManyTokenSplitter::SetDelimiter(char delimiter, int collapse) {
  SetDelimiterGiven();
  if (HasText()) SetState(StateReadyToSplit);
  m_chDelimiter = delimiter;
  m_nCollapse = collapse;
}

int NManyTokenSplitter::Split() {
  std::size_t base = 0;
  const std::size_t length = GetTextLength();
  char* s = CopyTextForSplit(base);
  const bool collapse = m_nCollapse == 1;
  auto add = [this, base](std::size_t offset, std::size_t n) { AddSpan(base + offset, n); };
  if (m_chDelimiter == ' ') {
    Cut(s, length, collapse, BlankOrTab{}, add);
  } else {
    Cut(s, length, collapse, OneByte{m_chDelimiter}, add);
  }
  SetState(StateSplitDone);
  return 1;
}

void SplitToArray(CStringArray& out, const char* text, char delimiter, int collapse) {
  if (!text || !*text) {
    out.SetSize(0);
    return;
  }
  NManyTokenSplitter splitter;
  splitter.SetText(text);
  splitter.SetDelimiter(delimiter, collapse);
  splitter.Split();
  const int count = splitter.GetCount();
  out.SetSize(count);
  for (int i = 0; i < count; ++i) out[i] = splitter.GetToken(i);
}

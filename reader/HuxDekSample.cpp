/*
 * Collects the tokens of one sample as text and turns them into numbers in a second step.
 * m_aTokens holds offsets into m_aText, not pointers, so the text store may move as it grows.
 * ConvertTokens appends to m_aValues, and GetBadToken takes the number of values as the index of
 * the token that stopped it. Clear has to run between samples, because ConvertTokens starts again
 * from the first token held.
 */
#include "reader/HuxDekSample.h"

#include <cmath>
#include <cstring>

#include "util/NumericText.h"

namespace {
// Text room reserved per token: a log value and its NUL fit.
constexpr int kTextRoomPerToken = 16;
}  // namespace

const CRuntimeClass HuxDekSample::classHuxDekSample = {"HuxDekSample", sizeof(HuxDekSample), 0xFFFF,
                                                       nullptr, &NSafeObject::classNSafeObject};

HuxDekSample::HuxDekSample() { SetState(StateNotReady); }

HuxDekSample::HuxDekSample(int numValues) : HuxDekSample() { SetCapacity(numValues); }

const CRuntimeClass* HuxDekSample::GetRuntimeClass() const { return &classHuxDekSample; }

void HuxDekSample::SetCapacity(int numValues) {
  m_nNumValues = numValues;
  const int n = numValues > 0 ? numValues : 0;
  m_aTokens.Reserve(n);
  m_aText.Reserve(n * kTextRoomPerToken);
  m_aValues.Reserve(n);
  SetState(StateAlive);
}

void HuxDekSample::AddToken(const char* text) {
  AddToken(text ? text : "", text ? static_cast<int>(std::strlen(text)) : 0);
}

void HuxDekSample::AddToken(const char* text, int length) {
  if (!text || length < 0) length = 0;
  // The offset is the text size before the copy is added, so it is taken before Extend.
  m_aTokens.Add(m_aText.GetSize());
  char* copy = m_aText.Extend(length + 1);
  if (length) std::memcpy(copy, text, static_cast<std::size_t>(length));
  copy[length] = '\0';
}

void HuxDekSample::AddTokens(const NTokenizer& tokens, int first, int count) {
  if (first < 0) first = 0;
  if (count > tokens.GetCount() - first) count = tokens.GetCount() - first;
  if (count <= 0) return;
  // The tokens and their NULs lie in one block of the tokenizer's storage; the bytes between
  // them come along unused.
  const char* begin = tokens.GetTokenText(first);
  const int last = first + count - 1;
  const int blockLength =
      static_cast<int>(tokens.GetTokenText(last) - begin) + tokens.GetTokenLength(last) + 1;
  // The block keeps its inner spacing, so each offset only shifts to where the block lands: the
  // text size before the Extend below. The two lines cannot be swapped.
  tokens.GetTokenOffsets(first, count, m_aText.GetSize(), m_aTokens.Extend(count));
  std::memcpy(m_aText.Extend(blockLength), begin, static_cast<std::size_t>(blockLength));
}

int HuxDekSample::ConvertTokens(bool exactDigits) {
  int (*const parse)(double&, const char*) = exactDigits ? ParseDoubleExact : ParseDouble;
  const int count = m_aTokens.GetSize();
  const int base = m_aValues.GetSize();
  const int* offsets = m_aTokens.GetData();
  const char* text = m_aText.GetData();
  double* values = m_aValues.Extend(count);  // taken back below from the first non-number on
  for (int i = 0; i < count; ++i) {
    if (!parse(values[i], text + offsets[i])) {
      // Extend made room for every token; this keeps only the values parsed. With five tokens, the
      // third bad and no earlier values, two values stay and GetBadToken gives token 2.
      m_aValues.Truncate(base + i);
      return -2;
    }
  }
  return 0;
}

CString HuxDekSample::GetBadToken() const {
  const int i = GetNumValues();
  return CString(GetTokenAt(i));
}

void HuxDekSample::Clear() {
  m_aTokens.Empty();
  m_aText.Empty();
  m_aValues.Empty();
}

int HuxDekSample::IsAtDepth(int i, double start, double step) const {
  if (GetNumValues() < 1) return 0;
  // For start 100, step 0.5 and i 3, value 0 must lie less than 0.005 from 101.5. A step of 0 or
  // below gives a limit no distance is under.
  return std::fabs(m_aValues[0] - (start + i * step)) < step / 100 ? 1 : 0;
}

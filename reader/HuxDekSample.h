// HuxDekSample: one sample of a LAS data section while it is read: the text of each token in
// the order met and, once converted, the value of each token.
//
// The LAS reader owns one record per data-section read and reuses it for every sample:
// AddToken for each token, ConvertTokens, then the values (GetNumValues, GetValueAt) or, when a
// token is not a number, GetBadToken and the values before it; Clear last.
//
// Storage: the token texts are kept one after the other, each with its NUL, in one character
// store, with the offset of each; copying a token is then one block copy rather than an
// assignment into a string object of its own, which costs as much again as cutting the line.
// Clear keeps every store, so a sample of no more tokens than the record's capacity (and of
// texts that fit the room reserved for them, 16 bytes a token, or the room an earlier sample
// made) allocates nothing. All stores grow by 250 elements when full.
//
// States: StateNotReady until SetCapacity, then StateAlive (a record built with a count is
// valid at once). Run-time class "HuxDekSample", base NSafeObject, not creatable, not
// serialisable (schema 0xFFFF). Nothing here shows a message or throws, except std::bad_alloc.
#pragma once

#include "platform/CString.h"
#include "reader/NArray.h"
#include "util/NSafeObject.h"
#include "util/NTokenizer.h"
#include "wellmodel/NullValue.h"

class HuxDekSample : public NSafeObject {
 public:
  HuxDekSample();
  explicit HuxDekSample(int numValues);
  ~HuxDekSample() override = default;
  HuxDekSample(const HuxDekSample&) = delete;
  HuxDekSample& operator=(const HuxDekSample&) = delete;

  const CRuntimeClass* GetRuntimeClass() const override;

  // Reserves room for numValues tokens and values (a negative count reserves none) and makes
  // the record StateAlive.
  void SetCapacity(int numValues);
  // Appends a copy of the text, or of its first length bytes (null reads as empty).
  void AddToken(const char* text);
  void AddToken(const char* text, int length);
  // AddToken for tokens first .. first + count - 1 of a split tokenizer, in one copy.
  void AddTokens(const NTokenizer& tokens, int first, int count);
  // Converts the tokens in order with the strict decimal parser (every digit counted under
  // exactDigits), appending each value; stops at the first token that is not a number and
  // returns -2, else returns 0.
  int ConvertTokens(bool exactDigits = false);
  // The first token that is not a number (the token at GetNumValues()); empty when there is no
  // token there.
  CString GetBadToken() const;
  int GetNumValues() const { return m_aValues.GetSize(); }
  const double* GetValues() const { return m_aValues.GetData(); }
  // Value i; the null value -999.25 outside 0 .. GetNumValues() - 1.
  double GetValueAt(int i) const {
    return i >= 0 && i < GetNumValues() ? m_aValues[i] : kDekNullValue;
  }
  int GetNumTokens() const { return m_aTokens.GetSize(); }
  // Token i, NUL-terminated; "" outside 0 .. GetNumTokens() - 1.
  const char* GetTokenAt(int i) const {
    return i >= 0 && i < GetNumTokens() ? &m_aText[m_aTokens[i]] : "";
  }
  int GetTokenCapacity() const { return m_aTokens.GetCapacity(); }
  int GetValueCapacity() const { return m_aValues.GetCapacity(); }
  void Clear();
  // 1 when value 0 lies within step / 100 of start + i * step (strictly); 0 when it does not,
  // when the step is not positive, or when there is no value.
  int IsAtDepth(int i, double start, double step) const;

  static const CRuntimeClass classHuxDekSample;

 private:
  int m_nNumValues = 0;   // the count the record was sized for; for reference only
  NArray<int> m_aTokens;  // offset of each token's text in m_aText
  NArray<char> m_aText;   // the token texts, each followed by its NUL
  NArray<double> m_aValues;
};

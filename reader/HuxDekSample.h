// HuxDekSample: one sample of a LAS data section while it is read: the text of each token in
// the order met and, once converted, the value of each token.
//
// The LAS reader owns one record per data-section read and reuses it for every sample:
// AddToken for each token, ConvertTokens, then the values (GetNumValues, GetValueAt) or, when a
// token is not a number, GetBadToken and the values before it; Clear last. Clear keeps the
// storage and the token strings, so a sample of no more tokens than the record's capacity
// allocates nothing.
//
// States: StateNotReady until SetCapacity, then StateAlive (a record built with a count is
// valid at once). Run-time class "HuxDekSample", base NSafeObject, not creatable, not
// serialisable (schema 0xFFFF). Nothing here shows a message or throws, except std::bad_alloc.
#pragma once

#include "platform/CString.h"
#include "reader/NArray.h"
#include "util/NSafeObject.h"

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
  void AddToken(const char* text);
  // Converts the tokens in order with the strict decimal parser, appending each value; stops at
  // the first token that is not a number and returns -2, else returns 0.
  int ConvertTokens();
  // The first token that is not a number (the token at GetNumValues()); empty when there is no
  // token there.
  CString GetBadToken() const;
  int GetNumValues() const { return m_aValues.GetSize(); }
  // Value i; the null value -999.25 outside 0 .. GetNumValues() - 1.
  double GetValueAt(int i) const;
  int GetNumTokens() const { return m_aTokens.GetSize(); }
  int GetTokenCapacity() const { return m_aTokens.GetCapacity(); }
  int GetValueCapacity() const { return m_aValues.GetCapacity(); }
  void Clear();
  // 1 when value 0 lies within step / 100 of start + i * step (strictly); 0 when it does not,
  // when the step is not positive, or when there is no value.
  int IsAtDepth(int i, double start, double step) const;

  static const CRuntimeClass classHuxDekSample;

 private:
  int m_nNumValues = 0;  // the count the record was sized for; for reference only
  NArray<CString> m_aTokens;
  NArray<double> m_aValues;
};

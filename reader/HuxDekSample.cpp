#include "reader/HuxDekSample.h"

#include <cmath>

#include "util/NumericText.h"

const CRuntimeClass HuxDekSample::classHuxDekSample = {
    "HuxDekSample", sizeof(HuxDekSample), 0xFFFF, nullptr, &NSafeObject::classNSafeObject};

HuxDekSample::HuxDekSample() { SetState(StateNotReady); }

HuxDekSample::HuxDekSample(int numValues) : HuxDekSample() { SetCapacity(numValues); }

const CRuntimeClass* HuxDekSample::GetRuntimeClass() const { return &classHuxDekSample; }

void HuxDekSample::SetCapacity(int numValues) {
  m_nNumValues = numValues;
  const int n = numValues > 0 ? numValues : 0;
  m_aTokens.Reserve(n);
  m_aValues.Reserve(n);
  SetState(StateAlive);
}

void HuxDekSample::AddToken(const char* text) { m_aTokens.Append() = text; }

int HuxDekSample::ConvertTokens() {
  for (int i = 0; i < m_aTokens.GetSize(); ++i) {
    double value = 0;
    if (!ParseDouble(value, m_aTokens[i])) return -2;
    m_aValues.Add(value);
  }
  return 0;
}

CString HuxDekSample::GetBadToken() const {
  const int i = GetNumValues();
  return i < m_aTokens.GetSize() ? m_aTokens[i] : CString();
}

double HuxDekSample::GetValueAt(int i) const {
  return i >= 0 && i < GetNumValues() ? m_aValues[i] : -999.25;
}

void HuxDekSample::Clear() {
  m_aTokens.Empty();
  m_aValues.Empty();
}

int HuxDekSample::IsAtDepth(int i, double start, double step) const {
  if (GetNumValues() < 1) return 0;
  return std::fabs(m_aValues[0] - (start + i * step)) < step / 100 ? 1 : 0;
}

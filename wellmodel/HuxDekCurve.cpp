/*
 * Manages a curve's value array in two states: deferred, where only the count is known, and made
 * or adopted, where the buffer is held. Resetting is deferring followed at once by making.
 */
#include "wellmodel/HuxDekCurve.h"

#include <algorithm>
#include <cstddef>

#include "wellmodel/NullValue.h"

HuxDekCurve::HuxDekCurve(HuxDekWell& well, int numSamples, int index, const char* mnem,
                         const char* unit, const char* value, const char* desc)
    : m_well(well),
      m_nNumSamples(0),
      m_nIndex(index),
      m_strMnem(mnem),
      m_strUnit(unit),
      m_strValue(value),
      m_strDesc(desc) {
  ResetValues(numSamples);
}

void HuxDekCurve::ResetValues(int numSamples) {
  DeferValues(numSamples);
  MakeDeferredValues();
}

void HuxDekCurve::DeferValues(int numSamples) {
  m_pData.reset();
  m_pText.reset();
  m_nNumSamples = numSamples > 0 ? numSamples : 0;
  // A count of zero is never deferred, so the data pointer stays null.
  m_bDeferred = m_nNumSamples > 0;
}

void HuxDekCurve::AdoptValues(std::shared_ptr<float[]> values, int numSamples) {
  m_pData = std::move(values);
  m_nNumSamples = m_pData && numSamples > 0 ? numSamples : 0;
  if (!m_nNumSamples) m_pData.reset();
  // Otherwise the next GetDataPointer would replace the adopted buffer with null values.
  m_bDeferred = false;
}

void HuxDekCurve::MakeDeferredValues() const {
  if (!m_bDeferred) return;
  const std::size_t n = static_cast<std::size_t>(m_nNumSamples);
  m_pData.reset(new float[n]);
  std::fill(m_pData.get(), m_pData.get() + n, kDekNullValue);
  m_bDeferred = false;
}

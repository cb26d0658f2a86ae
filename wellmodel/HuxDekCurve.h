// HuxDekCurve: one log curve of a well: its ~C line (mnemonic, unit, value text, description),
// its 1-based column index in the data section (column 1 is the depth) and its values.
//
// The value array holds GetNumSamples() 32-bit floats, each -999.25 when new; a count of 0 or
// less gives no array (GetDataPointer() is then null). The well takes ownership of its curves.
//
// A reader that will supply every value defers the array (DeferValues) and then hands over its
// own buffer (AdoptValues), so that the values are stored once and never null-filled first. A
// deferred array is made, null-filled, when first asked for, so no caller can tell the
// difference; a reader's Load asks for every one still deferred before it returns, so that a
// loaded well's const accessors change nothing.
#pragma once

#include <memory>

#include "platform/CObject.h"
#include "platform/CString.h"

class HuxDekWell;

class HuxDekCurve : public CObject {
 public:
  // Byte width of one stored value; the readers and writers rely on it being 4.
  static constexpr int nSizeofValue = 4;

  HuxDekCurve(HuxDekWell& well, int numSamples, int index, const char* mnem, const char* unit,
              const char* value, const char* desc);
  ~HuxDekCurve() override = default;

  virtual const char* GetName() const { return m_strMnem; }
  const char* GetMnem() const { return m_strMnem; }
  const char* GetUnit() const { return m_strUnit; }
  const char* GetDesc() const { return m_strDesc; }
  const char* GetValueText() const { return m_strValue; }
  void GetValue(CString& text) const { text = m_strValue; }
  int GetIndex() const { return m_nIndex; }
  int GetNumSamples() const { return m_nNumSamples; }
  float* GetDataPointer() {
    if (m_bDeferred) MakeDeferredValues();
    return m_pData.get();
  }
  const float* GetDataPointer() const {
    if (m_bDeferred) MakeDeferredValues();
    return m_pData.get();
  }
  HuxDekWell& GetWell() const { return m_well; }
  // Gives the curve a new value array of numSamples values, each the null value (none for 0 or
  // less); the old values are released.
  void ResetValues(int numSamples);
  // ResetValues, the array made only when first asked for (unless AdoptValues comes first).
  void DeferValues(int numSamples);
  bool HasDeferredValues() const { return m_bDeferred; }
  // Takes values (at least numSamples floats) as the value array. The storage is shared: the
  // reader that gave it may still read it.
  void AdoptValues(std::shared_ptr<float[]> values, int numSamples);

 private:
  HuxDekWell& m_well;
  int m_nNumSamples;
  int m_nIndex;
  CString m_strMnem;
  CString m_strUnit;
  CString m_strValue;
  CString m_strDesc;
  void MakeDeferredValues() const;

  mutable std::shared_ptr<float[]> m_pData;
  mutable bool m_bDeferred = false;
};

static_assert(HuxDekCurve::nSizeofValue == sizeof(float), "curve values are 32-bit floats");

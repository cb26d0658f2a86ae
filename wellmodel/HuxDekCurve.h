// HuxDekCurve: one log curve of a well: its ~C line (mnemonic, unit, value text, description),
// its 1-based column index in the data section (column 1 is the depth) and its values.
//
// The value array holds GetNumSamples() 32-bit floats, each -999.25 when new; a count of 0 or
// less gives no array (GetDataPointer() is then null). The well takes ownership of its curves.
//
// A curve of words or dates (zones, lithology, a time index) also carries their text
// (CurveText); its float values stay null where the file holds text.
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
#include "wellmodel/CurveText.h"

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

  // Number unless the curve holds text (GetText() is then not null).
  CurveKind GetKind() const { return m_pText ? m_pText->GetKind() : CurveKind::Number; }
  // The samples' text of a text or date-time curve; null for a curve of numbers. ResetValues and
  // DeferValues drop it (the values are new); AdoptValues keeps it.
  const CurveText* GetText() const { return m_pText.get(); }
  CurveText* GetText() { return m_pText.get(); }
  void SetText(std::unique_ptr<CurveText> text) { m_pText = std::move(text); }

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
  std::unique_ptr<CurveText> m_pText;
};

static_assert(HuxDekCurve::nSizeofValue == sizeof(float), "curve values are 32-bit floats");

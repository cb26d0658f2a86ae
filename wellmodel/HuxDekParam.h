// HuxDekParam: one header item of a well, numeric (built from a float) or text (built from a
// value text). The well takes ownership of the items it is given.
//
// A numeric item's text form (GetValue(CString&)) is the shortest text that reads back to the
// same float; a text item's GetValue() is 0.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"

class HuxDekParam : public CObject {
 public:
  HuxDekParam(const char* mnem, const char* unit, const char* value, const char* desc);
  HuxDekParam(const char* mnem, const char* unit, float value, const char* desc);
  ~HuxDekParam() override = default;

  const char* GetMnem() const { return m_strMnem; }
  const char* GetUnit() const { return m_strUnit; }
  const char* GetDesc() const { return m_strDesc; }
  float GetValue() const { return m_fValue; }
  void GetValue(CString& text) const { text = m_strValue; }
  // 1 for an item built from a float.
  int IsNumeric() const { return m_bNumeric; }
  // A numeric item's new value (its text follows); a text item is left as it is.
  void SetValue(float value);

 private:
  CString m_strMnem;
  CString m_strUnit;
  CString m_strValue;
  CString m_strDesc;
  float m_fValue = 0.0f;
  int m_bNumeric;
};

// The shortest text that reads back (strtof) to the same float: "-999.25", "0.1", "1e-07",
// "nan", "inf", "-inf".
CString ShortestFloatText(float value);

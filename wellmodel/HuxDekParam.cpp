/*
 * Builds header items and keeps a numeric item's float and text in step, since the float
 * constructor and SetValue both derive the text through ShortestFloatText.
 */
#include "wellmodel/HuxDekParam.h"

#include <charconv>
#include <cmath>

#include "platform/NumConv.h"

CString ShortestFloatText(float value) {
  // Handled before the conversion so the spelling is fixed; a NaN's sign is dropped.
  if (std::isnan(value)) return CString("nan");
  if (std::isinf(value)) return CString(value < 0 ? "-inf" : "inf");
  char buffer[32];
  const auto result = numconv::to_chars(buffer, buffer + sizeof buffer, value);
  // The length comes from result.ptr, not a terminating zero: -999.25 gives 7.
  return CString(buffer, static_cast<int>(result.ptr - buffer));
}

// The value text is never parsed: "12.5" still leaves m_fValue at 0 and makes SetValue do nothing.
HuxDekParam::HuxDekParam(const char* mnem, const char* unit, const char* value, const char* desc)
    : m_strMnem(mnem), m_strUnit(unit), m_strValue(value), m_strDesc(desc), m_bNumeric(0) {}

void HuxDekParam::SetValue(float value) {
  if (!m_bNumeric) return;
  m_fValue = value;
  m_strValue = ShortestFloatText(value);
}

HuxDekParam::HuxDekParam(const char* mnem, const char* unit, float value, const char* desc)
    : m_strMnem(mnem),
      m_strUnit(unit),
      m_strValue(ShortestFloatText(value)),
      m_strDesc(desc),
      m_fValue(value),
      m_bNumeric(1) {}

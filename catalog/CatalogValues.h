// The values of the catalog's rows made from what a load gives: texts in UTF-8, numbers that are
// finite (a NaN or infinity is null).
#pragma once

#include <cmath>
#include <string>

#include "catalog/CatalogRows.h"
#include "export/TextOut.h"
#include "platform/CString.h"
#include "util/NumericText.h"

namespace lasload_catalog {

inline Value Text(const std::string& utf8) { return utf8; }
inline Value Header(const char* text) { return lasload::ToUtf8(text); }
inline Value Header(const std::string& text) { return lasload::ToUtf8(text.c_str()); }
inline Value Int(long long value) { return static_cast<std::int64_t>(value); }
inline Value Real(double value) {
  if (!std::isfinite(value)) return std::monostate{};
  return value;
}
// A float as the decimal it was read from (its shortest form), not its binary expansion.
inline Value Real(float value) {
  double parsed = 0;
  if (!std::isfinite(value) || !ParseDoubleWithExponent(parsed, lasload::FloatText(value).c_str()))
    return std::monostate{};
  return parsed;
}
inline Value NumberText(const CString& text) {
  double value = 0;
  if (!ParseDoubleWithExponent(value, text)) return std::monostate{};
  return Real(value);
}

}  // namespace lasload_catalog

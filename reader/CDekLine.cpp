#include "reader/CDekLine.h"

namespace {
// The remaining text of the cut in progress on this thread: loads on other threads cut their own.
thread_local CString* s_pRemaining = nullptr;
}  // namespace

void CutField(CString& field, CString* text, char separator) {
  if (text) s_pRemaining = text;
  if (!s_pRemaining) {
    field.Empty();
    return;
  }
  CString& rest = *s_pRemaining;
  const int p = separator == ' ' ? rest.FindOneOf(" \t") : rest.Find(separator);
  if (p < 0) {
    field.Empty();
    return;
  }
  field = rest.Left(p);
  rest.str().erase(0, static_cast<std::size_t>(p) + 1);
}

void ForgetCutText() { s_pRemaining = nullptr; }

void Trim(CString& text) {
  text.TrimLeft();
  text.TrimRight();
}

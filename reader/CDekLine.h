// Header line parsing: the line record CDekLine and the field cutter.
//
// An item line reads MNEM.UNIT  VALUE : DESCRIPTION. The mnemonic ends at the first dot, the
// unit at the first blank or tab after it, the value at the first colon; the description is the
// rest. Each field is trimmed.
//
// CutField keeps one cursor per thread (the remaining text of the last call given a text on that
// thread), so header lines may be cut on several threads at once.
#pragma once

#include "platform/CObject.h"
#include "platform/CString.h"

class CDekLine : public CObject {
 public:
  CDekLine() = default;
  ~CDekLine() override = default;

  CString m_strMnem;
  CString m_strUnit;
  CString m_strValue;
  CString m_strDesc;
};

// Cuts the next field off the remaining text into field. A non-null text becomes the remaining
// text first; a null one continues on the remaining text of the previous call (none: the field
// is emptied). A blank separator stands for blank or tab. When the separator is absent the field
// is emptied and the remaining text is left as it was; otherwise the field is the text before
// the separator and the remaining text what follows it.
void CutField(CString& field, CString* text, char separator);

// Drops the cutter's cursor, so that it never points at a text that no longer exists (ParseLine
// calls it when it is done with its local copy).
void ForgetCutText();

// Removes blank, tab, line feed, vertical tab, form feed and carriage return from both ends.
void Trim(CString& text);

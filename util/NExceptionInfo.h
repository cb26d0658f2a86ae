// NExceptionInfo: a report of a caught exception, shown to the user under the caption
// "Exception Info" in a box that the owner rule of util/ErrorBoxes.h places.
//
// The record owns its message. The file, line and function given name the place in the source
// where the exception was caught. Records built from an exception, or from an unknown one, offer
// Retry and Cancel with the error icon (style 21); Show then gives IDRETRY or IDABORT.
#pragma once

#include "platform/CString.h"

class CException;

class NExceptionInfo {
 public:
  // The message, then a line "FILE: <file>   LINE: <line>   FUNC: <function>".
  NExceptionInfo(const char* file, int line, const char* function, const char* message,
                 unsigned int style);
  // "An exception '<its message>' was caught in file <file> at line <line>."; the exception's
  // message is cut at 254 characters.
  NExceptionInfo(const char* file, int line, CException* exception);
  // An exception of a type not known to the catcher.
  NExceptionInfo(const char* file, int line);

  // Shows the report and returns the answer, IDOK and IDCANCEL both taken as IDABORT.
  int Show();
  // The answer of the last Show; 0 before the first.
  int GetAnswer() const { return m_nAnswer; }

 private:
  CString m_strMessage;
  unsigned int m_nStyle;
  int m_nAnswer = 0;
};

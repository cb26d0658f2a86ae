/*
 * Builds the text of an exception report in the constructors and shows it on demand. Each
 * constructor formats its message at once, so the strings and the exception passed in are not
 * needed afterwards. Show stores the answer it returns, for GetAnswer to repeat.
 */
#include "util/NExceptionInfo.h"

#include "platform/CException.h"
#include "platform/MessageBox.h"
#include "util/ErrorBoxes.h"

namespace {

constexpr unsigned int kRetryCancelError = MB_RETRYCANCEL | MB_ICONERROR;  // 21

}  // namespace

NExceptionInfo::NExceptionInfo(const char* file, int line, const char* function,
                               const char* message, unsigned int style)
    : m_nStyle(style) {
  m_strMessage.Format("%s\nFILE: %s   LINE: %d   FUNC: %s", message, file, line, function);
}

NExceptionInfo::NExceptionInfo(const char* file, int line, CException* exception)
    : m_nStyle(kRetryCancelError) {
  char text[256] = "";
  // The exception is only read here; disposing of it stays with the code that caught it.
  exception->GetErrorMessage(text, 255);
  m_strMessage.Format("An exception '%s' was caught in file %s at line %d.", text, file, line);
}

NExceptionInfo::NExceptionInfo(const char* file, int line) : m_nStyle(kRetryCancelError) {
  m_strMessage.Format(
      "An exception was caught in file %s at line %d.  The exception type is unknown", file, line);
}

int NExceptionInfo::Show() {
  // Other answers pass through unchanged: IDRETRY stays IDRETRY, while IDCANCEL becomes IDABORT.
  const int answer = ShowCaptionBox("Exception Info", m_strMessage, m_nStyle);
  // Closing the report, or accepting it, means giving up on the operation.
  m_nAnswer = answer == IDOK || answer == IDCANCEL ? IDABORT : answer;
  return m_nAnswer;
}

/*
 * Formats messages into fixed buffers or strings and shows them in message boxes. The variadic
 * functions open an argument list, pass it on and close it again; ShowErrorBox and ShowErrorBoxId
 * both end in ShowErrorBoxV. The captioned boxes meet in ShowCaptionBox, which picks the owner
 * window. The one state kept between calls is FormatStatic's buffer.
 */
#include "util/ErrorBoxes.h"

#include <cstdio>

#include "platform/CException.h"
#include "platform/CString.h"
#include "platform/MessageBox.h"

namespace {

// vsnprintf cuts what does not fit and always terminates; an encoding error leaves an empty text.
LASLOAD_PRINTF_FORMAT(3, 0)
void FormatInto(char* buffer, std::size_t size, const char* format, va_list args) {
  if (std::vsnprintf(buffer, size, format, args) < 0) buffer[0] = '\0';
}

}  // namespace

int ShowErrorBox(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int answer = ShowErrorBoxV(format, args);
  va_end(args);
  return answer;
}

// Uses up args, so a caller must not read from the list afterwards, only end it.
int ShowErrorBoxV(const char* format, va_list args) {
  char buffer[1024];
  FormatInto(buffer, sizeof buffer, format, args);
  return AfxMessageBox(buffer, MB_OK | MB_ICONERROR, 0);
}

void ShowErrorBoxId(unsigned int id, ...) {
  CString format;
  // Checked before va_start, so this early return has no argument list to end.
  if (!format.LoadString(id)) {
    AfxMessageBox("Error Loading message string", MB_OK, 0);
    return;
  }
  va_list args;
  va_start(args, id);
  // The format is the host's string resource: no compiler can check it against the arguments.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-nonliteral"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
  ShowErrorBoxV(format, args);
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
  va_end(args);
}

const char* FormatStatic(const char* format, ...) {
  // An earlier result must not be passed back in as an argument: source and target would overlap,
  // which vsnprintf does not allow.
  thread_local char s_buffer[512];
  va_list args;
  va_start(args, format);
  FormatInto(s_buffer, sizeof s_buffer, format, args);
  va_end(args);
  return s_buffer;
}

int ShowCaptionBox(const char* caption, const char* text, unsigned int style) {
  // Either the thread object or its main window may be null; both cases fall through to the box
  // without an owner.
  CWinThread* thread = AfxGetThread();
  CWnd* mainWnd = thread ? thread->GetMainWnd() : nullptr;
  if (mainWnd) return mainWnd->MessageBox(text, caption, style);
  return SystemMessageBox(nullptr, text, caption, style);
}

int ShowWarningBox(const char* caption, const char* text) {
  // The joined caption is a temporary that lives until the whole call returns, so its text stays
  // valid while the box is open.
  return ShowCaptionBox(CString(caption) + " Error", text, MB_OK | MB_ICONWARNING);
}

int ShowFatalBox(const char* caption, const char* text) {
  return ShowCaptionBox(CString(caption) + " Fatal Error", text, MB_OK | MB_ICONERROR);
}

int ShowFileErrorBox(const char* fileName, CException* exception) {
  // Starts empty so that the text below is still well formed if no message is written.
  char message[256] = "";
  exception->GetErrorMessage(message, 255);
  const CString text = CString("Error: ") + message + " in file: " + fileName;
  return AfxMessageBox(text, MB_RETRYCANCEL, 0);
}

#include "platform/MessageBox.h"

#include <cstdio>
#include <utility>

namespace {

MessageBoxHandler& Handler() {
  static MessageBoxHandler handler;
  return handler;
}

thread_local CWinThread* t_pThread = nullptr;

int Show(const char* text, const char* caption, unsigned int style, bool owned) {
  const CMessageBoxRequest request{text ? text : "", caption, style, owned};
  const MessageBoxHandler& handler = Handler();
  if (handler) return handler(request);
  std::fprintf(stderr, "%s%s%s\n", caption ? caption : "", caption ? ": " : "", request.text);
  return DefaultAnswer(style);
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  MessageBoxHandler previous = std::move(Handler());
  Handler() = std::move(handler);
  return previous;
}

int DefaultAnswer(unsigned int style) {
  switch (style & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_OKCANCEL: return IDCANCEL;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL: return IDNO;
    case MB_YESNO: return IDNO;
    case MB_RETRYCANCEL: return IDCANCEL;
    default: return IDCANCEL;
  }
}

int AfxMessageBox(const char* text, unsigned int style, unsigned int) {
  return Show(text, nullptr, style, true);
}

int SystemMessageBox(void* owner, const char* text, const char* caption, unsigned int style) {
  return Show(text, caption, style, owner != nullptr);
}

int CWnd::MessageBox(const char* text, const char* caption, unsigned int style) {
  return Show(text, caption, style, true);
}

CWinThread* AfxGetThread() { return t_pThread; }

CWinThread* AfxSetThread(CWinThread* thread) {
  CWinThread* previous = t_pThread;
  t_pThread = thread;
  return previous;
}

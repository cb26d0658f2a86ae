/*
 * Routes application, window and system boxes through Show, which decides who answers. The calling
 * thread's override comes first, then the process-wide handler, then on Windows a real box, and
 * last a line on standard error with DefaultAnswer. Overrides form a stack for each thread, linked
 * by m_previous with t_pOverride at the top.
 */
#include "platform/MessageBox.h"

#ifdef _WIN32
#include "platform/MessageBoxWin.h"
#endif

#include <cstdio>
#include <utility>

namespace {

MessageBoxHandler& Handler() {
  static MessageBoxHandler handler;
  return handler;
}

// Each thread has its own pointer, so a thread that has not called AfxSetThread gets null.
thread_local CWinThread* t_pThread = nullptr;
thread_local ThreadMessageBoxHandler* t_pOverride = nullptr;

// owner is the window handle that a real Windows box is given; owned tells a handler that a
// window owns the box.
int Show(const char* text, const char* caption, unsigned int style, void* owner, bool owned) {
  const CMessageBoxRequest request{text ? text : "", caption, style, owned};
  // The choice depends on whether an override exists, not on what it holds: an empty override
  // hides the process-wide handler and leads to the default below.
  const MessageBoxHandler& handler = t_pOverride ? t_pOverride->Handler() : Handler();
  if (handler) return handler(request);
#ifdef _WIN32
  // The real box; where none can be shown (no desktop), the unattended answer below.
  const int answer = ShowWindowsMessageBox(owner, request.text, caption, style);
  if (answer > 0) return answer;
#else
  (void)owner;
#endif
  std::fprintf(stderr, "%s%s%s\n", caption ? caption : "", caption ? ": " : "", request.text);
  return DefaultAnswer(style);
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  MessageBoxHandler previous = std::move(Handler());
  Handler() = std::move(handler);
  return previous;
}

ThreadMessageBoxHandler::ThreadMessageBoxHandler(MessageBoxHandler handler)
    : m_handler(std::move(handler)), m_previous(t_pOverride) {
  // The thread keeps this object's address, so the object must stay in place until its destructor
  // restores the previous override.
  t_pOverride = this;
}

ThreadMessageBoxHandler::~ThreadMessageBoxHandler() { t_pOverride = m_previous; }

const ThreadMessageBoxHandler* ThreadMessageBoxHandler::Current() { return t_pOverride; }

int DefaultAnswer(unsigned int style) {
  // The mask removes the icon bits: MB_YESNO with MB_ICONQUESTION is 0x24, which leaves 0x4 and
  // answers IDNO.
  switch (style & MB_TYPEMASK) {
    case MB_OK:
      return IDOK;
    case MB_OKCANCEL:
      return IDCANCEL;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    case MB_YESNOCANCEL:
      return IDNO;
    case MB_YESNO:
      return IDNO;
    case MB_RETRYCANCEL:
      return IDCANCEL;
    default:
      return IDCANCEL;
  }
}

int AfxMessageBox(const char* text, unsigned int style, unsigned int) {
  void* owner = nullptr;
#ifdef _WIN32
  // The main window, when the host has named one, owns the application's box.
  if (CWinThread* thread = AfxGetThread()) {
    if (CWnd* main = thread->GetMainWnd()) owner = main->m_hWnd;
  }
#endif
  // The owned flag is true even when owner is null, so a handler still learns that this is an
  // application box.
  return Show(text, nullptr, style, owner, true);
}

int SystemMessageBox(void* owner, const char* text, const char* caption, unsigned int style) {
  return Show(text, caption, style, owner, owner != nullptr);
}

int CWnd::MessageBox(const char* text, const char* caption, unsigned int style) {
  return Show(text, caption, style, m_hWnd, true);
}

CWinThread* AfxGetThread() { return t_pThread; }

CWinThread* AfxSetThread(CWinThread* thread) {
  CWinThread* previous = t_pThread;
  t_pThread = thread;
  return previous;
}

// Message boxes: the one way the library talks to a user.
//
// Every box, whether an application box (AfxMessageBox), a box owned by the main window
// (CWnd::MessageBox) or an unowned system box (SystemMessageBox), goes to one replaceable
// handler, which receives its text, caption (null for an application box), style and whether a
// window owns it, and returns the answer. A host installs its handler (a GUI shows the box, the
// command-line tool asks on the terminal, a test records the box and answers from a script).
// With no handler installed, a Windows build shows the real box (MessageBoxA with the style as
// given) and returns the user's answer; its owner is the window handle (m_hWnd) of the main
// window that the host set on the current thread object for an application box, the window's
// own for CWnd::MessageBox, the given one for SystemMessageBox, and none when that is null.
// Elsewhere, and on Windows where no box can be shown (no desktop), the box is written to
// standard error and answered without asking: OK for an OK box, No for Yes/No and Yes/No/Cancel,
// Cancel for Retry/Cancel and OK/Cancel, Abort for Abort/Retry/Ignore, so that nothing
// unattended is taken as the user's consent.
//
// The handler is process-wide and not locked: install it before loading, on one thread. A thread
// may put its own handler in front of it for a while (ThreadMessageBoxHandler), so that loads on
// several threads at once each answer and record their own boxes.
#pragma once

#include <functional>

// A Windows host that includes windows.h first has these names as its macros, of the same
// values; the enumerations then stand aside.
#ifndef MB_OK
enum : unsigned int {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_TYPEMASK = 0xF,
  MB_ICONERROR = 0x10,
  MB_ICONHAND = 0x10,
  MB_ICONSTOP = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_ICONMASK = 0xF0,
};
#endif

#ifndef IDOK
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };
#endif

struct CMessageBoxRequest {
  const char* text;     // never null
  const char* caption;  // null for an application box (the host's title)
  unsigned int style;
  bool owned;  // a window owns the box (the application's or the main window)
};

using MessageBoxHandler = std::function<int(const CMessageBoxRequest&)>;

// Installs a handler (an empty one restores the unattended default) and returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// While it lives, the handler of the thread that made it: every box shown on that thread goes to
// it instead of the process-wide handler; other threads are not affected. An empty handler
// stands for none installed (the default above). Overrides nest, the newest answering; each must
// end on its own thread, newest first (a scoped object does both).
class ThreadMessageBoxHandler {
 public:
  explicit ThreadMessageBoxHandler(MessageBoxHandler handler);
  ~ThreadMessageBoxHandler();
  ThreadMessageBoxHandler(const ThreadMessageBoxHandler&) = delete;
  ThreadMessageBoxHandler& operator=(const ThreadMessageBoxHandler&) = delete;

  // The override in force on the calling thread, or null.
  static const ThreadMessageBoxHandler* Current();
  const MessageBoxHandler& Handler() const { return m_handler; }

 private:
  MessageBoxHandler m_handler;
  ThreadMessageBoxHandler* m_previous;
};

// The unattended answer for a style (see above).
int DefaultAnswer(unsigned int style);

// The application's modal box, owned by its main window.
int AfxMessageBox(const char* text, unsigned int style = MB_OK, unsigned int helpContext = 0);

// The system's message box with an optional owner window handle (null: unowned).
int SystemMessageBox(void* owner, const char* text, const char* caption, unsigned int style);

class CWnd {
 public:
  virtual ~CWnd() = default;
#pragma push_macro("MessageBox")
#undef MessageBox
  int MessageBox(const char* text, const char* caption = nullptr, unsigned int style = MB_OK);
#ifdef _WIN32
  // A host that includes windows.h has its MessageBox macro turn calls into this name.
  int MessageBoxA(const char* text, const char* caption = nullptr, unsigned int style = MB_OK) {
    return MessageBox(text, caption, style);
  }
#endif
#pragma pop_macro("MessageBox")
  void* m_hWnd = nullptr;
};

// The current thread object: the host may give it a main window.
class CWinThread {
 public:
  virtual ~CWinThread() = default;
  virtual CWnd* GetMainWnd() { return m_pMainWnd; }
  CWnd* m_pMainWnd = nullptr;
};

// The current thread object, or null when the host has set none (see AfxSetThread).
CWinThread* AfxGetThread();
// Sets the current thread object (not owned); returns the previous one.
CWinThread* AfxSetThread(CWinThread* thread);

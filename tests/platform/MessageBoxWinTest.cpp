// The Windows default of the message-box layer: real boxes, owned as the host said, answered by
// the user. A helper thread plays the user: it finds the box the test thread shows, notes what
// it shows, and presses a button. Boxes need a desktop (under wine: a display, such as
// xvfb-run gives); without one the layer answers as unattended, which the last test checks.
#ifdef _WIN32

// windows.h first, as a host includes it: the layer's header must stand beside its macros.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "platform/MessageBox.h"
#include "platform/WinApi.h"

namespace {

// A top-level window standing for the host's main window; null where there is no desktop.
class HostWindow {
 public:
  HostWindow()
      : m_hWnd(::CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                 nullptr, ::GetModuleHandleA(nullptr), nullptr)) {}
  ~HostWindow() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
  }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  HWND Get() const { return m_hWnd; }

 private:
  HWND m_hWnd;
};

struct SeenBox {
  bool found = false;
  std::string caption;
  std::string text;
  HWND owner = nullptr;
  bool hasButton = false;  // the box offers the button that was pressed
};

// Waits (up to 10 s) for a message box of the given thread and presses button on it.
class BoxPresser {
 public:
  BoxPresser(DWORD thread, int button)
      : m_thread(thread), m_button(button), m_worker([this] { Run(); }) {}
  ~BoxPresser() {
    if (m_worker.joinable()) m_worker.join();
  }
  BoxPresser(const BoxPresser&) = delete;
  BoxPresser& operator=(const BoxPresser&) = delete;

  SeenBox Seen() {
    m_worker.join();
    return m_seen;
  }

 private:
  static BOOL CALLBACK FindBox(HWND w, LPARAM found) {
    char name[16] = {};
    if (::GetClassNameA(w, name, sizeof name) && std::strcmp(name, "#32770") == 0 &&
        ::IsWindowVisible(w)) {
      *reinterpret_cast<HWND*>(found) = w;
      return FALSE;
    }
    return TRUE;
  }

  void Run() {
    for (int i = 0; i < 400; ++i) {
      HWND box = nullptr;
      ::EnumThreadWindows(m_thread, FindBox, reinterpret_cast<LPARAM>(&box));
      if (box) {
        char buffer[512] = {};
        ::GetWindowTextA(box, buffer, sizeof buffer);
        m_seen.caption = buffer;
        ::GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);  // a message box's text control
        m_seen.text = buffer;
        m_seen.owner = ::GetWindow(box, GW_OWNER);
        m_seen.hasButton = ::GetDlgItem(box, m_button) != nullptr;
        m_seen.found = true;
        ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(m_button, BN_CLICKED), 0);
        return;
      }
      ::Sleep(25);
    }
  }

  DWORD m_thread;
  int m_button;
  SeenBox m_seen;
  std::thread m_worker;  // last: starts once the members above are set
};

// Sets the current thread object for the test's duration.
class HostThread {
 public:
  explicit HostThread(HWND mainWindow) {
    m_wnd.m_hWnd = mainWindow;
    m_thread.m_pMainWnd = &m_wnd;
    m_previous = AfxSetThread(&m_thread);
  }
  ~HostThread() { AfxSetThread(m_previous); }
  HostThread(const HostThread&) = delete;
  HostThread& operator=(const HostThread&) = delete;
  CWnd& MainWnd() { return m_wnd; }

 private:
  CWnd m_wnd;
  CWinThread m_thread;
  CWinThread* m_previous = nullptr;
};

// Where the run promises a desktop (LASLOAD_REQUIRE_DESKTOP set), its absence is a failure, so
// that the real boxes cannot go untested unnoticed.
#define SKIP_WITHOUT_DESKTOP(window)                                                               \
  do {                                                                                             \
    if (!(window)) {                                                                               \
      if (std::getenv("LASLOAD_REQUIRE_DESKTOP")) FAIL() << "no desktop, though one was promised"; \
      GTEST_SKIP() << "no desktop to show a box on (run under a display, e.g. xvfb-run)";          \
    }                                                                                              \
  } while (0)

// An application box's caption: the program's name, as the test program is built.
const char* const kProgramTitle = "test_platform";

TEST(MessageBoxWin, RealBoxesAreOwnedAsTheHostSaidAndReturnTheUsersAnswer) {
  HostWindow main;
  SKIP_WITHOUT_DESKTOP(main.Get());
  HostThread host(main.Get());
  const HWND none = nullptr;

  const struct {
    const char* what;
    std::function<int()> show;
    int press;
    HWND owner;
    std::string caption;
    const char* text;
  } cases[] = {
      {"application box, main window set",
       [] { return AfxMessageBox("Couldn't find a '~A' section.", MB_OK); }, IDOK, main.Get(),
       kProgramTitle, "Couldn't find a '~A' section."},
      {"application box asking",
       [] { return AfxMessageBox("Continue?", MB_YESNO | MB_ICONQUESTION); }, IDNO, main.Get(),
       kProgramTitle, "Continue?"},
      {"main window's own box",
       [&host] {
         return host.MainWnd().MessageBox("failed", "Exception Info",
                                          MB_RETRYCANCEL | MB_ICONERROR);
       },
       IDRETRY, main.Get(), "Exception Info", "failed"},
      {"system box, no owner",
       [] { return SystemMessageBox(nullptr, "disk", "Reader Fatal Error", MB_YESNOCANCEL); },
       IDYES, none, "Reader Fatal Error", "disk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BoxPresser user(::GetCurrentThreadId(), c.press);
    EXPECT_EQ(c.show(), c.press);
    const SeenBox seen = user.Seen();
    ASSERT_TRUE(seen.found) << "no box was shown";
    EXPECT_EQ(seen.owner, c.owner);
    EXPECT_EQ(seen.caption, c.caption);
    EXPECT_EQ(seen.text, c.text);
    EXPECT_TRUE(seen.hasButton) << "the style's buttons are missing";
  }
}

TEST(MessageBoxWin, ApplicationBoxWithoutAMainWindowIsUnowned) {
  HostWindow probe;
  SKIP_WITHOUT_DESKTOP(probe.Get());
  CWinThread thread;  // a thread object with no main window
  CWinThread* previous = AfxSetThread(&thread);
  BoxPresser user(::GetCurrentThreadId(), IDCANCEL);
  EXPECT_EQ(AfxMessageBox("text", MB_OKCANCEL), IDCANCEL);
  const SeenBox seen = user.Seen();
  AfxSetThread(previous);
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.owner, nullptr);
}

TEST(MessageBoxWin, WithoutADesktopBoxesAreAnsweredUnattended) {
  HostWindow probe;
  if (probe.Get()) GTEST_SKIP() << "a desktop is present: real boxes are shown instead";
  EXPECT_EQ(AfxMessageBox("Continue?", MB_YESNO), IDNO);
  EXPECT_EQ(SystemMessageBox(nullptr, "text", "Reader Error", MB_RETRYCANCEL), IDCANCEL);
  EXPECT_EQ(SystemMessageBox(nullptr, "text", "Reader Error", MB_OK), IDOK);
}

}  // namespace

#endif  // _WIN32

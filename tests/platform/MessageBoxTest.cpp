/*
 * Follows a message box request from AfxMessageBox, CWnd::MessageBox and SystemMessageBox to the
 * handler in force, and checks the answer that comes back. RecordingHandler plays a script of
 * answers in call order and records the requests; past the script's end, the style's unattended
 * answer is given. A handler set for one thread goes before the process-wide one, and both kinds
 * nest by scope. Handlers and the current thread object outlast a single call, so the tests put
 * back what they change.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/MessageBox.h"
#include "tests/support/RecordingHandler.h"

TEST(MessageBox, EveryKindOfBoxReachesTheHandlerWithItsDetails) {
  RecordingHandler boxes({IDYES, IDRETRY, IDCANCEL});
  CWnd main;
  // Only the address matters: a non-null owner is what makes the system box count as owned.
  int dummyWindow = 0;
  EXPECT_EQ(AfxMessageBox("Continue?", MB_YESNO | MB_ICONERROR), IDYES);
  EXPECT_EQ(main.MessageBox("Retry?", "Reader Error", MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(SystemMessageBox(nullptr, "unowned", "Exception Info", 21), IDCANCEL);
  // The script has run out: the unattended answer of the style.
  EXPECT_EQ(SystemMessageBox(&dummyWindow, "owned", "Cap", MB_OK), IDOK);
  EXPECT_EQ(AfxMessageBox(nullptr), IDOK);

  const auto& b = boxes.Boxes();
  // The loop below indexes want by the same i, so a different number of boxes must stop the test
  // here.
  ASSERT_EQ(b.size(), 5u);
  struct Want {
    const char* text;
    bool hasCaption;
    const char* caption;
    unsigned int style;
    bool owned;
    int answer;
  };
  // Application boxes carry no caption, and they are recorded as owned although this test sets no
  // thread object or main window. Only the system box given a null owner is unowned.
  const Want want[] = {
      {"Continue?", false, "", MB_YESNO | MB_ICONERROR, true, IDYES},
      {"Retry?", true, "Reader Error", MB_RETRYCANCEL, true, IDRETRY},
      {"unowned", true, "Exception Info", 21, false, IDCANCEL},
      {"owned", true, "Cap", MB_OK, true, IDOK},
      {"", false, "", MB_OK, true, IDOK},
  };
  for (std::size_t i = 0; i < b.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(b[i].text, want[i].text);
    EXPECT_EQ(b[i].hasCaption, want[i].hasCaption);
    EXPECT_EQ(b[i].caption, want[i].caption);
    EXPECT_EQ(b[i].style, want[i].style);
    EXPECT_EQ(b[i].owned, want[i].owned);
    EXPECT_EQ(b[i].answer, want[i].answer);
  }
}

TEST(MessageBox, UnattendedAnswersNeverConsent) {
  struct Row {
    unsigned int style;
    int answer;
  };
  // OK is the answer only where the style offers no other button. With Yes, No and Cancel on offer
  // the answer is No, not Cancel.
  const Row rows[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL, IDCANCEL},
      {MB_ABORTRETRYIGNORE, IDABORT},
      {MB_YESNOCANCEL, IDNO},
      {MB_YESNO | MB_ICONERROR, IDNO},  // icon bits do not change the answer
      {MB_RETRYCANCEL | MB_ICONERROR, IDCANCEL},
  };
  for (const Row& r : rows) EXPECT_EQ(DefaultAnswer(r.style), r.answer) << r.style;

#ifndef _WIN32  // there the default shows a real box (MessageBoxWinTest)
  // With no handler installed the box is answered the same way.
  const MessageBoxHandler previous = SetMessageBoxHandler(nullptr);
  EXPECT_EQ(AfxMessageBox("unattended prompt", MB_YESNO), IDNO);
  SetMessageBoxHandler(previous);
#endif
}

TEST(MessageBox, HandlersNestAndRestore) {
  RecordingHandler outer;
  {
    RecordingHandler inner({IDYES});
    EXPECT_EQ(AfxMessageBox("inner", MB_YESNO), IDYES);
    EXPECT_EQ(inner.Texts(), (std::vector<std::string>{"inner"}));
  }
  // The inner handler went with its scope, so this box must reach outer. The single entry in outer
  // also shows that the inner box was not passed on to it.
  AfxMessageBox("outer");
  EXPECT_EQ(outer.Texts(), (std::vector<std::string>{"outer"}));
}

TEST(MessageBox, CurrentThreadObjectIsPerThreadAndGivesTheMainWindow) {
  EXPECT_EQ(AfxGetThread(), nullptr);
  CWinThread app;
  EXPECT_EQ(app.GetMainWnd(), nullptr);
  CWnd main;
  app.m_pMainWnd = &main;
  EXPECT_EQ(AfxSetThread(&app), nullptr);
  ASSERT_EQ(AfxGetThread(), &app);
  EXPECT_EQ(AfxGetThread()->GetMainWnd(), &main);

  // Starts non-null, so the null checked below must have been written by the other thread.
  CWinThread* seenElsewhere = &app;
  std::thread([&] { seenElsewhere = AfxGetThread(); }).join();
  EXPECT_EQ(seenElsewhere, nullptr);

  // The thread object is a local, so it must be unset before the test returns or the thread would
  // keep a dangling pointer.
  EXPECT_EQ(AfxSetThread(nullptr), &app);
  EXPECT_EQ(AfxGetThread(), nullptr);
}

TEST(MessageBox, ThreadHandlerAnswersOnItsOwnThreadOnly) {
  // Two answers for the two boxes expected here, "elsewhere" and "after"; the others are answered
  // by thread handlers.
  RecordingHandler processWide({IDYES, IDYES});
  std::vector<std::string> seen;
  {
    ThreadMessageBoxHandler mine([&](const CMessageBoxRequest& r) {
      seen.emplace_back(r.text);
      return IDIGNORE;
    });
    EXPECT_EQ(ThreadMessageBoxHandler::Current(), &mine);
    EXPECT_EQ(AfxMessageBox("here", MB_ABORTRETRYIGNORE), IDIGNORE);
    {
      ThreadMessageBoxHandler inner([](const CMessageBoxRequest&) { return IDRETRY; });
      EXPECT_EQ(AfxMessageBox("inner", MB_ABORTRETRYIGNORE), IDRETRY);
    }
    // Another thread still reaches the process-wide handler.
    int elsewhere = 0;
    std::thread([&] { elsewhere = AfxMessageBox("elsewhere", MB_YESNO); }).join();
    EXPECT_EQ(elsewhere, IDYES);
    EXPECT_EQ(AfxMessageBox("here again", MB_ABORTRETRYIGNORE), IDIGNORE);
#ifndef _WIN32  // there an empty handler shows a real box
    // An empty thread handler does not fall through to the process-wide one: that would give its
    // remaining IDYES, but the answer is IDNO.
    ThreadMessageBoxHandler none(nullptr);
    EXPECT_EQ(AfxMessageBox("unattended", MB_YESNO), IDNO);
#endif
  }
  EXPECT_EQ(ThreadMessageBoxHandler::Current(), nullptr);
  EXPECT_EQ(AfxMessageBox("after", MB_YESNO), IDYES);
  EXPECT_EQ(seen, (std::vector<std::string>{"here", "here again"}));
  EXPECT_EQ(processWide.Texts(), (std::vector<std::string>{"elsewhere", "after"}));
}

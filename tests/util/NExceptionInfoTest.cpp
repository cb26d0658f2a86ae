/*
 * Checks a record made where an exception is caught, which builds its message from the file, the
 * line and what is known of the exception, and shows it in a box on request. Each test constructs
 * a record, shows it under a RecordingHandler and compares the box or the answer. The answer is
 * kept in the record and stays 0 until Show has run.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/CException.h"
#include "tests/support/RecordingHandler.h"
#include "tests/util/BoxTestSupport.h"
#include "util/NExceptionInfo.h"

namespace {

// The text and style a record shows, as the handler sees them.
RecordedBox Shown(NExceptionInfo& info) {
  RecordingHandler boxes;
  info.Show();
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  // The expectation above does not stop the test, so an empty list gives a blank record here
  // instead of an access past its end.
  return boxes.Boxes().empty() ? RecordedBox{} : boxes.Boxes()[0];
}

TEST(NExceptionInfo, MessageWithThePlaceOfTheCatch) {
  NExceptionInfo info("loader", 12, "f", "failed", MB_OK);
  const RecordedBox box = Shown(info);
  EXPECT_EQ(box.text, "failed\nFILE: loader   LINE: 12   FUNC: f");
  EXPECT_EQ(box.caption, "Exception Info");
  EXPECT_EQ(box.style, MB_OK);
}

TEST(NExceptionInfo, FromAnException) {
  CFileException exception(CFileException::diskFull);
  NExceptionInfo info("writer.cpp", 40, &exception);
  const RecordedBox box = Shown(info);
  EXPECT_EQ(box.text, "An exception 'the disk is full' was caught in file writer.cpp at line 40.");
  // 21 is MB_RETRYCANCEL (5) plus MB_ICONERROR (16), the style of a record made without an
  // explicit one.
  EXPECT_EQ(box.style, 21u);
}

TEST(NExceptionInfo, FromAnExceptionWithALongMessage) {
  TextException exception(std::string(400, 'x'));
  NExceptionInfo info("a.cpp", 1, &exception);
  EXPECT_EQ(Shown(info).text,
            "An exception '" + std::string(254, 'x') + "' was caught in file a.cpp at line 1.");
}

TEST(NExceptionInfo, OfAnUnknownType) {
  NExceptionInfo info("host.cpp", 7);
  const RecordedBox box = Shown(info);
  EXPECT_EQ(box.text,
            "An exception was caught in file host.cpp at line 7.  The exception type is unknown");
  EXPECT_EQ(box.style, 21u);
}

// Callers see IDABORT for both IDOK and IDCANCEL, while the other answers pass through unchanged.
// Show returns the converted value and GetAnswer repeats it.
TEST(NExceptionInfo, OkAndCancelBecomeAbort) {
  struct Case {
    unsigned int style;
    int answer;
    int expected;
  };
  const Case cases[] = {
      {21, IDRETRY, IDRETRY},
      {21, IDCANCEL, IDABORT},
      {MB_OK, IDOK, IDABORT},
      {MB_YESNO, IDYES, IDYES},
      {MB_ABORTRETRYIGNORE, IDIGNORE, IDIGNORE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << ", answer " << c.answer);
    NExceptionInfo info("f.cpp", 1, "g", "m", c.style);
    EXPECT_EQ(info.GetAnswer(), 0);
    RecordingHandler boxes({c.answer});
    EXPECT_EQ(info.Show(), c.expected);
    EXPECT_EQ(info.GetAnswer(), c.expected);
  }
}

TEST(NExceptionInfo, OwnedByTheMainWindowWhenThereIsOne) {
  CWnd mainWnd;
  CWinThread thread;
  thread.m_pMainWnd = &mainWnd;
  // Constructed before either thread is set, so the two results below show that the owner is
  // looked up at each Show and not stored at construction.
  NExceptionInfo info("f.cpp", 1);
  {
    ScopedThread current(&thread);
    EXPECT_TRUE(Shown(info).owned);
  }
  ScopedThread none(nullptr);
  EXPECT_FALSE(Shown(info).owned);
}

}  // namespace

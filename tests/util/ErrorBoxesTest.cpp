/*
 * Checks the functions that format a message and show it in a box, with a RecordingHandler in
 * place of a user. The handler has to exist before the call under test; it answers each box and
 * keeps its text, caption, style and ownership for the checks afterwards. Answers passed to its
 * constructor are given to the boxes, and without them an OK box gets IDOK and a retry box
 * IDCANCEL. String resources and the current thread are state outside the handler, so the tests
 * that change them also put them back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/CString.h"
#include "tests/support/RecordingHandler.h"
#include "tests/util/BoxTestSupport.h"
#include "util/ErrorBoxes.h"

namespace {

TEST(ShowErrorBox, FormatsIntoAnApplicationErrorBox) {
  RecordingHandler boxes;
  EXPECT_EQ(ShowErrorBox("There is an extra sample in this LAS file!"), IDOK);
  EXPECT_EQ(ShowErrorBox("Line %d has %s values, 100%% of %.2f", 12, "3", 2.5), IDOK);
  // An assertion that ends the test, because the checks after it rely on both boxes being there.
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"There is an extra sample in this LAS file!",
                                                     "Line 12 has 3 values, 100% of 2.50"}));
  for (const auto& box : boxes.Boxes()) {
    EXPECT_EQ(box.style, MB_OK | MB_ICONERROR);
    EXPECT_FALSE(box.hasCaption);
    EXPECT_TRUE(box.owned);
  }
}

TEST(ShowErrorBox, ReturnsTheAnswer) {
  RecordingHandler boxes({IDCANCEL});
  EXPECT_EQ(ShowErrorBox("x"), IDCANCEL);
}

TEST(ShowErrorBox, LongTextIsCutAtTheBuffer) {
  RecordingHandler boxes;
  // Longer than the formatting buffer: 1023 characters are left, which with the terminating zero
  // make 1024 bytes.
  const std::string longText(2000, 'a');
  ShowErrorBox("%s", longText.c_str());
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, longText.substr(0, 1023));
}

class ShowErrorBoxIdTest : public testing::Test {
 protected:
  // String resources are set through a free function and outlast the test body, so they are
  // cleared here; otherwise id 101 would still be found by later tests.
  void TearDown() override { ClearStringResources(); }
};

TEST_F(ShowErrorBoxIdTest, FormatsTheStringResource) {
  SetStringResource(101, "Curve %s has %d values");
  RecordingHandler boxes;
  ShowErrorBoxId(101, "GR", 7);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Curve GR has 7 values");
  EXPECT_EQ(boxes.Boxes()[0].style, MB_OK | MB_ICONERROR);
}

// No resource has id 999, so the arguments go unused and the fallback appears with a plain MB_OK,
// without the error icon. The count of one shows that no second box follows it.
TEST_F(ShowErrorBoxIdTest, MissingStringShowsThePlainFallbackOnly) {
  RecordingHandler boxes;
  ShowErrorBoxId(999, "GR", 7);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Error Loading message string");
  EXPECT_EQ(boxes.Boxes()[0].style, MB_OK);
  EXPECT_FALSE(boxes.Boxes()[0].hasCaption);
}

TEST(FormatStatic, OneBufferOverwrittenByEachCallAndCutAtItsEnd) {
  RecordingHandler boxes;
  const char* first = FormatStatic("%s=%d", "NULL", -999);
  EXPECT_STREQ(first, "NULL=-999");
  const char* second = FormatStatic("%.2f", 1.5);
  // Both calls return the same address, so the text behind the first pointer has changed as well.
  // A caller must use or copy a result before the next call.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "1.50");
  // 600 characters are cut to 511, or 512 bytes with the terminating zero, and the cut is made
  // without showing a box.
  const std::string longText(600, 'b');
  EXPECT_EQ(std::string(FormatStatic("%s", longText.c_str())), longText.substr(0, 511));
  EXPECT_TRUE(boxes.Boxes().empty());
}

// The owner rule: only a main window of the current thread owns a captioned box; without one the
// box is still shown, unowned.
TEST(CaptionedBoxes, OwnedOnlyByAMainWindow) {
  CWnd mainWnd;
  CWinThread withoutWindow;
  CWinThread withWindow;
  withWindow.m_pMainWnd = &mainWnd;
  struct Case {
    const char* name;
    CWinThread* thread;
    bool owned;
  };
  const Case cases[] = {
      {"no thread object", nullptr, false},
      {"thread without a main window", &withoutWindow, false},
      {"thread with a main window", &withWindow, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Makes the row's thread object the current one for this pass of the loop, which is where the
    // box functions look for a main window.
    ScopedThread thread(c.thread);
    // Only the question has a scripted answer; the results of the two boxes after it are not
    // checked.
    RecordingHandler boxes({IDYES});
    EXPECT_EQ(ShowCaptionBox("Loader", "Go on?", MB_YESNO | MB_ICONQUESTION), IDYES);
    ShowWarningBox("Reader", "warned");
    ShowFatalBox("Reader", "failed");
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    for (const auto& box : boxes.Boxes()) {
      EXPECT_TRUE(box.hasCaption);
      EXPECT_EQ(box.owned, c.owned);
    }
  }
}

TEST(CaptionedBoxes, WarningAndFatalAppendToTheCaption) {
  RecordingHandler boxes({IDOK, IDOK});
  EXPECT_EQ(ShowWarningBox("Reader", "warned"), IDOK);
  EXPECT_EQ(ShowFatalBox("Reader", "failed"), IDOK);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  // Both functions extend the caption they are given, and the warning also says Error: the two
  // differ in the words added and in the icon.
  EXPECT_EQ(boxes.Boxes()[0].caption, "Reader Error");
  EXPECT_EQ(boxes.Boxes()[0].text, "warned");
  EXPECT_EQ(boxes.Boxes()[0].style, MB_OK | MB_ICONWARNING);
  EXPECT_EQ(boxes.Boxes()[1].caption, "Reader Fatal Error");
  EXPECT_EQ(boxes.Boxes()[1].text, "failed");
  EXPECT_EQ(boxes.Boxes()[1].style, MB_OK | MB_ICONERROR);
}

TEST(ShowFileErrorBox, RetryCancelApplicationBoxWithTheExceptionsMessage) {
  RecordingHandler boxes({IDRETRY});
  CFileException exception(CFileException::fileNotFound);
  EXPECT_EQ(ShowFileErrorBox("well.las", &exception), IDRETRY);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Error: the file was not found in file: well.las");
  EXPECT_EQ(boxes.Boxes()[0].style, MB_RETRYCANCEL);
  EXPECT_FALSE(boxes.Boxes()[0].hasCaption);
}

TEST(ShowFileErrorBox, LongExceptionMessageIsCut) {
  RecordingHandler boxes;
  // The exception's message is cut to 254 characters before it is put into the sentence, so the
  // file name after it still appears whole.
  TextException exception(std::string(300, 'm'));
  EXPECT_EQ(ShowFileErrorBox("w.las", &exception), IDCANCEL);  // the unattended answer
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Error: " + std::string(254, 'm') + " in file: w.las");
}

}  // namespace

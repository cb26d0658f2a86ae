// The command's message-box handler: answers by policy, echo by kind, and the file replacement
// that convert, csv -o and plot write through.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/CException.h"
#include "platform/MessageBox.h"
#include "tests/support/TempFile.h"
#include "tools/BoxRecorder.h"
#include "tools/ReplaceFile.h"

using namespace lasload_tool;

namespace {

// In-memory input and error streams for one recorder. Member order matters: m_input must exist
// before fmemopen takes its buffer, and m_err and m_size must be initialised before open_memstream
// gets their addresses.
struct Streams {
  explicit Streams(const std::string& input)
      : m_input(input),
        in(fmemopen(m_input.data(), m_input.size() + 1, "r")),
        err(open_memstream(&m_err, &m_size)) {
    if (input.empty()) std::fgetc(in);  // fmemopen of an empty buffer: make it read as the end
  }
  ~Streams() {
    std::fclose(in);
    // The stream must be closed before its buffer is freed, since closing still updates m_err.
    std::fclose(err);
    std::free(m_err);
  }
  std::string Err() {
    // m_err and m_size are only current after a flush.
    std::fflush(err);
    return std::string(m_err, m_size);
  }
  std::string m_input;
  std::FILE* in;
  char* m_err = nullptr;
  std::size_t m_size = 0;
  std::FILE* err;
};

}  // namespace

TEST(BoxRecorder, AnswersByPolicyAndEchoesEachBoxByKind) {
  struct Case {
    AnswerPolicy policy;
    unsigned int style;
    const char* input;  // what the user types under Ask
    int answer;
    const char* echo;
  };
  // In the "maybe\n Y \n" row the first line is rejected and draws the second prompt, then " Y "
  // is accepted despite its spaces and capital, giving IDYES. Empty input under Ask ends as IDNO.
  const Case cases[] = {
      {AnswerPolicy::No, MB_YESNO | MB_ICONERROR, "", IDNO, "prompt: Go on? [no]\n"},
      {AnswerPolicy::Yes, MB_YESNO | MB_ICONERROR, "", IDYES, "prompt: Go on? [yes]\n"},
      {AnswerPolicy::Yes, MB_RETRYCANCEL, "", IDCANCEL,
       "prompt: Go on? [cancel]\n"},  // never retry
      {AnswerPolicy::Ask, MB_YESNO, "maybe\n Y \n", IDYES,
       "prompt: Go on? [y/n] please answer y or n: "},
      {AnswerPolicy::Ask, MB_YESNO, "n\n", IDNO, "prompt: Go on? [y/n] "},
      {AnswerPolicy::Ask, MB_YESNO, "", IDNO, "prompt: Go on? [y/n] (end of input: no)\n"},
      {AnswerPolicy::Ask, MB_OK | MB_ICONERROR, "", IDOK, "error: Go on?\n"},  // nothing to ask
      {AnswerPolicy::Yes, MB_OK, "", IDOK, "notice: Go on?\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.echo));
    Streams streams(c.input);
    // AfxMessageBox is not passed the recorder; it reaches it because the constructor installs it,
    // so the object must be alive during the call.
    BoxRecorder boxes(c.policy, true, streams.in, streams.err);
    EXPECT_EQ(AfxMessageBox("Go on?", c.style), c.answer);
    EXPECT_EQ(streams.Err(), c.echo);
    // Each case has a fresh recorder, so one call means one box; the assertion stops the test
    // before an empty list is indexed.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].answer, c.answer);
    EXPECT_EQ(boxes.Boxes()[0].style, c.style);
  }
}

TEST(BoxRecorder, RecordsCaptionsQuietlyWhenEchoIsOffAndUninstallsItself) {
  Streams streams("");
  {
    // The inner scope destroys the recorder while its streams are still open, so the checks after
    // it see the state without a recorder.
    BoxRecorder boxes(AnswerPolicy::No, false, streams.in, streams.err);
    CWnd window;
    window.MessageBox("text", "Reader Error", MB_OK | MB_ICONWARNING);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].hasCaption);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Reader Error");
    // A warning icon counts as "error", the same kind as an error icon.
    EXPECT_STREQ(BoxKind(boxes.Boxes()[0].style), "error");
  }
  EXPECT_EQ(streams.Err(), "");
  // The unattended default is back once the recorder is gone.
  EXPECT_EQ(AfxMessageBox("after", MB_YESNO), IDNO);
}

namespace {

// Returns an empty string when the file cannot be opened, so a missing file and an empty one look
// alike to the caller.
std::string Slurp(const std::string& path) {
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[256];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// The names in a folder, "." and ".." aside.
int EntriesIn(const std::string& dir) {
  int n = 0;
  DIR* d = opendir(dir.c_str());
  while (dirent* e = readdir(d))
    n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
  closedir(d);
  return n;
}

// A new empty folder, removed with what it holds.
struct TempDir {
  TempDir() {
    // mkdtemp overwrites the X's in place, so this must be a writable array; path copies the
    // result before the array goes.
    char pattern[] = "/tmp/lasload_cli_XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string path;
};

}  // namespace

// Runs the same replacement twice over a target holding "old" with mode 0640: first abandoned,
// then committed. The entry count shows whether a temporary file is present.
TEST(ReplaceFile, ReplacesTheTargetOnlyOnCommitAndKeepsItsMode) {
  TempDir dir;
  const std::string target = dir.path + "/out.las";
  {
    std::FILE* f = std::fopen(target.c_str(), "wb");
    std::fputs("old", f);
    std::fclose(f);
  }
  ::chmod(target.c_str(), 0640);
  {
    ReplaceFile file(target);
    std::fputs("half", file.Stream());
    // The two entries are out.las and the temporary file beside it, which the destructor removes,
    // bringing the count back to 1.
    EXPECT_EQ(EntriesIn(dir.path), 2);
  }  // not committed: a failed write leaves the target as it was and no temporary file
  EXPECT_EQ(Slurp(target), "old");
  EXPECT_EQ(EntriesIn(dir.path), 1);

  {
    ReplaceFile file(target);
    std::fputs("new", file.Stream());
    file.Commit();
  }
  EXPECT_EQ(Slurp(target), "new");
  struct stat info;
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  // The mask drops the file-type bits; 0640 was set on the old file, so the replacement must have
  // taken it over.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(EntriesIn(dir.path), 1);
}

TEST(ReplaceFile, ThrowsTheFileExceptionForAFolderThatIsNotThere) {
  try {
    // The exception must come from the constructor, as nothing is written or committed here. An
    // exception of another type is not caught and fails the test as well.
    ReplaceFile file(MissingPath() + "/out.las");
    FAIL() << "no exception";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  }
}

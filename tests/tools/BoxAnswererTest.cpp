// The command's answerer of message boxes: answers by policy, echo by kind.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/CException.h"
#include "platform/MessageBox.h"
#include "tests/support/TempFile.h"
#include "tools/BoxAnswerer.h"

using namespace lasload_tool;

namespace {

struct Streams {
  explicit Streams(const std::string& input)
      : m_input(input),
        in(fmemopen(m_input.data(), m_input.size() + 1, "r")),
        err(open_memstream(&m_err, &m_size)) {
    if (input.empty()) std::fgetc(in);  // fmemopen of an empty buffer: make it read as the end
  }
  ~Streams() {
    std::fclose(in);
    std::fclose(err);
    std::free(m_err);
  }
  std::string Err() {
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

TEST(BoxAnswerer, AnswersByPolicyAndEchoesEachBoxByKind) {
  struct Case {
    AnswerPolicy policy;
    bool echo;
    unsigned int style;
    const char* caption;
    const char* input;  // what the user types under Ask
    int answer;
    const char* shown;  // what standard error gets
  };
  const Case cases[] = {
      {AnswerPolicy::No, true, MB_YESNO | MB_ICONERROR, nullptr, "", IDNO, "prompt: Go on? [no]\n"},
      {AnswerPolicy::Yes, true, MB_YESNO | MB_ICONERROR, nullptr, "", IDYES,
       "prompt: Go on? [yes]\n"},
      {AnswerPolicy::Yes, true, MB_RETRYCANCEL, nullptr, "", IDCANCEL,
       "prompt: Go on? [cancel]\n"},  // never retry
      {AnswerPolicy::Ask, true, MB_YESNO, nullptr, "maybe\n Y \n", IDYES,
       "prompt: Go on? [y/n] please answer y or n: "},
      {AnswerPolicy::Ask, true, MB_YESNO, nullptr, "n\n", IDNO, "prompt: Go on? [y/n] "},
      {AnswerPolicy::Ask, true, MB_YESNO, nullptr, "", IDNO,
       "prompt: Go on? [y/n] (end of input: no)\n"},
      {AnswerPolicy::Ask, true, MB_OK | MB_ICONERROR, nullptr, "", IDOK,
       "error: Go on?\n"},  // nothing to ask
      {AnswerPolicy::Yes, true, MB_OK | MB_ICONWARNING, "Reader Error", "", IDOK,
       "error: Reader Error: Go on?\n"},
      {AnswerPolicy::Yes, true, MB_OK, nullptr, "", IDOK, "notice: Go on?\n"},
      // Echo off: quiet, but a question that must be asked is put all the same.
      {AnswerPolicy::Yes, false, MB_YESNO, nullptr, "", IDYES, ""},
      {AnswerPolicy::No, false, MB_OK | MB_ICONERROR, nullptr, "", IDOK, ""},
      {AnswerPolicy::Ask, false, MB_YESNO, nullptr, "y\n", IDYES, "prompt: Go on? [y/n] "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + (c.echo ? "" : " (no echo)"));
    Streams streams(c.input);
    const BoxAnswerer answerer(c.policy, c.echo, streams.in, streams.err);
    EXPECT_EQ(answerer(CMessageBoxRequest{"Go on?", c.caption, c.style, false}), c.answer);
    EXPECT_EQ(streams.Err(), c.shown);
  }
}

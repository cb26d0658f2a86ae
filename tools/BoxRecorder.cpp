/*
 * Takes over the message box handler for as long as a BoxRecorder lives, answers each box by
 * policy and keeps a record of it. The constructor installs a handler that forwards to Answer, and
 * the destructor puts the previous one back. Answer settles the reply, through Ask if the user
 * must decide, and then appends text, caption, style and answer to m_boxes.
 */
#include "tools/BoxRecorder.h"

#include <unistd.h>

#include <cctype>

namespace lasload_tool {

namespace {

bool IsQuestion(unsigned int style) { return (style & MB_TYPEMASK) != MB_OK; }

// The answer that consents to go on. Retry is never chosen: an unattended retry could loop.
int AffirmativeAnswer(unsigned int style) {
  // A set of buttons not listed, such as retry and cancel, falls through to the same answer that a
  // no would give.
  switch (style & MB_TYPEMASK) {
    case MB_OK:
      return IDOK;
    case MB_OKCANCEL:
      return IDOK;
    case MB_ABORTRETRYIGNORE:
      return IDIGNORE;
    case MB_YESNOCANCEL:
    case MB_YESNO:
      return IDYES;
    default:
      return DefaultAnswer(style);
  }
}

const char* AnswerName(int answer) {
  switch (answer) {
    case IDOK:
      return "ok";
    case IDCANCEL:
      return "cancel";
    case IDABORT:
      return "abort";
    case IDRETRY:
      return "retry";
    case IDIGNORE:
      return "ignore";
    case IDYES:
      return "yes";
    case IDNO:
      return "no";
    default:
      return "?";
  }
}

// Reads one line from in; false at the end of input.
bool ReadAnswerLine(std::FILE* in, std::string& line) {
  line.clear();
  int c;
  while ((c = std::fgetc(in)) != EOF && c != '\n') line += static_cast<char>(c);
  return c != EOF || !line.empty();
}

std::string Lowered(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

const char* BoxKind(unsigned int style) {
  // Buttons are tested before the icon, so a yes/no box with a warning icon is a prompt, not an
  // error.
  if (IsQuestion(style)) return "prompt";
  const unsigned int icon = style & MB_ICONMASK;
  // The masked icon is compared as a whole because the Win32 icon values share bits: warning
  // (0x30) contains the bit of error (0x10).
  return icon == MB_ICONERROR || icon == MB_ICONWARNING ? "error" : "notice";
}

AnswerPolicy DefaultPolicy() {
  return ::isatty(STDIN_FILENO) && ::isatty(STDERR_FILENO) ? AnswerPolicy::Ask : AnswerPolicy::No;
}

BoxRecorder::BoxRecorder(AnswerPolicy policy, bool echo, std::FILE* in, std::FILE* err)
    : m_policy(policy), m_echo(echo), m_in(in), m_err(err) {
  // The handler captures this, so the object must stay at the same address until its destructor
  // has run.
  m_previous =
      SetMessageBoxHandler([this](const CMessageBoxRequest& request) { return Answer(request); });
}

// Each recorder restores the handler it found, so nested recorders must be destroyed in reverse
// order; otherwise an older one would put back a handler whose object is gone.
BoxRecorder::~BoxRecorder() { SetMessageBoxHandler(std::move(m_previous)); }

int BoxRecorder::Answer(const CMessageBoxRequest& request) {
  const char* kind = BoxKind(request.style);
  const char* caption = request.caption;
  int answer;
  if (!IsQuestion(request.style)) {
    answer = IDOK;
    if (m_echo)
      std::fprintf(m_err, "%s: %s%s%s\n", kind, caption ? caption : "", caption ? ": " : "",
                   request.text);
  } else if (m_policy == AnswerPolicy::Ask) {
    answer = Ask(request, kind);
  } else {
    // No user is involved on this path: Yes gives IDYES for a yes/no box and IDIGNORE for
    // abort/retry/ignore.
    answer = m_policy == AnswerPolicy::Yes ? AffirmativeAnswer(request.style)
                                           : DefaultAnswer(request.style);
    if (m_echo) {
      std::fprintf(m_err, "%s: %s%s%s [%s]\n", kind, caption ? caption : "", caption ? ": " : "",
                   request.text, AnswerName(answer));
    }
  }
  std::fflush(m_err);
  // Recorded whatever the policy and echo, and only after the answer is known, since the record
  // includes it. The flag keeps a missing caption apart from an empty one, as both are stored as
  // an empty string.
  m_boxes.push_back(
      BoxRecord{request.text, caption != nullptr, caption ? caption : "", request.style, answer});
  return answer;
}

int BoxRecorder::Ask(const CMessageBoxRequest& request, const char* kind) {
  const char* caption = request.caption;
  std::fprintf(m_err, "%s: %s%s%s [y/n] ", kind, caption ? caption : "", caption ? ": " : "",
               request.text);
  std::fflush(m_err);
  std::string line;
  // Any other word, or an empty line, asks again; the loop ends only on a recognised reply or when
  // the input runs out.
  while (ReadAnswerLine(m_in, line)) {
    const std::string word = Lowered(line);
    if (word == "y" || word == "yes") return AffirmativeAnswer(request.style);
    if (word == "n" || word == "no") return DefaultAnswer(request.style);
    std::fprintf(m_err, "please answer y or n: ");
    std::fflush(m_err);
  }
  // The end of input is no consent.
  std::fprintf(m_err, "(end of input: no)\n");
  return DefaultAnswer(request.style);
}

}  // namespace lasload_tool

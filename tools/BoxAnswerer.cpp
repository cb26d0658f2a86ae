/*
 * Answers message boxes for a command-line run. A box with only an OK button gets OK at once; a
 * question is answered by the fixed policy or put to the user through Ask. The box text, built
 * once by Said, is used for both the echo and the prompt. No state changes between calls, so each
 * box is answered independently, apart from the input that Ask consumes.
 */
#include "tools/BoxAnswerer.h"

#include <unistd.h>

#include <cctype>

#include "host/LoadFile.h"
#include "util/StringUtils.h"

namespace lasload_tool {

namespace {

// The mask keeps only the button bits, so an icon on an OK box does not turn it into a question.
bool IsQuestion(unsigned int style) { return (style & MB_TYPEMASK) != MB_OK; }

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
  // An int keeps EOF distinct from every byte value; a char could confuse it with byte 255.
  int c;
  while ((c = std::fgetc(in)) != EOF && c != '\n') line += static_cast<char>(c);
  // A last line without a line feed still counts. A bare line feed gives true with an empty line,
  // so Ask prompts again instead of stopping.
  return c != EOF || !line.empty();
}

// Drops white space everywhere, not just at the ends, so " Yes\r" becomes "yes" and input with
// CRLF line ends works.
std::string Lowered(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) out += AsciiLower(c);
  }
  return out;
}

// How a box is put on standard error: its kind, its caption if it has one, its text.
std::string Said(const CMessageBoxRequest& request, const char* kind) {
  std::string said = std::string(kind) + ": ";
  if (request.caption) said += std::string(request.caption) + ": ";
  return said + request.text;
}

}  // namespace

AnswerPolicy DefaultPolicy() {
  // Both ends are needed: the question is shown on standard error and the reply comes from
  // standard input.
  return ::isatty(STDIN_FILENO) && ::isatty(STDERR_FILENO) ? AnswerPolicy::Ask : AnswerPolicy::No;
}

int BoxAnswerer::operator()(const CMessageBoxRequest& request) const {
  const std::string said = Said(request, lasload::BoxKindName(lasload::KindOfBox(request.style)));
  int answer;
  if (!IsQuestion(request.style)) {
    answer = IDOK;
    if (m_echo) std::fprintf(m_err, "%s\n", said.c_str());
  } else if (m_policy == AnswerPolicy::Ask) {
    // The question is printed whatever m_echo says, since the user could not answer it unseen.
    answer = Ask(request, said);
  } else {
    answer = m_policy == AnswerPolicy::Yes ? lasload::ConsentAnswer(request.style)
                                           : DefaultAnswer(request.style);
    if (m_echo) std::fprintf(m_err, "%s [%s]\n", said.c_str(), AnswerName(answer));
  }
  std::fflush(m_err);
  return answer;
}

int BoxAnswerer::Ask(const CMessageBoxRequest& request, const std::string& said) const {
  // The prompt has no line feed, so it is flushed before the read blocks.
  std::fprintf(m_err, "%s [y/n] ", said.c_str());
  std::fflush(m_err);
  std::string line;
  while (ReadAnswerLine(m_in, line)) {
    const std::string word = Lowered(line);
    if (word == "y" || word == "yes") return lasload::ConsentAnswer(request.style);
    if (word == "n" || word == "no") return DefaultAnswer(request.style);
    std::fprintf(m_err, "please answer y or n: ");
    std::fflush(m_err);
  }
  // The end of input is no consent.
  std::fprintf(m_err, "(end of input: no)\n");
  return DefaultAnswer(request.style);
}

}  // namespace lasload_tool

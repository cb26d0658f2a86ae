// BoxRecorder: the command's one message-box handler. While an object lives it is installed as
// the platform's handler: it records every box the library shows (text, caption, style, answer),
// echoes it to standard error prefixed by its kind, and answers it by the prompt policy.
//
// Policies: Yes and No answer every question without asking (No is the unattended default of the
// platform); Ask puts the question on standard error and reads y or n from standard input, taking
// the end of input as No. Boxes that only inform (an OK button) are answered OK under every policy.
// Echo off (the json output) keeps standard error quiet except for questions that Ask must put.
//
// One object at a time: the handler is process-wide (platform/MessageBox.h).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/MessageBox.h"

namespace lasload_tool {

enum class AnswerPolicy { Yes, No, Ask };

struct BoxRecord {
  std::string text;
  bool hasCaption;
  std::string caption;
  unsigned int style;
  int answer;
};

// "prompt" for a box that asks (more than an OK button), "error" for an OK box with the error or
// warning icon, "notice" for any other OK box.
const char* BoxKind(unsigned int style);

// The policy when none is given: Ask when both standard input and standard error are terminals.
AnswerPolicy DefaultPolicy();

class BoxRecorder {
 public:
  BoxRecorder(AnswerPolicy policy, bool echo, std::FILE* in = stdin, std::FILE* err = stderr);
  ~BoxRecorder();
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;

  const std::vector<BoxRecord>& Boxes() const { return m_boxes; }

 private:
  int Answer(const CMessageBoxRequest& request);
  int Ask(const CMessageBoxRequest& request, const char* kind);

  AnswerPolicy m_policy;
  bool m_echo;
  std::FILE* m_in;
  std::FILE* m_err;
  std::vector<BoxRecord> m_boxes;
  MessageBoxHandler m_previous;
};

}  // namespace lasload_tool

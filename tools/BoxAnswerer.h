// BoxAnswerer: how the command answers the reader's message boxes. It is the answerer of the
// load (LoadOptions::answerer), which records every box; this echoes each box to standard error
// as it happens, prefixed by its kind, and gives the answer by the prompt policy.
//
// Policies: Yes and No answer every question without asking (No is the unattended default of the
// platform); Ask puts the question on standard error and reads y or n from standard input, taking
// the end of input as No. Boxes that only inform (an OK button) are answered OK under every policy.
// Echo off (the json output) keeps standard error quiet except for questions that Ask must put.
#pragma once

#include <cstdio>
#include <string>

#include "platform/MessageBox.h"

namespace lasload_tool {

enum class AnswerPolicy { Yes, No, Ask };

// The policy when none is given: Ask when both standard input and standard error are terminals.
AnswerPolicy DefaultPolicy();

class BoxAnswerer {
 public:
  BoxAnswerer(AnswerPolicy policy, bool echo, std::FILE* in = stdin, std::FILE* err = stderr)
      : m_policy(policy), m_echo(echo), m_in(in), m_err(err) {}

  int operator()(const CMessageBoxRequest& request) const;

 private:
  int Ask(const CMessageBoxRequest& request, const std::string& said) const;

  AnswerPolicy m_policy;
  bool m_echo;
  std::FILE* m_in;
  std::FILE* m_err;
};

}  // namespace lasload_tool

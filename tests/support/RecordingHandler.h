// A message-box handler for tests: records every box and answers from a script.
//
//   RecordingHandler boxes({IDYES, IDNO});   // installed for the object's lifetime
//   ... code that shows boxes ...
//   EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"..."}));
//
// When the script runs out, each further box gets the unattended default answer.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/MessageBox.h"

struct RecordedBox {
  std::string text;
  bool hasCaption;
  std::string caption;
  unsigned int style;
  bool owned;
  int answer;
};

class RecordingHandler {
 public:
  explicit RecordingHandler(std::vector<int> answers = {});
  ~RecordingHandler();
  RecordingHandler(const RecordingHandler&) = delete;
  RecordingHandler& operator=(const RecordingHandler&) = delete;

  const std::vector<RecordedBox>& Boxes() const { return m_boxes; }
  std::vector<std::string> Texts() const;
  void Clear() { m_boxes.clear(); }
  void Script(std::vector<int> answers) { m_answers.assign(answers.begin(), answers.end()); }

 private:
  std::vector<RecordedBox> m_boxes;
  std::deque<int> m_answers;
  MessageBoxHandler m_previous;
};

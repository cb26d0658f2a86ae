/*
 * Swaps in a message-box handler that takes answers from a queue and logs each box, and puts the
 * previous handler back on destruction.
 */
#include "tests/support/RecordingHandler.h"

#include <utility>

RecordingHandler::RecordingHandler(std::vector<int> answers)
    : m_answers(answers.begin(), answers.end()) {
  m_previous = SetMessageBoxHandler([this](const CMessageBoxRequest& r) {
    int answer = DefaultAnswer(r.style);
    if (!m_answers.empty()) {
      answer = m_answers.front();
      m_answers.pop_front();
    }
    m_boxes.push_back(
        {r.text, r.caption != nullptr, r.caption ? r.caption : "", r.style, r.owned, answer});
    return answer;
  });
}

// Nested handlers must be destroyed in reverse order, or an outer one's lambda could outlive its
// object.
RecordingHandler::~RecordingHandler() { SetMessageBoxHandler(std::move(m_previous)); }

std::vector<std::string> RecordingHandler::Texts() const {
  std::vector<std::string> texts;
  for (const auto& b : m_boxes) texts.push_back(b.text);
  return texts;
}

// The change as a unified diff, from the lines' origins: each line stands for the line read at
// its origin (changed or not) or was added, so no search for a common sequence is needed.
#include <algorithm>
#include <string>
#include <vector>

#include "lastext/LasText.h"

namespace lastext {

namespace {

enum class Op { Same, Removed, Added };
struct Step {
  Op op;
  int from;  // the line read (Same, Removed)
  int to;    // the line now (Same, Added)
};

void AppendLine(std::string& out, char mark, const Line& line) {
  out += mark;
  out += line.text;
  out += line.end;
  if (line.end.empty())
    out += "\n\\ No newline at end of file\n";
  else if (line.end.back() != '\n')
    out += '\n';
}

std::string Range(int start, int count) {
  // A range of no lines names the line before it; one of one line has no count.
  if (count == 0) return std::to_string(start) + ",0";
  if (count == 1) return std::to_string(start + 1);
  return std::to_string(start + 1) + "," + std::to_string(count);
}

}  // namespace

std::string LasText::UnifiedDiff(const std::string& from, const std::string& to) const {
  std::vector<Step> steps;
  std::vector<Step> removed;
  std::vector<Step> added;
  const auto flush = [&]() {
    steps.insert(steps.end(), removed.begin(), removed.end());
    steps.insert(steps.end(), added.begin(), added.end());
    removed.clear();
    added.clear();
  };
  int next = 0;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const int o = m_origin[i];
    const int now = static_cast<int>(i);
    if (o < 0) {
      added.push_back(Step{Op::Added, -1, now});
      continue;
    }
    for (; next < o; ++next) removed.push_back(Step{Op::Removed, next, -1});
    const Line& read = m_read[static_cast<std::size_t>(o)];
    next = o + 1;
    if (read.text == m_lines[i].text && read.end == m_lines[i].end) {
      flush();
      steps.push_back(Step{Op::Same, o, now});
    } else {
      removed.push_back(Step{Op::Removed, o, -1});
      added.push_back(Step{Op::Added, -1, now});
    }
  }
  for (; next < static_cast<int>(m_read.size()); ++next)
    removed.push_back(Step{Op::Removed, next, -1});
  flush();

  constexpr int kContext = 3;
  std::string out;
  const int count = static_cast<int>(steps.size());
  int at = 0;
  while (at < count) {
    while (at < count && steps[static_cast<std::size_t>(at)].op == Op::Same) ++at;
    if (at == count) break;
    // A hunk: from the context before the change to the context after its last change, changes
    // closer than twice the context joined.
    int begin = std::max(0, at - kContext);
    int end = at;
    int same = 0;
    while (end < count && same <= 2 * kContext) {
      same = steps[static_cast<std::size_t>(end)].op == Op::Same ? same + 1 : 0;
      ++end;
    }
    end = std::min(count, end - same + std::min(same, kContext));
    int fromStart = 0;
    int toStart = 0;
    for (int k = 0; k < begin; ++k) {
      const Step& s = steps[static_cast<std::size_t>(k)];
      if (s.op != Op::Added) ++fromStart;
      if (s.op != Op::Removed) ++toStart;
    }
    int fromCount = 0;
    int toCount = 0;
    std::string body;
    for (int k = begin; k < end; ++k) {
      const Step& s = steps[static_cast<std::size_t>(k)];
      if (s.op != Op::Added) ++fromCount;
      if (s.op != Op::Removed) ++toCount;
      if (s.op == Op::Same) AppendLine(body, ' ', m_lines[static_cast<std::size_t>(s.to)]);
      if (s.op == Op::Removed) AppendLine(body, '-', m_read[static_cast<std::size_t>(s.from)]);
      if (s.op == Op::Added) AppendLine(body, '+', m_lines[static_cast<std::size_t>(s.to)]);
    }
    if (out.empty()) out = "--- " + from + "\n+++ " + to + "\n";
    out += "@@ -" + Range(fromStart, fromCount) + " +" + Range(toStart, toCount) + " @@\n" + body;
    at = end;
  }
  return out;
}

}  // namespace lastext

// The null value's edit, in the header and, when asked, in the data.
#include <algorithm>
#include <string>

#include "lastext/LasText.h"
#include "lastext/LasTextLine.h"

namespace lastext {

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

// The line with each token equal to number replaced by value: right-aligned in the token's
// width, taking the blanks before it when wider (one kept, where the line had one).
std::string ReplaceTokens(const std::string& text, double number, const std::string& value) {
  std::string out;
  // Everything before this position is already in the output; skipped tokens and separators are
  // copied along with the next replacement or at the end.
  std::size_t copied = 0;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    if (IsSeparator(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < n && !IsSeparator(text[i])) ++i;
    double token = 0;
    // The comparison is by number, so -999.25 also matches -999.2500; a token that is not a number
    // stays as it is.
    if (!detail::ParseNumber(std::string_view(text).substr(start, i - start), token) ||
        token != number)
      continue;
    std::size_t from = start;
    const std::size_t width = i - start;
    if (value.size() > width) {
      std::size_t blanks = 0;
      while (from - blanks > copied && (text[from - blanks - 1] == ' ')) ++blanks;
      // Putting -999.25 for -99 after three blanks needs 4 more characters: two blanks are taken,
      // one is kept, and the line grows by 2.
      const std::size_t usable = blanks > 0 ? blanks - 1 : 0;
      const std::size_t take = std::min(usable, value.size() - width);
      from -= take;
    }
    out.append(text, copied, from - copied);
    const std::size_t room = i - from;
    if (value.size() < room) out.append(room - value.size(), ' ');
    out += value;
    copied = i;
  }
  // A replacement ends past position 0, so zero means that no token matched.
  if (copied == 0) return text;
  out.append(text, copied, std::string::npos);
  return out;
}

}  // namespace

std::string LasText::SetNull(const std::string& value, bool data) {
  const TextItem* item = Find("W", "NULL");
  if (!item) return "no NULL item in ~W";
  // Copied before Set overwrites it, since the data is searched for the old value.
  const std::string old = Get(*item, Field::Value);
  double number = 0;
  // These checks come before the first change, so a refusal leaves header and data alone. A blank
  // or comma in the value would split one cell into two.
  if (data) {
    if (!detail::ParseNumber(old, number)) return "the NULL value " + old + " is not a number";
    if (value.empty() || value.find_first_of(" \t,\"") != std::string::npos)
      return "a data value cannot be empty or hold a blank, a comma or a quote: " + value;
  }
  const std::string why = Set("W", "NULL", Field::Value, value);
  if (!why.empty() || !data) return why;
  bool inData = false;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    std::string& text = m_lines[i].text;
    detail::SectionTitle title;
    if (detail::ReadTitle(text, m_las3, title)) {
      // Each title sets this anew, so a header section after a data section is not touched.
      inData = title.kind == detail::SectionKind::Data;
      continue;
    }
    if (!inData || detail::IsSkipped(text, true)) continue;
    text = ReplaceTokens(text, number, value);
  }
  // One pass after the loop is enough; going through ReplaceLine would read all the items again
  // for each data line.
  Reparse();
  return std::string();
}

}  // namespace lastext

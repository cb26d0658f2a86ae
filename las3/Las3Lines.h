// Las3Lines: the line-level pieces of the LAS 3.0 reader: a file's lines with their numbers,
// section titles, the item line (MNEM.UNIT VALUE : DESCRIPTION {FORMAT} | ASSOCIATION) and the
// splitting of a value or a data row at the file's delimiter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "las3/Las3Document.h"

namespace las3 {
namespace detail {

// The lines of a text one at a time, without their line ends ("\n" or "\r\n"), numbered from 1.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text, std::size_t from = 0, int lineNumber = 0)
      : m_text(text), m_at(from), m_line(lineNumber) {}
  // The next line; false at the end of the text.
  bool Next(std::string_view& line);
  int Line() const { return m_line; }
  // The offset of the line after the one Next gave last.
  std::size_t Offset() const { return m_at; }

 private:
  std::string_view m_text;
  std::size_t m_at;
  int m_line;
};

std::string_view TrimBlanks(std::string_view text);
// Whether the line holds nothing or is a comment (its first non-blank byte is '#').
bool IsBlankOrComment(std::string_view line);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

// The parts of a data item or a field of a row split at a delimiter: ' ' splits at runs of
// blanks, ',' and '\t' at each one (an empty part between two). A part entirely in double quotes
// is one, the quotes removed. Each part is trimmed of blanks.
void SplitValues(std::string_view text, char delimiter, std::vector<std::string>& parts);

// One item line read as the standard lays it out: the mnemonic up to the first '.', the unit from
// there to the first blank or colon, the association after the last '|', the format in the last
// braces, the value up to the colon that starts the description. A colon between two digits is
// taken for one of a time (12:00:00) and starts no description.
Item ParseItem(std::string_view line, char delimiter, int lineNumber);

// A section title line split at its first '|': the title's first word ("Core_Data[2]") and the
// first word after the bar ("Core_Definition"), both empty when absent.
struct Title {
  std::string word;
  std::string association;
  bool hasBar = false;
};
Title ParseTitle(std::string_view line);

// "Core_Data[2]" -> base "Core_Data", index "[2]"; a name without a final [n] has no index.
void SplitIndex(std::string_view name, std::string_view& base, std::string_view& index);

}  // namespace detail
}  // namespace las3

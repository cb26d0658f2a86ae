// LasTextLine: the pieces of LasText that work on one line: splitting bytes into lines, the
// classing of section titles, the reading of an item line into spans (by the rules the readers
// use for each version) and the replacing of a span that keeps the line's columns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lastext/LasText.h"

namespace lastext {
namespace detail {

bool IsTrimSpace(char c);
// The blanks of a LAS 3.0 line (no line feed: lines have none).
bool IsBlank3(char c);
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string Upper(std::string_view text);
// The line's text between its leading and trailing white space.
Span Trimmed(const std::string& text);
// A number as header values and data tokens write one: a sign, digits, a point, digits, an
// optional exponent; nothing else.
bool ParseNumber(std::string_view text, double& value);

// Lines end at "\r\n", "\n" or a "\r" not followed by "\n"; a last line without an end has "".
std::vector<Line> SplitLines(const std::string& bytes);

// What a section title makes of the lines after it.
enum class SectionKind { Items, Data, Text };
struct SectionTitle {
  std::string name;  // the letter (upper case) or, in a LAS 3.0 file, the title's word
  SectionKind kind = SectionKind::Text;
};
// Whether the line is a title; fills title when it is.
bool ReadTitle(const std::string& text, bool las3, SectionTitle& title);

// Whether the line is a comment or too short to be an item.
bool IsSkipped(const std::string& text, bool las3);

// The rules an item line is read by: those of the file's version; version1 swaps the ~W value and
// description the way 1.x files write them.
struct ItemRules {
  bool las3 = false;
  bool version1 = false;
};
// The spans of an item line of a section; false when the line holds no item.
bool ReadItem(const std::string& text, const std::string& section, const ItemRules& rules,
              TextItem& item);

// Replaces span of text by value, keeping the columns where the value fits in the field and its
// padding: a right-aligned field keeps its right edge, any other its left; else the field widens
// as little as it can, keeping one blank where the line had one.
std::string ReplaceSpan(const std::string& text, const Span& span, const std::string& value);

}  // namespace detail
}  // namespace lastext

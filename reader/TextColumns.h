// TextColumns: the text the LAS reader keeps for the data columns that hold words or dates
// (ReadSettings::textValues), while it reads the data section and until the curves take it.
//
// A column is declared text when its ~C line ends in a format in braces that is not a number's:
// {S}, or a date or time format ({DD-MMM-YY}, {hh:mm:ss}). Its every token's text is kept (one
// that reads as the null value is a sample without text). Under forgivingValues any other column
// keeps its words (the tokens that are not numbers) as it meets them, and once read it is text
// when most of its values that are not null are words; otherwise its words are forgotten and
// the lines that held them are told as non-numbers, as before. The number-looking samples of such
// a column get the shortest decimal of their float as text.
//
// Words are stored once per column and a code per entry, as CurveText stores them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "wellmodel/CurveText.h"

// A line's values in double quotes made single tokens: the quotes go, and the blanks and tabs
// inside them become kQuotedBlank and kQuotedTab (UnquotedText turns them back).
constexpr char kQuotedBlank = '\x01';
constexpr char kQuotedTab = '\x02';
void JoinQuotedValues(std::string& line);
// The token's text as the file gives it between its quotes.
std::string_view UnquotedText(const char* token, std::string& scratch);

class TextColumns {
 public:
  // The columns of the ~C lines of the header text, numEntries entries each; undeclared: whether
  // the other columns keep their words too.
  TextColumns(const char* header, int numColumns, std::size_t numEntries, bool undeclared);

  // Whether some column is declared text, and whether some keeps text now.
  bool AnyDeclared() const { return m_anyDeclared; }
  bool AnyCapture() const { return m_anyCapture; }
  // One flag per column: whether it keeps text now.
  const unsigned char* CaptureFlags() const { return m_capture.data(); }
  bool IsDeclared(int column) const { return Valid(column) && m_columns[Index(column)].declared; }
  bool KeepsWords() const { return m_undeclared; }

  // A token of a column that keeps text: its text when the column is declared (unless it is a
  // number equal to the null value), or when it is not a number.
  void Keep(int column, std::size_t entry, std::string_view text, bool number, float value);
  // No text for the entry in any column: the line-by-line read of a sample starts so, since the
  // fast scan may have kept text for the entry from a line it then gave up (a comment line).
  void ClearEntry(std::size_t entry);
  // A value that is not a number in a column that is not declared: kept as its word.
  void KeepWord(int column, std::size_t entry, std::string_view text);

  // Once read, n samples: decides which columns are text and their kind, and returns the samples
  // (in order) holding a word in a column that stays one of numbers.
  std::vector<int> Decide(const std::vector<std::shared_ptr<float[]>>& buffers, int n);
  // The mnemonics of the text columns, ", " between them.
  std::string TextNames() const;
  // Every column's entries: n of them, in reverse order.
  void Resize(int n);
  void Reverse(int n);
  // Column's text for its curve (null for a number column); the first call for it takes it.
  std::unique_ptr<CurveText> Take(int column);
  // A copy of the column's text, n samples, reversed when flip (null for a number column).
  std::unique_ptr<CurveText> Copy(int column, int n, bool flip) const;

 private:
  struct Column {
    std::string name;
    std::string format;
    CurveKind kind = CurveKind::Number;  // once decided; declared ones from their format
    bool declared = false;
    bool text = false;  // decided text
    std::vector<std::uint32_t> codes;
    std::vector<std::string> words;
    std::unordered_map<std::string, std::uint32_t> index;
  };
  static constexpr std::uint32_t kNone = CurveText::kNone;

  bool Valid(int column) const {
    return column >= 0 && static_cast<std::size_t>(column) < m_columns.size();
  }
  static std::size_t Index(int column) { return static_cast<std::size_t>(column); }
  static std::uint32_t Code(Column& c, std::string_view text);
  void ReadFormats(const char* header);
  std::unique_ptr<CurveText> Build(const Column& c, int n, bool flip) const;

  std::vector<Column> m_columns;
  std::vector<unsigned char> m_capture;
  std::size_t m_entries;
  bool m_undeclared;
  bool m_anyDeclared = false;
  bool m_anyCapture = false;
};

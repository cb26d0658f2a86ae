// The lines of the LAS 3.0 check, read as their bytes come, holding a bounded part of any line.
//
// A data line has no length limit: its values are split by DLM as they arrive and handed on one
// by one, so that only the value being read is held (of a value longer than kKept, its first
// kKept bytes). Any other line keeps its first kKept bytes and its last kKept to 2 kKept bytes;
// of the bytes between, only the last colon and the last bar are kept, in their order, so that
// the fields a header line's delimiters mark out stay where they were. Lines end at LF; a CR
// before it is part of the ending.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace lasload {

// Splits the DLM-delimited values of text from `from`: runs of blanks for SPACE, each comma or
// tab otherwise; a value in double quotes may hold the delimiter. Each goes to `each`, trimmed.
// Unless last, it stops before a value whose end is not in text yet and gives where that value
// starts (text.size() when every value was complete). When last, open says whether the last
// value's quote is not closed (that value is then the rest of the text).
std::size_t SplitLas3Values(const std::string& text, std::size_t from, char dlm, bool last,
                            const std::function<void(std::string&&)>& each, bool& open);

class Las3LineReader {
 public:
  static constexpr std::size_t kKept = 64 * 1024;

  struct Line {
    std::string text;           // the line less its ending (a data line's: what was not split)
    bool values = false;        // a data line: its values went to the value handler
    bool quoteOpen = false;     // of a data line: the last value's quote is not closed
    bool tabDropped = false;    // a byte not kept was a tab
    unsigned char badByte = 0;  // the first control character other than tab, if any
    std::size_t badColumn = 0;  // its column; 0 for none
  };
  using ValueFn = std::function<void(std::string&&)>;

  explicit Las3LineReader(ValueFn onValue);
  // How the lines from the next one on are read: in a data section, a line that is no title and
  // no comment is split into values by dlm.
  void ReadValues(bool data, char dlm);
  // Bytes of the line being read, without its LF.
  void Take(const char* data, std::size_t size);
  // Whether any byte of a line is being held.
  bool Started() const { return m_length > 0 || m_heldCr; }
  // Ends the line; the next Take starts another.
  Line End();
  // How many bytes of the line being read are held: at most 3 kKept and a closing quote.
  std::size_t Held() const { return m_text.size() + m_tail.size(); }

 private:
  enum class Kind { Unknown, Values, Other };
  void Append(const char* data, std::size_t size);
  void Decide();
  void SplitSome();
  void CutValue();
  std::size_t Drop(const char* data, std::size_t size);
  void Shorten();
  bool IsDelimiter(char c) const;

  ValueFn m_onValue;
  bool m_data = false;
  char m_dlm = ' ';
  Kind m_kind = Kind::Unknown;
  std::string m_text;        // the head of a line, or a data line's bytes not yet split
  std::string m_tail;        // the bytes of a long line past its head
  std::size_t m_length = 0;  // every byte of the line so far, those not kept counted
  bool m_heldCr = false;     // the last byte so far is a CR, which may be the ending's
  Line m_line;
  // The dropped middle of a long line: where its last colon and last bar were; npos for none.
  std::size_t m_midColon = std::string::npos, m_midBar = std::string::npos;
  std::size_t m_dropped = 0;  // how many bytes of it were dropped so far
  // Of a value too long to keep: the rest is dropped up to its closing quote, then up to the
  // delimiter that ends it.
  bool m_dropping = false;
  bool m_dropToQuote = false;
};

}  // namespace lasload

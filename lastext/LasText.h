// LasText: a LAS file (1.x, 2.0 or 3.0) as its lines, kept byte for byte, with the header's
// items pointing at the fields of their lines, so that an edit changes the lines it must and
// nothing else.
//
//   lastext::LasText text = lastext::LasText::Parse(bytes);
//   std::string why = text.Set("W", "UWI", lastext::Field::Value, "100123405607W500");
//   if (why.empty()) write(text.Text());   // every other line as it was read
//
// Loading a well and writing a new file from it loses comments, layout, item order, number
// formatting and unknown sections; this keeps them. Sections are named by the first letter of
// their title (V, W, C, P, O, A) for 1.x/2.0 files, and by the title's word for LAS 3.0 ones
// ("Log_Parameter", "Core_Definition"); the letter also finds a 3.0 section whose word starts
// with it when only one does (W finds ~Well, C finds ~Log_Definition or ~Curve).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lastext {

// A line as read: its text without the line end, and the line end ("\n", "\r\n", "\r", or ""
// for a last line without one).
struct Line {
  std::string text;
  std::string end;
};

// Bytes [begin, end) of a line's text; begin == end for a field the line lacks (it then points
// where the field would go).
struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool Empty() const { return begin == end; }
};

enum class Field { Mnemonic, Unit, Value, Description, Format, Association };

// An item line of the header: MNEM.UNIT VALUE : DESCRIPTION (LAS 3.0: {FORMAT} | ASSOCIATION
// too). In a 1.x ~W section whose items give the value after the colon (WELL. : ANY WELL), value
// is the span after the colon and description the one before it, as that version means them.
struct TextItem {
  std::string section;  // the section's letter (upper case) or, in a 3.0 file, its title word
  int sectionLine = 0;  // the section's title line (0-based)
  int line = 0;         // the item's line (0-based)
  Span mnemonic, unit, value, description, format, association;
};

class LasText {
 public:
  // The file's bytes as they are; nothing is refused (a file without sections has no items).
  static LasText Parse(std::string bytes);

  const std::vector<Line>& GetLines() const { return m_lines; }
  // The lines as read, and for each line now the index of the line read it stands for (-1 for
  // one an edit added): what an edit changed, for a check of it.
  const std::vector<Line>& GetReadLines() const { return m_read; }
  const std::vector<int>& GetOrigins() const { return m_origin; }
  // The bytes read.
  std::string ReadText() const;
  const std::vector<TextItem>& GetItems() const { return m_items; }
  // Every line joined with its own line end: the bytes read, until an edit.
  std::string Text() const;
  // The ~V item VERS as written; empty when none.
  std::string Version() const;
  bool IsLas3() const;
  // The first line of the data section (after its marker line); -1 when there is none.
  int DataStartLine() const;

  // The item of that mnemonic (case aside) in that section (see the header comment); null when
  // none.
  const TextItem* Find(const std::string& section, const std::string& mnemonic) const;
  // A field of an item, as the line holds it (trimmed).
  std::string Get(const TextItem& item, Field field) const;

  // The edits. Each returns why it was refused (nothing changed then), or an empty string. A
  // value the line could not hold is refused: a mnemonic with a blank, a '.' or a ':'; a unit with
  // a blank; a value holding a colon where the description's colon would be taken before it; a
  // line end anywhere. A changed line keeps its columns where the new text fits in the old
  // field's width, and widens the field where it does not.
  std::string Set(const std::string& section, const std::string& mnemonic, Field field,
                  const std::string& value);
  // A new item after the section's last item line.
  std::string Add(const std::string& section, const std::string& mnemonic, const std::string& unit,
                  const std::string& value, const std::string& description);
  std::string Delete(const std::string& section, const std::string& mnemonic);
  // A curve's mnemonic in ~C (LAS 3.0: the log's definition); the data columns stay.
  std::string RenameCurve(const std::string& from, const std::string& to);
  // The NULL item's value; with data, also every data value the reader takes as the old null (a
  // number equal to it, bare or quoted) becomes the new one, each token in place, its quotes and
  // the line's other bytes kept. A text column of a 1.x or 2.0 file keeps its values: that reader
  // takes its own -999.25 as a text column's null whatever NULL says.
  std::string SetNull(const std::string& value, bool data);

  // Line edits for repairs: every other line keeps its place and bytes.
  void ReplaceLine(int index, std::string text);
  void InsertLine(int index, std::string text);  // before index; at the end for GetLines().size()
  void DeleteLine(int index);

  // Whether any line differs from the bytes read.
  bool Changed() const;
  // How many lines differ from those read (replaced, added or removed).
  int ChangedLineCount() const;
  // The change as a unified diff (3 lines of context), "--- from" and "+++ to" first; empty when
  // nothing changed.
  std::string UnifiedDiff(const std::string& from, const std::string& to) const;

 private:
  std::vector<Line> m_lines;
  std::vector<Line> m_read;  // the lines as read, for Changed and the diff
  std::vector<TextItem> m_items;
  std::vector<int> m_origin;  // per line, the index of the line read it stands for; -1 if added
  bool m_las3 = false;
  bool m_version1 = false;
  void Reparse();  // the items again from the lines
};

}  // namespace lastext

// The edits of items: each builds the new line, reads it back by the file's rules and refuses
// the edit when any field would read otherwise than meant.
#include <algorithm>
#include <string>
#include <vector>

#include "lastext/LasText.h"
#include "lastext/LasTextLine.h"

namespace lastext {

namespace {

using detail::EqualsNoCase;

// line is an index into the lines given to Titles. name is what ReadTitle gives: one upper-case
// letter before LAS 3.0, the title's word in its own case from then on.
struct Titled {
  int line;
  std::string name;
};

// Whether a section asked for by name (a letter or a LAS 3.0 title word) is that section. A
// letter in a LAS 3.0 file stands for the section its 2.0 letter names: C for the log's
// definition, P for its parameters; any other for the one section whose word starts with it.
bool Matches(const std::string& asked, const std::string& name, bool las3,
             const std::vector<std::string>& names) {
  // A LAS 3.0 title can be a bare '~' with an empty name; leaving here keeps upper[0] below on a
  // real character.
  if (asked.empty() || name.empty()) return false;
  // Only the first letter asked for counts here, so "Curve" and "c" both find the section named C.
  if (!las3) return detail::Upper(asked.substr(0, 1)) == name;
  if (EqualsNoCase(asked, name)) return true;
  if (asked.size() != 1) return false;
  const std::string upper = detail::Upper(name);
  const char letter = detail::Upper(asked)[0];
  if (letter == 'C')
    return upper == "LOG_DEFINITION" || upper == "C" || upper == "CURVE" || upper == "CURVES";
  if (letter == 'P')
    return upper == "LOG_PARAMETER" || upper == "P" || upper == "PARAMETER" ||
           upper == "PARAMETERS";
  if (upper[0] != letter) return false;
  // A V or W word with an underscore, such as Well_Parameter, is not the 2.0 section of that
  // letter and has to be asked for in full.
  if (letter == 'V' || letter == 'W') return upper.find('_') == std::string::npos;
  // A letter that fits two different words picks neither: with Drilling_Definition and
  // Drilling_Parameter in the file, D finds nothing. The same word used twice is no conflict.
  for (const std::string& other : names)
    if (detail::Upper(other)[0] == letter && !EqualsNoCase(other, name)) return false;
  return true;
}

// Data and text sections are left out, so their words cannot make a letter ambiguous in Matches.
std::vector<Titled> Titles(const std::vector<Line>& lines, bool las3) {
  std::vector<Titled> titles;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    detail::SectionTitle title;
    if (detail::ReadTitle(lines[i].text, las3, title) && title.kind == detail::SectionKind::Items)
      titles.push_back(Titled{static_cast<int>(i), title.name});
  }
  return titles;
}

std::vector<std::string> Names(const std::vector<Titled>& titles) {
  std::vector<std::string> names;
  for (const Titled& t : titles) names.push_back(t.name);
  return names;
}

bool HasLineEnd(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

std::string TrimmedCopy(const std::string& text) {
  const Span s = detail::Trimmed(text);
  return text.substr(s.begin, s.end - s.begin);
}

std::string FieldText(const std::string& line, const Span& s) {
  return line.substr(s.begin, s.end - s.begin);
}

// The field's value is the index, so this array must keep the order of the Field enumerators. The
// reference points into item and lasts no longer than item does.
Span& SpanOf(TextItem& item, Field field) {
  Span* spans[] = {&item.mnemonic,    &item.unit,   &item.value,
                   &item.description, &item.format, &item.association};
  return *spans[static_cast<int>(field)];
}

// The six fields of an item line as read.
std::vector<std::string> Fields(const std::string& line, TextItem item) {
  std::vector<std::string> out;
  for (int f = 0; f < 6; ++f) out.push_back(FieldText(line, SpanOf(item, static_cast<Field>(f))));
  return out;
}

// Why a mnemonic or a unit cannot be written as one; empty when it can.
std::string RefuseName(Field field, const std::string& value, bool las3) {
  if (field == Field::Mnemonic) {
    if (value.empty()) return "a mnemonic cannot be empty";
    if (value.find_first_of(" \t.:") != std::string::npos)
      return "a mnemonic cannot hold a blank, a '.' or a ':': " + value;
  }
  // ReadItem3 ends a unit at a colon as well as at a blank, ReadItem2 only at a blank, so a colon
  // is refused just for LAS 3.0.
  if (field == Field::Unit && value.find_first_of(las3 ? " \t:" : " \t") != std::string::npos)
    return "a unit cannot hold a blank: " + value;
  return std::string();
}

// The line with one field replaced; a format or an association the line lacks is added after
// the rest, one it has and is given empty goes with its brace or bar.
std::string EditField(const std::string& line, const TextItem& item, Field field,
                      const std::string& value) {
  TextItem copy = item;
  const Span& s = SpanOf(copy, field);
  if (field == Field::Format || field == Field::Association) {
    const char open = field == Field::Format ? '{' : '|';
    // An absent format or association has an empty span at the end of the text before it. Looking
    // left past blanks for the opening mark tells a field that is present but empty from one that
    // is absent.
    std::size_t mark = s.begin;
    while (mark > 0 && line[mark - 1] != open && (line[mark - 1] == ' ' || line[mark - 1] == '\t'))
      --mark;
    const bool present = mark > 0 && line[mark - 1] == open;
    if (!present) {
      if (value.empty()) return line;
      // For a format the empty span lies before any association, so "GR.GAPI : Gamma | X" given F
      // becomes "GR.GAPI : Gamma {F} | X".
      const std::string piece = field == Field::Format ? " {" + value + "}" : " | " + value;
      return line.substr(0, s.begin) + piece + line.substr(s.begin);
    }
    if (value.empty()) {
      // The blanks before the mark go with it: taking the format from "A.M : d {F} | X" leaves
      // "A.M : d | X".
      std::size_t from = mark - 1;
      while (from > 0 && (line[from - 1] == ' ' || line[from - 1] == '\t')) --from;
      std::size_t to = s.end;
      if (field == Field::Format) to = line.find('}', s.end) + 1;
      return line.substr(0, from) + line.substr(to);
    }
  }
  return detail::ReplaceSpan(line, s, value);
}

}  // namespace

// The first match in m_items wins, so a later item with the same mnemonic cannot be reached by
// name. The pointer is into m_items and holds only while that is unchanged.
const TextItem* LasText::Find(const std::string& section, const std::string& mnemonic) const {
  const std::vector<std::string> names = Names(Titles(m_lines, m_las3));
  for (const TextItem& item : m_items) {
    if (!Matches(section, item.section, m_las3, names)) continue;
    if (EqualsNoCase(Get(item, Field::Mnemonic), mnemonic)) return &item;
  }
  return nullptr;
}

// All checks work on a copy of the line and ReplaceLine comes last, so a refusal leaves the text
// untouched. Returns the reason for a refusal, or an empty string when the edit was made.
std::string LasText::Set(const std::string& section, const std::string& mnemonic, Field field,
                         const std::string& value) {
  // Tested before the trim, which would silently drop a line end at either edge.
  if (HasLineEnd(value)) return "a value cannot hold a line end";
  const std::string text = TrimmedCopy(value);
  const TextItem* found = Find(section, mnemonic);
  if (!found) return "no item " + mnemonic + " in ~" + section;
  const std::string why = RefuseName(field, text, m_las3);
  if (!why.empty()) return why;
  // A change of case alone skips the search, since Find would return the very item being renamed.
  if (field == Field::Mnemonic && !EqualsNoCase(text, mnemonic) && Find(section, text))
    return "~" + section + " has an item " + text + " already";
  if (!m_las3 && (field == Field::Format || field == Field::Association))
    return "only a LAS 3.0 item has a format or an association";
  const TextItem item = *found;
  const std::string& line = m_lines[static_cast<std::size_t>(item.line)].text;
  // The edited line must read back as the old fields with just this one changed.
  std::vector<std::string> expected = Fields(line, item);
  expected[static_cast<int>(field)] = text;
  const std::string edited = EditField(line, item, field, text);
  TextItem check;
  // In a 2.0 file a value "a:b" is cut at its first colon and reads back as "a", with the rest in
  // the description, so it is refused here. In LAS 3.0 "12:30" can pass, because DescriptionColon
  // skips a colon between two digits.
  if (!detail::ReadItem(edited, item.section, detail::ItemRules{m_las3, m_version1}, check) ||
      Fields(edited, check) != expected)
    return "the line cannot hold " + text + " there: it would read otherwise";
  ReplaceLine(item.line, edited);
  return std::string();
}

std::string LasText::Add(const std::string& section, const std::string& mnemonic,
                         const std::string& unit, const std::string& value,
                         const std::string& description) {
  for (const std::string* s : {&mnemonic, &unit, &value, &description})
    if (HasLineEnd(*s)) return "a value cannot hold a line end";
  // The two empty entries are the format and the association, so the last check also refuses a LAS
  // 3.0 description such as "x {y}", which would read as having a format.
  const std::vector<std::string> fields = {TrimmedCopy(mnemonic),
                                           TrimmedCopy(unit),
                                           TrimmedCopy(value),
                                           TrimmedCopy(description),
                                           "",
                                           ""};
  for (Field f : {Field::Mnemonic, Field::Unit}) {
    const std::string why = RefuseName(f, fields[static_cast<int>(f)], m_las3);
    if (!why.empty()) return why;
  }
  if (Find(section, fields[0])) return "~" + section + " has an item " + fields[0] + " already";
  const std::vector<Titled> titles = Titles(m_lines, m_las3);
  const std::vector<std::string> names = Names(titles);
  const auto title = std::find_if(titles.begin(), titles.end(), [&](const Titled& t) {
    return Matches(section, t.name, m_las3, names);
  });
  if (title == titles.end()) return "no section ~" + section;
  const TextItem* last = nullptr;
  // sectionLine ties an item to this one title, so a second section of the same name does not lend
  // its last item as the pattern.
  for (const TextItem& item : m_items)
    if (item.sectionLine == title->line) last = &item;
  // The last item's line is the pattern: its columns, with the new fields in them.
  std::string line = " " + fields[0] + "." + fields[1] + "  " + fields[2] + " : " + fields[3];
  // Without an item in the section the plain form stays, such as " NEW.M  1.5 : Test".
  if (last) {
    std::string pattern = m_lines[static_cast<std::size_t>(last->line)].text;
    if (m_las3) {
      // Its format and association are its own: the new item has none.
      pattern.resize(std::max(last->value.end, last->description.end));
    }
    TextItem item;
    // The spans are read anew from the pattern, which may have been cut short above; if it cannot
    // be read, the plain form is kept.
    if (detail::ReadItem(pattern, title->name, detail::ItemRules{m_las3, m_version1}, item)) {
      // Replacing from the right keeps the offsets of the spans still to be done valid. The order
      // comes from the spans and not the fields, because a 1.x item can have its value after its
      // description.
      std::vector<Field> order = {Field::Mnemonic, Field::Unit, Field::Value, Field::Description};
      std::sort(order.begin(), order.end(), [&item](Field a, Field b) {
        return SpanOf(item, a).begin > SpanOf(item, b).begin;
      });
      for (Field f : order)
        pattern = detail::ReplaceSpan(pattern, SpanOf(item, f), fields[static_cast<int>(f)]);
      line = pattern;
    }
  }
  TextItem check;
  if (!detail::ReadItem(line, title->name, detail::ItemRules{m_las3, m_version1}, check) ||
      Fields(line, check) != fields)
    return "the item cannot be written on one line that reads back as given";
  // The new line goes below the section's last item, or directly under the title when there is
  // none.
  InsertLine((last ? last->line : title->line) + 1, line);
  return std::string();
}

std::string LasText::Delete(const std::string& section, const std::string& mnemonic) {
  const TextItem* item = Find(section, mnemonic);
  if (!item) return "no item " + mnemonic + " in ~" + section;
  DeleteLine(item->line);
  return std::string();
}

// Matches takes C as the curve section in both forms, the letter before LAS 3.0 and Log_Definition
// in it. Set refuses a name that another item there has.
std::string LasText::RenameCurve(const std::string& from, const std::string& to) {
  return Set("C", from, Field::Mnemonic, to);
}

}  // namespace lastext

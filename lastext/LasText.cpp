/*
 * Holds a LAS file as editable lines beside an untouched copy of the lines read, with an origin
 * index that ties the two together. Parse fills all three, and Reparse then derives the version
 * flags and the header items from the current lines. Items store line numbers and byte spans, not
 * text, so reading a field goes back to its line. The line edits here change lines and origins in
 * step and then call Reparse, so an item obtained before an edit must be looked up again after it.
 */
#include "lastext/LasText.h"

#include <utility>

#include "lastext/LasTextLine.h"

namespace lastext {

namespace {

// The version ~V gives, read before the items are, since it decides how they are read: the
// value, or the unit when a "VERS.1.2:" leaves it there.
std::string ScanVersion(const std::vector<Line>& lines) {
  // Titles and items are read by the default rules here, as the version is not known yet; with
  // las3 false a section is named by its letter, hence the test for "V".
  std::string section;
  for (const Line& line : lines) {
    detail::SectionTitle title;
    if (detail::ReadTitle(line.text, false, title)) {
      section = title.name;
      continue;
    }
    TextItem item;
    if (section != "V" || !detail::ReadItem(line.text, section, detail::ItemRules{}, item))
      continue;
    const auto field = [&line](const Span& s) {
      return line.text.substr(s.begin, s.end - s.begin);
    };
    if (!detail::EqualsNoCase(field(item.mnemonic), "VERS")) continue;
    const std::string value = field(item.value);
    return value.empty() ? field(item.unit) : value;
  }
  return std::string();
}

}  // namespace

LasText LasText::Parse(std::string bytes) {
  LasText text;
  text.m_lines = detail::SplitLines(bytes);
  text.m_read = text.m_lines;
  text.m_origin.resize(text.m_lines.size());
  for (std::size_t i = 0; i < text.m_origin.size(); ++i) text.m_origin[i] = static_cast<int>(i);
  text.Reparse();
  return text;
}

void LasText::Reparse() {
  const std::string version = ScanVersion(m_lines);
  // "3" and "3.0" count as LAS 3.0 but "30" does not; "1.2" sets m_version1, while "2.0" or an
  // empty version sets neither flag.
  m_las3 = !version.empty() && version[0] == '3' && (version.size() == 1 || version[1] == '.');
  m_version1 = version.compare(0, 2, "1.") == 0;
  const detail::ItemRules rules{m_las3, m_version1};
  m_items.clear();
  detail::SectionTitle section;
  // Stays -1 until the first title, so lines ahead of any section yield no items.
  int sectionLine = -1;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const std::string& text = m_lines[i].text;
    detail::SectionTitle title;
    if (detail::ReadTitle(text, m_las3, title)) {
      section = title;
      sectionLine = static_cast<int>(i);
      continue;
    }
    if (sectionLine < 0 || section.kind != detail::SectionKind::Items) continue;
    TextItem item;
    if (!detail::ReadItem(text, section.name, rules, item)) continue;
    item.section = section.name;
    item.sectionLine = sectionLine;
    item.line = static_cast<int>(i);
    m_items.push_back(item);
  }
}

namespace {

std::string Joined(const std::vector<Line>& lines) {
  std::string out;
  std::size_t size = 0;
  for (const Line& line : lines) size += line.text.size() + line.end.size();
  out.reserve(size);
  for (const Line& line : lines) {
    out += line.text;
    out += line.end;
  }
  return out;
}

}  // namespace

std::string LasText::Text() const { return Joined(m_lines); }

std::string LasText::ReadText() const { return Joined(m_read); }

std::string LasText::Version() const {
  for (const TextItem& item : m_items) {
    // A 3.0 file names sections by the title's word, so "Version" is accepted there in any case as
    // well as the letter.
    if (item.section != "V" && !(m_las3 && detail::EqualsNoCase(item.section, "Version"))) continue;
    if (!detail::EqualsNoCase(Get(item, Field::Mnemonic), "VERS")) continue;
    const std::string value = Get(item, Field::Value);
    return value.empty() ? Get(item, Field::Unit) : value;
  }
  return std::string();
}

bool LasText::IsLas3() const { return m_las3; }

int LasText::DataStartLine() const {
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    detail::SectionTitle title;
    if (detail::ReadTitle(m_lines[i].text, m_las3, title) &&
        title.kind == detail::SectionKind::Data)
      return i + 1 < m_lines.size() ? static_cast<int>(i + 1) : -1;
  }
  return -1;
}

std::string LasText::Get(const TextItem& item, Field field) const {
  // The order must match the Field enumerators, whose values index this array.
  const Span* spans[] = {&item.mnemonic,    &item.unit,   &item.value,
                         &item.description, &item.format, &item.association};
  const Span& s = *spans[static_cast<int>(field)];
  const std::string& text = m_lines[static_cast<std::size_t>(item.line)].text;
  // A field the line lacks may point at or past the end of the text, where substr could throw.
  if (s.begin >= text.size() || s.Empty()) return std::string();
  return text.substr(s.begin, s.end - s.begin);
}

void LasText::ReplaceLine(int index, std::string text) {
  // The index is not checked, and the text is stored as one line without being split. The line's
  // end and origin stay, so this counts as one changed line.
  m_lines[static_cast<std::size_t>(index)].text = std::move(text);
  Reparse();
}

void LasText::InsertLine(int index, std::string text) {
  const std::size_t at = static_cast<std::size_t>(index);
  // The new line ends as the line before it does; after a last line without an end, that line
  // takes the file's line end and the new one goes without, as the file went.
  std::string end = "\n";
  for (const Line& line : m_lines)
    if (!line.end.empty()) {
      end = line.end;
      break;
    }
  if (at > 0) {
    Line& before = m_lines[at - 1];
    if (before.end.empty()) {
      // Giving the former last line an end changes it too: adding a line after "b" without an end
      // counts as two changed lines.
      before.end = end;
      end.clear();
    } else {
      end = before.end;
    }
  }
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), end});
  // Origins run parallel to the lines, so both insert at the same place.
  m_origin.insert(m_origin.begin() + static_cast<std::ptrdiff_t>(at), -1);
  Reparse();
}

void LasText::DeleteLine(int index) {
  const std::size_t at = static_cast<std::size_t>(index);
  // The last line going, the one before it ends as the file did.
  if (at + 1 == m_lines.size() && at > 0 && m_lines[at].end.empty()) m_lines[at - 1].end.clear();
  m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(at));
  // The line stays in m_read; its missing origin is what shows it was removed.
  m_origin.erase(m_origin.begin() + static_cast<std::ptrdiff_t>(at));
  Reparse();
}

bool LasText::Changed() const { return ChangedLineCount() != 0; }

int LasText::ChangedLineCount() const {
  int changed = 0;
  int kept = 0;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const int o = m_origin[i];
    const bool same = o >= 0 && m_lines[i].text == m_read[static_cast<std::size_t>(o)].text &&
                      m_lines[i].end == m_read[static_cast<std::size_t>(o)].end;
    if (o >= 0) ++kept;
    if (!same) ++changed;
  }
  // Lines read that no origin names were deleted. With 10 lines read, then one replaced, one added
  // and one deleted, changed is 2 and kept is 9, giving 2 + 10 - 9 = 3.
  return changed + static_cast<int>(m_read.size()) - kept;
}

}  // namespace lastext

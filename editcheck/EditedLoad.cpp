#include "editcheck/EditedLoad.h"

#include <cstddef>
#include <string>
#include <vector>

#include "reader/HuxReaderDek.h"
#include "util/StringUtils.h"

namespace lasload {

namespace {

// An item line the reader takes whole, as one item, whatever its value: shorter than the piece
// it cuts long lines into, no control byte, no '~' (a section or data marker), not a comment.
bool PlainItemLine(const std::string& line) {
  if (line.size() >= static_cast<std::size_t>(HuxReaderDek::kMaxLinePiece)) return false;
  for (const char c : line) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7F || c == '~') return false;
  }
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string::npos && line[first] != '#' && line.find('.') != std::string::npos;
}

// The item on a line; null when the line holds none.
const lastext::TextItem* ItemOn(const lastext::LasText& text, int line) {
  for (const lastext::TextItem& item : text.GetItems()) {
    if (item.line == line) return &item;
  }
  return nullptr;
}

// A ~W item the LAS reader keeps as text only: none of the range and null it reads the data by.
bool TextOnlyItem(const lastext::LasText& text, const lastext::TextItem* item) {
  if (!item || item->section != "W") return false;
  const std::string mnemonic = AsciiUpper(text.Get(*item, lastext::Field::Mnemonic));
  return mnemonic != "STRT" && mnemonic != "STOP" && mnemonic != "STEP" && mnemonic != "NULL";
}

// The lines an edit changed, each in place of the line read (none added or removed) and before
// the data; false when some edit is not of that kind.
bool ChangedHeaderLines(const lastext::LasText& text, int data, std::vector<int>& changed) {
  const std::vector<lastext::Line>& lines = text.GetLines();
  const std::vector<lastext::Line>& read = text.GetReadLines();
  const std::vector<int>& origins = text.GetOrigins();
  if (lines.size() != read.size()) return false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (origins[i] != static_cast<int>(i)) return false;
    if (lines[i].text == read[i].text && lines[i].end == read[i].end) continue;
    if (static_cast<int>(i) >= data || lines[i].end != read[i].end) return false;
    changed.push_back(static_cast<int>(i));
  }
  return true;
}

}  // namespace

bool LoadsAlikeUnloaded(const std::string& path, const lastext::LasText& text,
                        const std::string& edited, const LoadOptions& load) {
  if (load.format != InputFormat::Auto && load.format != InputFormat::Las) return false;
  if (text.IsLas3()) return false;
  // The reader must see the header's lines as these are: each ends in a line feed.
  const std::vector<lastext::Line>& lines = text.GetLines();
  const int data = text.DataStartLine();
  if (data < 0) return false;
  for (int i = 0; i < data; ++i) {
    if (lines[i].end != "\n" && lines[i].end != "\r\n") return false;
  }
  std::vector<int> changed;
  if (!ChangedHeaderLines(text, data, changed)) return false;
  for (const int line : changed) {
    const std::string& before = text.GetReadLines()[line].text;
    const std::string& after = lines[line].text;
    if (!PlainItemLine(before) || !PlainItemLine(after)) return false;
    // The same mnemonic to the reader: the bytes up to the first dot.
    const std::size_t dot = before.find('.');
    if (after.compare(0, dot + 1, before, 0, dot + 1) != 0) return false;
    if (!TextOnlyItem(text, ItemOn(text, line))) return false;
  }
  if (load.format == InputFormat::Auto && DetectFormat(path) != InputFormat::Las) return false;
  // The edited header, parsed once from memory, gives the items the edit made (the data lines
  // are the file's).
  std::size_t headerBytes = 0;
  for (int i = 0; i < data; ++i) headerBytes += lines[i].text.size() + lines[i].end.size();
  const lastext::LasText again = lastext::LasText::Parse(edited.substr(0, headerBytes));
  if (again.GetItems().size() != text.GetItems().size()) return false;
  for (const int line : changed) {
    const lastext::TextItem* made = ItemOn(text, line);
    const lastext::TextItem* read = ItemOn(again, line);
    if (!read || read->section != made->section) return false;
    for (const lastext::Field field : {lastext::Field::Mnemonic, lastext::Field::Unit,
                                       lastext::Field::Value, lastext::Field::Description}) {
      if (text.Get(*made, field) != again.Get(*read, field)) return false;
    }
  }
  return true;
}

std::string CheckEditedLoad(const std::string& read, const std::string& edited,
                            const std::string& name, LoadOptions load) {
  // Both read by the reader the text read calls for, found once.
  if (load.format == InputFormat::Auto) load.format = DetectFormat(read.data(), read.size(), name);
  const LoadOutcome before = LoadBytes(read.data(), read.size(), name, load);
  const LoadOutcome after = LoadBytes(edited.data(), edited.size(), name, load);
  return LoadDifference(before, after);
}

}  // namespace lasload

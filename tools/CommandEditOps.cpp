// The operations of lasload edit: read from the command line in the order given, or from a map
// file, and applied to a file's text.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "tools/CommandEdit.h"
#include "util/StringUtils.h"

namespace lasload_tool {

namespace {

// The parse callback of AddEditOptions looks these up by an option's place in its own operations
// table, so both lists must keep the same names in the same order. --null-data is not here because
// the command line takes it as a flag.
const char* const kOperationNames[] = {"--set", "--add", "--delete", "--rename", "--null"};

// Strips spaces and tabs only. A carriage return stays, which is why ReadEditMap removes it first.
std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Empty parts are kept: "W..X" gives "W", "" and "X". There is at least one part even for an empty
// text, so parts[0] exists for the callers.
std::vector<std::string> SplitDots(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t dot = text.find('.', from);
    parts.push_back(text.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
    if (dot == std::string::npos) return parts;
    from = dot + 1;
  }
}

// Case does not matter: the word is lowered before the lookup, so the keys must stay lower case.
// An unknown word leaves field as it was.
bool FieldOf(const std::string& word, lastext::Field& field) {
  static const std::map<std::string, lastext::Field> fields = {
      {"value", lastext::Field::Value},
      {"unit", lastext::Field::Unit},
      {"desc", lastext::Field::Description},
      {"description", lastext::Field::Description},
      {"mnem", lastext::Field::Mnemonic},
      {"mnemonic", lastext::Field::Mnemonic},
      {"format", lastext::Field::Format},
      {"assoc", lastext::Field::Association},
      {"association", lastext::Field::Association}};
  const auto it = fields.find(AsciiLower(word));
  if (it == fields.end()) return false;
  field = it->second;
  return true;
}

// SECTION.MNEM with up to `extra` more dotted parts after it; the section's letter upper case.
bool ItemOf(const std::string& text, std::size_t extra, std::vector<std::string>& parts) {
  // With extra 0 exactly two parts pass, so a mnemonic holding a dot is refused. Only the first
  // two parts must be non-empty: "W.UWI." passes with extra 1 and hands the caller an empty third
  // part.
  parts = SplitDots(text);
  if (parts.size() < 2 || parts.size() > 2 + extra || parts[0].empty() || parts[1].empty())
    return false;
  // Only a one-letter section is raised ("w" becomes "W"). A longer name goes on in the case it
  // was typed.
  if (parts[0].size() == 1) parts[0] = AsciiUpper(parts[0]);
  return true;
}

// Splits "LEFT=RIGHT" at the first '='.
bool SplitAssign(const std::string& text, std::string& left, std::string& right) {
  const std::size_t eq = text.find('=');
  if (eq == std::string::npos) return false;
  left = text.substr(0, eq);
  right = text.substr(eq + 1);
  return true;
}

bool ParseSet(const std::string& argument, EditOperation& op, std::string& why) {
  std::string left;
  std::vector<std::string> parts;
  // The split at '=' comes before the split at dots, so dots and further '=' signs in the value
  // are harmless: "W.STRT.unit=a.b=c" sets the unit to "a.b=c". ItemOf may run only once
  // SplitAssign has filled left.
  if (!SplitAssign(argument, left, op.value) || !ItemOf(left, 1, parts)) {
    why = "wants SECTION.MNEM[.FIELD]=VALUE";
    return false;
  }
  op.section = parts[0];
  op.mnemonic = parts[1];
  // With two parts op.field keeps the default of a fresh EditOperation. An empty third part is no
  // known field and is refused here.
  if (parts.size() == 3 && !FieldOf(parts[2], op.field)) {
    why = "'" + parts[2] + "' is no field: value, unit, desc, mnem, format or assoc";
    return false;
  }
  return true;
}

bool ParseAdd(const std::string& argument, EditOperation& op, std::string& why) {
  std::string left, right;
  std::vector<std::string> parts;
  if (!SplitAssign(argument, left, right) || !ItemOf(left, 1, parts)) {
    why = "wants SECTION.MNEM[.UNIT]=VALUE[:DESC]";
    return false;
  }
  op.section = parts[0];
  op.mnemonic = parts[1];
  if (parts.size() == 3) op.unit = parts[2];
  // The first colon ends the value, so a value cannot hold one: "12:30:note" gives the value "12"
  // and the description "30:note". Without a colon, substr up to npos takes the whole of right.
  const std::size_t colon = right.find(':');
  op.value = right.substr(0, colon);
  if (colon != std::string::npos) op.description = right.substr(colon + 1);
  return true;
}

}  // namespace

// Fills op from one option and its argument, for the lines of a map file. On failure op may be
// half filled and why says what was wanted; on success why is not touched.
bool ParseOperation(const std::string& name, const std::string& argument, EditOperation& op,
                    std::string& why) {
  // Resets what an earlier use left, so that fields the operation does not name hold their
  // defaults.
  op = EditOperation();
  op.text = name + " " + argument;
  std::vector<std::string> parts;
  bool ok = true;
  if (name == "--set") {
    op.kind = EditKind::Set;
    ok = ParseSet(argument, op, why);
  } else if (name == "--add") {
    op.kind = EditKind::Add;
    ok = ParseAdd(argument, op, why);
  } else if (name == "--delete") {
    op.kind = EditKind::Delete;
    if ((ok = ItemOf(argument, 0, parts))) {
      op.section = parts[0];
      op.mnemonic = parts[1];
    } else {
      why = "wants SECTION.MNEM";
    }
  } else if (name == "--rename") {
    op.kind = EditKind::Rename;
    std::string left;
    // ItemOf has already raised a single letter, so "c.GR=GR1" passes while any section other than
    // C fails. The new name must not be empty, but is not split at dots.
    ok = SplitAssign(argument, left, op.value) && ItemOf(left, 0, parts) && parts[0] == "C" &&
         !op.value.empty();
    if (ok) op.mnemonic = parts[1];
    if (!ok) why = "wants C.OLD=NEW";
  } else if (name == "--null" || name == "--null-data") {
    // Here --null-data carries its own value and means --null with the data changed too. The blank
    // test works on a trimmed copy; op.value keeps the argument as given.
    op.kind = EditKind::Null;
    op.value = argument;
    op.nullData = name == "--null-data";
    if (!(ok = !Trim(argument).empty())) why = "wants a value";
  } else {
    why = "is no operation: --set, --add, --delete, --rename, --null or --null-data";
    ok = false;
  }
  // Puts the operation in front of the reason, as in "--delete W: wants SECTION.MNEM".
  if (!ok) why = name + " " + argument + ": " + why;
  return ok;
}

// Set and Delete look the item up first, so a missing one is answered before the text is asked to
// change. The other kinds go straight to LasText, and its answer is passed back unchanged.
std::string ApplyOperation(lastext::LasText& text, const EditOperation& op) {
  switch (op.kind) {
    case EditKind::Set:
      if (!text.Find(op.section, op.mnemonic)) return "no such item";
      return text.Set(op.section, op.mnemonic, op.field, op.value);
    case EditKind::Add:
      return text.Add(op.section, op.mnemonic, op.unit, op.value, op.description);
    case EditKind::Delete:
      if (!text.Find(op.section, op.mnemonic)) return "no such item";
      return text.Delete(op.section, op.mnemonic);
    case EditKind::Rename:
      return text.RenameCurve(op.mnemonic, op.value);
    case EditKind::Null:
      return text.SetNull(op.value, op.nullData);
  }
  return "no such operation";
}

namespace {

// One field of a map's line from `at`: in double quotes ("" for a quote inside), or up to the
// next comma; the operation, unquoted, is the rest of the line, commas and all.
bool MapField(const std::string& line, std::size_t& at, bool last, std::string& field) {
  // Reads from at and moves it on: after a field that is not the last, at stands just past the
  // comma. For "a.las,--set W.X=1,5" the first call gives "a.las" and leaves at 6, and the second
  // takes "--set W.X=1,5" whole.
  field.clear();
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  if (at < line.size() && line[at] == '"') {
    for (++at;; ++at) {
      // The closing quote must be on the same line; a quoted field cannot run over a line end.
      if (at >= line.size()) return false;
      if (line[at] == '"') {
        if (at + 1 < line.size() && line[at + 1] == '"') {
          field += '"';
          ++at;
          continue;
        }
        ++at;
        break;
      }
      field += line[at];
    }
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    // After a closing quote only blanks may follow: then the line's end for the last field, or the
    // comma, which is stepped over, for the others.
    if (last) return at == line.size();
    return at < line.size() && line[at++] == ',';
  }
  const std::size_t end = last ? line.size() : line.find(',', at);
  if (end == std::string::npos) return false;
  // An unquoted field loses its outer blanks, while a quoted one keeps those inside its quotes.
  field = Trim(line.substr(at, end - at));
  at = end + (last ? 0 : 1);
  return true;
}

// "--set W.UWI=123" or "--set=W.UWI=123": the option's name and its argument.
bool SplitOperation(const std::string& text, std::string& name, std::string& argument) {
  // Whichever separator comes first decides: "--set W.UWI=123" is cut at the space, so the later
  // '=' stays in the argument. A bare "--set" has no separator and fails.
  const std::size_t cut = text.find_first_of(" \t=");
  if (cut == std::string::npos) return false;
  name = text.substr(0, cut);
  std::size_t from = cut + 1;
  // Blanks after a blank are skipped, but after '=' they belong to the argument.
  if (text[cut] != '=') {
    while (from < text.size() && (text[from] == ' ' || text[from] == '\t')) ++from;
  }
  argument = text.substr(from);
  return true;
}

}  // namespace

// Stops at the first bad line. Jobs are appended as lines are read, so after false the list may
// hold those from earlier lines. why has to be empty on entry, since an empty why is read below as
// "no operation".
bool ReadEditMap(const std::string& path, std::vector<EditJob>& jobs, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = path + ": " + std::strerror(errno);
    return false;
  }
  std::map<std::string, std::size_t> index;
  std::string line, file, operation, name, argument;
  bool header = true;
  for (int number = 1; std::getline(in, line); ++number) {
    // The stream is binary, so a CRLF file leaves its '\r' at the end of each line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A UTF-8 byte order mark left in place would make the header's first field differ from
    // "path".
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    // Blank lines are skipped but still counted, so the numbers in messages match the file, and
    // the header may follow blank lines.
    if (Trim(line).empty()) continue;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    std::size_t at = 0;
    if (!MapField(line, at, false, file) || !MapField(line, at, true, operation)) {
      why = where + "wants two fields: path,operation";
      return false;
    }
    if (header) {
      header = false;
      if (AsciiLower(file) != "path" || AsciiLower(operation) != "operation") {
        why = where + "the first line must be the header path,operation";
        return false;
      }
      continue;
    }
    EditOperation op;
    if (file.empty() || !SplitOperation(operation, name, argument) ||
        !ParseOperation(name, argument, op, why)) {
      why = where + (file.empty() ? "no path" : why.empty() ? "no operation" : why);
      return false;
    }
    op.order = number;
    // One job a file, in order of first mention, with its operations in line order. emplace
    // changes nothing for a path already seen: lines for a, b, a give a two operations in job 0
    // and b one in job 1. Paths are compared as text, and positions are kept because jobs may move
    // as it grows.
    const auto found = index.emplace(file, jobs.size());
    if (found.second) jobs.push_back(EditJob{file, {}});
    jobs[found.first->second].operations.push_back(op);
  }
  // getline ends the loop at the end of the file and on a read error alike; bad() tells the error
  // apart.
  if (in.bad()) {
    why = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// The callback set below keeps references to app and args, so both must outlive the parse.
void AddEditOptions(CLI::App& app, EditArgs& args) {
  app.add_option("FILE", args.files, "The LAS files to edit");
  app.add_option("-o,--output", args.out,
                 "Write the edited file here (one FILE; default, or -: standard output)");
  app.add_flag("--in-place", args.inPlace, "Replace each file by its edited text (mode kept)");
  app.add_flag("--dry-run", args.dryRun,
               "Print a unified diff of what would change; write nothing");
  struct Operation {
    const char* name;
    const char* form;
    const char* help;
  };
  static const Operation operations[] = {
      {"--set", "SECTION.MNEM[.FIELD]=VALUE",
       "A field of an item: value (the default), unit, desc or mnem (format, assoc for LAS 3.0)"},
      {"--add", "SECTION.MNEM[.UNIT]=VALUE[:DESC]", "A new item after the section's last item"},
      {"--delete", "SECTION.MNEM", "Remove an item's line"},
      {"--rename", "C.OLD=NEW", "A curve's mnemonic (its data column stays)"},
      {"--null", "VALUE", "The NULL item's value"}};
  // Shared because the callback runs after this function has returned; it holds its own copy of
  // the pointer.
  auto options = std::make_shared<std::vector<CLI::Option*>>();
  for (const Operation& o : operations) {
    // The empty callback stores nothing: the values stay in the option for the callback below.
    // Each occurrence takes exactly one argument, so a FILE after it is not swallowed, and TakeAll
    // keeps the values of repeated options.
    options->push_back(app.add_option(o.name, CLI::callback_t(), o.help)
                           ->type_name(o.form)
                           ->type_size(1)
                           ->expected(1)
                           ->allow_extra_args(false)
                           ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll));
  }
  app.add_flag("--null-data", args.nullData,
               "With --null: the data values equal to the old null become the new one");
  app.add_option("--from-csv", args.fromCsv,
                 "A map of files to operations: the header path,operation, then one operation a "
                 "line (needs --in-place or --dry-run)")
      ->type_name("MAP.csv");
  app.add_option("--clean", args.clean,
                 "Remove the temporary files killed runs left in DIR and the folders under it; "
                 "nothing else")
      ->type_name("DIR");
  app.add_option("--jobs", args.jobs, "Files edited at once (default and most: the cores)")
      ->check(AtLeastOne());
  // The operations in the order given: each occurrence of an option is the next of its results.
  app.parse_complete_callback([&app, &args, options] {
    // Counts the results already used of each option. For --set A --add B --set C the parse order
    // is set, add, set, so the second --set takes result 1, C, and the three come out as typed.
    std::vector<std::size_t> taken(options->size(), 0);
    // A second parse starts afresh rather than adding to the first one's operations.
    args.operations.clear();
    for (const CLI::Option* option : app.parse_order()) {
      for (std::size_t k = 0; k < options->size(); ++k) {
        // Options outside the table match no k and are passed over; the count check keeps the
        // index within the results.
        if (option != (*options)[k] || taken[k] >= option->results().size()) continue;
        args.operations.emplace_back(kOperationNames[k], option->results()[taken[k]++]);
      }
    }
  });
}

}  // namespace lasload_tool

// lasload edit: changes header items of LAS files through their text (lastext/LasText.h), so
// that every line not edited stays byte for byte as read. The operations apply in the order the
// command line gives them; a map file (--from-csv) gives each file of an archive its own, and
// the files are edited on several threads. A file is written only when every operation applied
// and the edited text loads as the file did (same status, samples and curves), through a
// temporary file renamed into place; otherwise nothing is written for it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "lastext/LasText.h"
#include "tools/CommandLoad.h"
#include "tools/ExitCode.h"

namespace CLI {
class App;
}

namespace lasload_tool {

enum class EditKind { Set, Add, Delete, Rename, Null };

struct EditOperation {
  EditKind kind = EditKind::Set;
  std::string text;  // as given ("--set W.UWI=123"), for messages
  std::string section, mnemonic, unit, value, description;
  lastext::Field field = lastext::Field::Value;
  bool nullData = false;  // --null: the data values equal to the old null too
};

struct EditArgs {
  std::vector<std::string> files;
  std::string out;
  bool inPlace = false;
  bool dryRun = false;
  bool nullData = false;
  std::string fromCsv;
  int jobs = 0;  // 0: the machine's cores
  // The operations as given, in command-line order: the option's name and its argument.
  std::vector<std::pair<std::string, std::string>> operations;
};

// One file and the operations for it, in order.
struct EditJob {
  std::string path;
  std::vector<EditOperation> operations;
};

// The operation an option gives ("--set", "W.UWI=123"); false, with why, when it does not parse.
bool ParseOperation(const std::string& name, const std::string& argument, EditOperation& op,
                    std::string& why);
// The map's files in the order they first appear, each with its lines' operations; false, with
// why (naming the map's line), when the map cannot be read or a line does not parse.
bool ReadEditMap(const std::string& path, std::vector<EditJob>& jobs, std::string& why);
// Applies the operation; LasText's reason when it refuses, else empty.
std::string ApplyOperation(lastext::LasText& text, const EditOperation& op);

// The subcommand's own options on its app; the operations are collected in their order once the
// app is parsed.
void AddEditOptions(CLI::App& app, EditArgs& args);
ExitCode RunEdit(const CommonOptions& common, const EditArgs& args);

}  // namespace lasload_tool

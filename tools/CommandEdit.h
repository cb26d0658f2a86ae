// lasload edit: changes header items of LAS files through their text (lastext/LasText.h), so
// that every line not edited stays byte for byte as read. The operations apply in the order the
// command line gives them; a map file (--from-csv) gives each file of an archive its own, and
// the files are edited on several threads. A file is written only when every operation applied
// and the edited text loads as the file did (same status, samples, curves and values:
// editcheck/EditedLoad.h), through a temporary file renamed into place; otherwise nothing is
// written for it. An edit of ~W items the LAS reader keeps as text only is known to load alike
// without loading: its text is parsed once from memory instead. An archive run on Linux writes its
// files in batches: one sync of a batch's file systems makes its new texts durable before any of
// them is renamed into place, and the folders are synced before the run ends, so that each file is
// its old text or its new one whatever happens.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editcheck/EditedLoad.h"
#include "lastext/LasText.h"
#include "platform/CException.h"
#include "platform/ReplaceFile.h"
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
  int order = 0;          // the map's line: the order of a file's operations under two names
};

struct EditArgs {
  std::vector<std::string> files;
  std::string out;
  bool inPlace = false;
  bool dryRun = false;
  bool nullData = false;
  std::string fromCsv;
  int jobs = 0;                    // 0: the machine's cores
  std::vector<std::string> clean;  // --clean: folders to rid of what killed runs left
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

// Whether SyncFileSystems makes what was written durable (Linux's syncfs); else every file is
// synced on its own.
bool CanSyncFileSystems();
// Syncs once each file system that holds one of the paths' folders; errors[i] is the error of
// path i's (0: synced), and the first of them is returned.
int SyncFileSystems(const std::vector<std::string>& paths, std::vector<int>& errors);

// What editing one file gave: its exit status, and what to say on each stream, said in the
// files' order.
struct EditResult {
  ExitCode code = ExitCode::Ok;
  std::string out, err;
  // Written in place, waiting for its batch's sync before it is renamed.
  std::unique_ptr<lasload::ReplaceFile> pending;
  bool replaced = false;     // renamed by a batch: its folder is synced before the run ends
  std::string whenReplaced;  // said on standard error once a batch renamed it (an owner not kept)
};

// One thread's files written in place and not yet renamed. Once `size` wait (or one the
// interrupt handling could not register), one sync of their file systems makes their new texts
// durable, and only then is each renamed over its file; a file whose sync fails is left as it
// was. Each result goes to `say` with its index once it is final.
class EditBatch {
 public:
  using Say = std::function<void(std::size_t, EditResult)>;
  EditBatch(std::size_t size, Say say) : m_size(size), m_say(std::move(say)) {}
  void Add(std::size_t index, const std::string& path, EditResult result);
  void Flush();

 private:
  struct Waiting {
    std::size_t index;
    std::string path;
    EditResult result;
  };
  std::size_t m_size;
  Say m_say;
  std::vector<Waiting> m_waiting;
};

// The operating system's reason for a file error.
std::string ReasonOf(const CFileException& e);

// The subcommand's own options on its app; the operations are collected in their order once the
// app is parsed.
void AddEditOptions(CLI::App& app, EditArgs& args);
ExitCode RunEdit(const CommonOptions& common, const EditArgs& args);

}  // namespace lasload_tool

// The save operation for applications: a well written to a file as LAS text or as the
// binary-data variant, through the readers' own writers (Open, Save, then the flush and close
// that report a failed write).
//
// A save replaces its target whole or not at all: the file is written beside it under a
// temporary name (".lasload-HOST-PID-XXXXXX"), made durable, and renamed over the target in one
// step, so the target's folder must let the process create a file. A save that fails, whatever
// threw (a full disk, the file-size limit, the writer, memory), leaves the target byte for byte as
// it was, or absent when there was none, and removes its temporary file. Only a process ended
// outright mid-save can leave one behind (unless the host's signal handling removes it), which
// `lasload edit --clean` removes once that process is gone. The new file keeps the permission
// bits of the file it replaces, and its owner and group where the process may give them; a
// symbolic link keeps leading to the file it named, which is what is replaced. A target that is
// not a regular file (a device such as /dev/null, a pipe) is written in place.
#pragma once

#include <string>

#include "wellmodel/HuxDekWell.h"

namespace las3 {
struct Document;
}

namespace lasload {

enum class SaveFormat { Las, Binary };

// Where a save writes: replacing its target as above, or straight into it, for a host that hands
// it a temporary file of its own that the host then puts in place (the command's outputs).
enum class SaveTarget { Replace, Direct };

// Creates or replaces the file at path and writes the well; returns the number of samples per
// curve written. A file that cannot be written throws CFileException naming path, whichever of
// the two files failed (FileErrorOf describes it).
int SaveFile(const std::string& path, HuxDekWell& well, SaveFormat format,
             SaveTarget target = SaveTarget::Replace);
// A LAS 3.0 document written as LAS 3.0 text (las3/Las3Writer.h), every data set of it; returns
// the rows of its first log (0 when it has none). Throws as the well's save does.
int SaveFile(const std::string& path, const las3::Document& document,
             SaveTarget target = SaveTarget::Replace);

}  // namespace lasload

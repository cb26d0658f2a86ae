// The save operation for applications: a well written to a file as LAS text or as the
// binary-data variant, through the readers' own writers (Open, Save, then the flush and close
// that report a failed write).
#pragma once

#include <string>

#include "wellmodel/HuxDekWell.h"

namespace las3 {
struct Document;
}

namespace lasload {

enum class SaveFormat { Las, Binary };

// Creates or replaces the file at path and writes the well; returns the number of samples per
// curve written. A file that cannot be written throws CFileException (FileErrorOf describes it).
int SaveFile(const std::string& path, HuxDekWell& well, SaveFormat format);
// A LAS 3.0 document written as LAS 3.0 text (las3/Las3Writer.h), every data set of it; returns
// the rows of its first log (0 when it has none). Throws as the well's save does.
int SaveFile(const std::string& path, const las3::Document& document);

}  // namespace lasload

// The save operation for applications: a well written to a file as LAS text or as the
// binary-data variant, through the readers' own writers (Open, Save, then the flush and close
// that report a failed write).
#pragma once

#include <string>

#include "wellmodel/HuxDekWell.h"

namespace lasload {

enum class SaveFormat { Las, Binary };

// Creates or replaces the file at path and writes the well; returns the number of samples per
// curve written. A file that cannot be written throws CFileException (FileErrorOf describes it).
int SaveFile(const std::string& path, HuxDekWell& well, SaveFormat format);

}  // namespace lasload

// The quoting both CSV tables share.
#pragma once

#include <string>

namespace lasload {

// The cell as written: quoted, its quotes doubled, when it holds a separator, a quote or a line
// break.
std::string CsvCell(const std::string& text);

}  // namespace lasload

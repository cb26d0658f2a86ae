// Las3Data: a data set's columns from its definition lines, and the reading of its data rows
// into them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "las3/Las3Document.h"

namespace las3 {
namespace detail {

// The kind a format gives a column ("F10.4", "E0.00E+00", "I" numbers; "S" text; a date or time
// format dates); known is false where the format says nothing (none, "A:5"), when the values
// decide.
CurveKind FormatKind(std::string_view format, bool& known);
// The part of an element's format that tells its kind: an array's "AF10.4;5ms" gives "F10.4",
// "A:5" nothing.
std::string_view ElementFormat(std::string_view format);

// One column per definition line, but an array's elements (NMR[1] .. NMR[n], each with an 'A'
// format, in order) one column of dims n named without the index.
std::vector<Column> BuildColumns(const std::vector<Item>& definitions);
// Columns named by position (COL1, COL2, ...) for rows without a definition: as many as the
// widest row has values.
std::vector<Column> PositionalColumns(std::string_view body, char delimiter);

struct RowContext {
  char delimiter = ' ';
  double null = -999.25;
  std::vector<Message>* messages = nullptr;
};

// Reads the rows of a data section (body: the lines after its title, the first numbered
// firstLine, lines of them at most) into set.columns, one row per line that is neither blank nor
// a comment; sets rows.
void ReadRows(std::string_view body, int firstLine, int lines, DataSet& set,
              const RowContext& context);

}  // namespace detail
}  // namespace las3

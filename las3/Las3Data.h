// Las3Data: a data set's columns from its definition lines, and the reading of its data rows
// into them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "las3/Las3Document.h"
#include "wellmodel/NullValue.h"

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
// The values of the widest row of a data section's body (its lines that are neither blank nor
// a comment), which rows without a definition are read with.
std::size_t WidestRow(std::string_view body, char delimiter);
// Columns named by position (COL1, COL2, ...) for rows without a definition.
std::vector<Column> PositionalColumns(std::size_t count);
// The rows of a data section's body: its lines that are neither blank nor a comment.
int CountRows(std::string_view body);
// The bytes a row of these columns takes once read (a number, a text's code, a date's seconds).
std::uint64_t BytesPerRow(const std::vector<Column>& columns);

// The bytes the columns' texts may take beyond BytesPerRow: each distinct one's word in the list
// and as the index's key, the index's node and bucket, and the codes' growth. A column whose
// values decide its kind holds every value so, numbers mostly distinct, until they have.
std::uint64_t WordBytes(const std::vector<Column>& columns);

struct RowContext {
  char delimiter = ' ';
  double null = kDekNullValue;
  std::vector<Message>* messages = nullptr;
  // Called every so many rows with WordBytes of the columns so far, which BytesPerRow cannot
  // tell before the rows are read; it may end the read by throwing.
  std::function<void(std::uint64_t)> wordsHeld;
};

// Reads the rows of a data section (body: the lines after its title, the first numbered
// firstLine) into set.columns, one row per line that is neither blank nor a comment, room made
// for rows of them at once (at least the rows the body holds: CountRows); sets rows.
void ReadRows(std::string_view body, int firstLine, int rows, DataSet& set,
              const RowContext& context);

}  // namespace detail
}  // namespace las3

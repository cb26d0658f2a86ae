/*
 * Answers lookups on a document already read: one cell of a column, or the first data set, log or
 * ~Well item that matches. Cells lie in flat storage, row by row, at row * dims + element. The
 * searches go in file order and return pointers into the document's own vectors, so a pointer is
 * good only until its vector changes.
 */
#include "las3/Las3Document.h"

#include <cmath>
#include <limits>

#include "util/StringUtils.h"

namespace las3 {

namespace {

bool SameName(const std::string& a, const std::string& b) { return AsciiUpper(a) == AsciiUpper(b); }

}  // namespace

double Column::NumberAt(int row, int element) const {
  // The element is checked against dims by itself: with dims 3, element 3 of row 0 would otherwise
  // read element 0 of row 1.
  if (row < 0 || element < 0 || element >= dims) return std::numeric_limits<double>::quiet_NaN();
  const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(dims) +
                         static_cast<std::size_t>(element);
  return at < numbers.size() ? numbers[at] : std::numeric_limits<double>::quiet_NaN();
}

const std::string* Column::TextAt(int row, int element) const {
  if (row < 0 || element < 0 || element >= dims) return nullptr;
  return text.At(row * dims + element);
}

bool DataSet::IsLog() const {
  const std::string upper = AsciiUpper(name);
  // The second and later 2.0-style blocks of a file are named "ASCII[2]", "A[3]", ...
  return upper == "LOG" || upper == "ASCII" || upper == "A" || upper.rfind("LOG[", 0) == 0 ||
         upper.rfind("ASCII[", 0) == 0 || upper.rfind("A[", 0) == 0;
}

int DataSet::NumFileColumns() const {
  int n = 0;
  for (const Column& column : columns) n += column.dims;
  return n;
}

const DataSet* Document::Find(const std::string& name) const {
  for (const DataSet& set : datasets)
    if (SameName(set.name, name)) return &set;
  return nullptr;
}

const DataSet* Document::FirstLog() const {
  for (const DataSet& set : datasets)
    if (set.IsLog()) return &set;
  return nullptr;
}

const Item* Document::WellItem(const std::string& mnemonic) const {
  for (const Item& item : well)
    if (SameName(item.mnemonic, mnemonic)) return &item;
  return nullptr;
}

}  // namespace las3

// Fuzz target: las3::ReadText of arbitrary bytes, and IsLas3Text of them.
//
// Input: byte 0 holds flags: bit 0 reads the header only as well, and compares; the rest is the
// file's text.
//
// Besides the sanitizers' findings, the document must hold together: every column has rows x
// dims values of its kind (numbers for a Number column, texts for a Text or DateTime one, and a
// DateTime column a second count for each), every message's line is one of the file's, every
// data set's line is a title's; read header only, the same data sets and columns with no rows. A
// file that claims more values than it could hold may be refused instead, naming one of its lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "las3/Las3Reader.h"

namespace {

void CheckColumns(const las3::DataSet& set) {
  for (const las3::Column& column : set.columns) {
    FUZZ_CHECK(column.dims >= 1, "a column without elements");
    FUZZ_CHECK(
        static_cast<int>(column.definitions.size()) == column.dims || column.definitions.empty(),
        "an array's elements and definitions differ");
    const std::size_t values =
        static_cast<std::size_t>(set.rows) * static_cast<std::size_t>(column.dims);
    if (column.kind == CurveKind::Number) {
      FUZZ_CHECK(column.numbers.size() == values, "a number column's values are not rows x dims");
    } else {
      FUZZ_CHECK(static_cast<std::size_t>(column.text.GetNumSamples()) == values,
                 "a text column's values are not rows x dims");
    }
    if (column.kind == CurveKind::DateTime)
      FUZZ_CHECK(column.text.GetSeconds().size() == values, "a date column's seconds are short");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  (void)las3::IsLas3Text(text);
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  las3::Document doc;
  try {
    doc = las3::ReadText(text);
  } catch (const las3::CClaimBeyondFile& e) {
    // A file that claims more than it could hold is refused, at a line of its own.
    FUZZ_CHECK(e.m_nLine >= 1 && e.m_nLine <= lines, "a refusal outside the file's lines");
    return 0;
  }
  for (const las3::Message& message : doc.messages)
    FUZZ_CHECK(message.line >= 1 && message.line <= lines, "a message outside the file's lines");
  for (const las3::DataSet& set : doc.datasets) {
    FUZZ_CHECK(set.line >= 1 && set.line <= lines, "a data set's line outside the file");
    FUZZ_CHECK(!set.title.empty() && set.title.find('~') != std::string::npos,
               "a data set's title is no title");
    FUZZ_CHECK(set.rows >= 0, "negative rows");
    CheckColumns(set);
  }
  if (flags & 1) {
    las3::ReadOptions options;
    options.headerOnly = true;
    const las3::Document header = las3::ReadText(text, options);
    FUZZ_CHECK(header.datasets.size() == doc.datasets.size(), "header only: other data sets");
    for (std::size_t i = 0; i < header.datasets.size(); ++i) {
      FUZZ_CHECK(header.datasets[i].rows == 0, "header only: rows read");
      FUZZ_CHECK(header.datasets[i].NumFileColumns() == doc.datasets[i].NumFileColumns(),
                 "header only: other columns");
    }
  }
  return 0;
}

// The range items of a conforming file (ConformWriter.h), from the index texts as they will be
// written. Internal to the writer.
#pragma once

#include <string>
#include <vector>

namespace lasload {

struct ConformRange {
  std::string strt, stop, step;  // strt empty when no row has an index
  // The rows go last first: the reader turns over the samples of a negative STEP, and only
  // so does a well whose index runs down read back in its own order.
  bool reversed = false;
};

// texts holds each row's index as it will be written, empty for a null one. The step is regular
// when every index is STRT + k STEP, k its row, within what the texts print: half a unit of
// their last decimal, or of STEP's own where it has fewer, up to a hundredth of the step (and a
// float's spacing, which a float's shortest text may be off by); a null index keeps its row, so
// that it costs no sample. Of a regular index, each text whose float the grid's own text reads
// back as is replaced by that text. STRT, STOP and STEP give the count of rows to a reader that
// counts from them, except for an irregular index that runs up (STEP 0: the data give the
// count, and the design's reader reads none).
ConformRange FindConformRange(std::vector<std::string>& texts);

}  // namespace lasload

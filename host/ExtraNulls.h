// Further values taken as null after a load, for files whose exporter wrote its own null (-9999)
// beside the NULL item's: a host-side operation, so the readers keep their own rule of one null.
//
//   lasload::LoadOutcome outcome = lasload::LoadFile(path, options);
//   lasload::ApplyExtraNulls(*outcome.well, {-9999.0, -999.0});
//
// Every value of a number curve other than the index (the first curve) that equals one of the
// values, compared as the float the well stores, becomes the well's null; a value that is not
// finite matches nothing. Text and date-time curves keep their samples.
#pragma once

#include <cstddef>
#include <vector>

class HuxDekWell;

namespace lasload {

// Returns how many values became the well's null.
std::size_t ApplyExtraNulls(HuxDekWell& well, const std::vector<double>& values);

}  // namespace lasload

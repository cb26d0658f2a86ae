// A LAS 2.0 file written from a well so that it passes the conformance check (LasCheck.h) as far
// as the well allows and reads back with every sample in the well's order: every required ~W item
// (an empty value for one the well lacks), STRT and STOP the first and last index values written,
// STEP their common step (0 when the steps differ; ConformRange.h says when they do, and what a
// null index or an index that runs down in the well is written as),
// the index curve first, named DEPT or TIME when its name is another index name (a first curve
// that is no index keeps its own, and the check says so), one value per curve per
// sample (a curve short of samples padded with the NULL value), nulls and values that are not
// finite written as the NULL value, plain decimals, unwrapped lines of any length, CR LF.
//
// Mnemonics and units lose the characters that would break the line's delimiters (spaces, dots
// in a mnemonic, colons become '_'); tabs in text become spaces. Numeric items other than the
// range and NULL go under ~P, as Save writes them.
//
// What the well cannot give (a required value it lacks, an index null or not in depth units) is
// left as it is: the written text is checked as it is written, and the report returned holds
// the findings that remain.
#pragma once

#include <cstddef>
#include <functional>

#include "check/LasCheck.h"

class HuxDekWell;

namespace lasload {

// Writes the file through write, in pieces, and returns the check of what was written.
CheckReport WriteConformingLas(const HuxDekWell& well,
                               const std::function<void(const char*, std::size_t)>& write);

}  // namespace lasload

// Las3Well: the well a LAS 3.0 document gives, so that every host that knows wells shows its
// first log (las3::Document::FirstLog) as it shows a LAS 2.0 log.
//
//   las3::Document doc = las3::ReadFile(path);
//   HuxDekWell well;
//   lasload::ReaderState state = lasload::FillLas3Well(doc, settings, false, well);
//
// The items are the design reader's: the ~Well items as text items, but NULL a numeric one when
// its value is a number (it is then the well's null value), and STRT, STOP and STEP numeric ones
// made last from the well's range; then the log's parameters, numeric where the value is a number
// under the settings' rules, text otherwise. Each column of the log is a curve, an array channel
// one curve per element (NMR[1], NMR[2], ...), numbered by data column from 1 (the index) and
// named apart as the design reader names a repeated mnemonic (GR, GR_1). Numbers are stored as
// floats, a null one as the well's null value; a text or date-time column keeps its samples as
// CurveText beside null values. The well is ascending: a log whose index runs down (from its first
// to its last value, or by the ~Well STEP when it lacks one) is turned over, as the LAS reader
// does. The range is the first and last index value (the ~Well STRT and STOP when the log has
// none), the step the ~Well STEP made positive, 0 without one. A document without a log gives a
// well of its ~Well items and no curves.
#pragma once

#include <vector>

#include "host/LoadFile.h"
#include "las3/Las3Document.h"
#include "reader/ReadSettings.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload {

// Fills an empty well; returns what was read, as a ReaderState (all but size and dataStart). A
// header-only document (no rows) keeps the sample count its ~Well range gives.
ReaderState FillLas3Well(const las3::Document& doc, const ReadSettings& settings, bool headerOnly,
                         HuxDekWell& well);

// The ~Version and ~Well items and the first log's parameters ('V', 'W', 'P'), in file order.
std::vector<HeaderItem> Las3HeaderItems(const las3::Document& doc);

}  // namespace lasload

// The command's text outputs of a load: the readable summary (info), the JSON document (json)
// and the comma-separated table (csv), one file each; the plot is in PlotOutput.h. Each writes to
// a stdio stream and reports nothing itself: the caller checks the stream for write errors. The
// JSON document can also be built in memory, for hosts that hand it on rather than print it.
//
// A curve value counts as null when it equals the well's null value, the format's null
// kDekNullValue (a file may declare another null but the reader fills what it lacks with that
// one), or is NaN.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "host/LoadFile.h"
#include "las3/Las3Document.h"
#include "reader/CurveFigures.h"  // IsNullValue

class HuxDekCurve;
class HuxDekWell;

namespace lasload {

class JsonWriter;

// The figures info and json show for a curve. A text (or date-time) curve counts its samples
// with text as values and those without as nulls, and has no min and max but its number of
// distinct texts.
struct CurveStats {
  int nulls = 0;
  int values = 0;  // non-null values
  float min = 0;
  float max = 0;
  bool text = false;
  int distinct = 0;  // of a text curve: the texts its samples hold, each counted once
};

// The samples the load read: after a complete load, every one the header gives (the reader counts
// only samples that got a value, and an accepted line of non-numbers gives none); else those the
// reader stored.
int SamplesRead(const lasload::LoadOutcome& outcome);
// Whether the load has samples to write (convert, plot, csv): all of a load's, also one that raised
// errors (what it read, however little, is what the file gives), or those a stopped load read (a
// stop before the first leaves the header's nulls alone, which are no data).
inline bool HasSamples(const lasload::LoadOutcome& outcome) {
  switch (outcome.status) {
    case lasload::LoadStatus::Loaded:
    case lasload::LoadStatus::LoadedWithErrors:
      return true;
    case lasload::LoadStatus::Stopped:
    case lasload::LoadStatus::Incomplete:
      return outcome.reader.samplesStored > 0;
    default:
      return false;
  }
}
// The figures of every curve, in the well's order; those of numbers on up to threads threads
// (reader/CurveFigures.h).
std::vector<CurveStats> ComputeCurveStats(const HuxDekWell& well, int threads = 1);
// Whether any curve of the well holds text: only then do the outputs say each curve's kind, so
// that a well of numbers alone is written as it always was.
bool HasTextCurves(const HuxDekWell& well);

void WriteInfo(std::FILE* out, const lasload::LoadOutcome& outcome, bool colour);
void WriteJson(std::FILE* out, const lasload::LoadOutcome& outcome, bool withValues);
// The same document appended to out, or written (then finished) through a writer of one's own.
void WriteJson(std::string& out, const lasload::LoadOutcome& outcome, bool withValues);
void WriteJson(JsonWriter& json, const lasload::LoadOutcome& outcome, bool withValues);
// The depth curve first, then the others in the well's order.
void WriteCsv(std::FILE* out, const lasload::LoadOutcome& outcome);

// A LAS 3.0 load's data sets (LoadOutcome::las3), as json's "datasets" array: each with its
// parameters and columns, and (withValues) each column's values by row, an array channel's as a
// list per row.
void WriteJsonDataSets(JsonWriter& json, const las3::Document& document, bool withValues);
// A data set's column names as csv heads them: an array channel's elements as NAME[1]..NAME[n].
std::vector<std::string> DataSetColumnNames(const las3::DataSet& set);
// One data set as a table: a header row of its column names, then a row per row of the data set;
// a null is an empty cell.
void WriteCsv(std::FILE* out, const las3::DataSet& set);

}  // namespace lasload

/*
 * Turns one file's catalog rows into a single JSON object by looking values up under their column
 * names. Tables of key and column pairs drive PutFields, which finds each value with Cell and
 * writes it with Put, so the order of a table is the order of the keys in the output. RecordLine
 * runs the whole sequence; only the depths and the sampling interval are worked out rather than
 * copied. An empty row or an absent value becomes null under its key, so a file that could not be
 * read still gives a full record.
 */
#include "catalog/CatalogRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "catalog/CatalogEncoding.h"
#include "export/JsonWriter.h"
#include "export/TextOut.h"

namespace lasload_catalog {

namespace {

// Cell returns a reference, so its null has to be an object that outlives the call.
const Value kNull;

// The row's value in the named column (null where the row is empty or has no such column).
const Value& Cell(const Row& row, const std::vector<const char*>& columns, const char* name) {
  // Both sizes bound the search: an empty row, such as the well row of an unreadable file, ends it
  // at once and falls through to null.
  for (std::size_t i = 0; i < columns.size() && i < row.size(); ++i) {
    if (std::strcmp(columns[i], name) == 0) return row[i];
  }
  // A name that is in no column list also ends here, so a misspelt column in a table of fields
  // shows up as a null in the output, not as an error.
  return kNull;
}

// Integers are widened to double; null and text both give no number, and text is not parsed.
std::optional<double> NumberOf(const Value& value) {
  if (const auto* real = std::get_if<double>(&value)) return *real;
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
  return std::nullopt;
}

void Put(lasload::JsonWriter& json, const char* key, const Value& value) {
  json.Key(key);
  WriteValue(json, value);
}

// An absent number is still written, as null, so the key is present in every record.
void Put(lasload::JsonWriter& json, const char* key, const std::optional<double>& value) {
  Put(json, key, value ? Value(*value) : Value());
}

// Record keys and the catalog columns they come from.
using Fields = std::vector<std::pair<const char*, const char*>>;

// Pairs are matched by column name and not by position, so columns can be added to a row without
// touching the tables here.
void PutFields(lasload::JsonWriter& json, const Fields& fields, const Row& row,
               const std::vector<const char*>& columns) {
  for (const auto& [key, column] : fields) Put(json, key, Cell(row, columns, column));
}

void PutWellbore(lasload::JsonWriter& json, const Row& well) {
  static const Fields fields = {{"UWI", "uwi"},
                                {"Name", "well"},
                                {"Operator", "company"},
                                {"Field", "field"},
                                {"Country", "country"},
                                {"Province", "province"},
                                {"County", "county"},
                                {"Latitude", "latitude"},
                                {"Longitude", "longitude"},
                                {"LatitudeText", "latitude_text"},
                                {"LongitudeText", "longitude_text"},
                                {"X", "x"},
                                {"XUnit", "x_unit"},
                                {"Y", "y"},
                                {"YUnit", "y_unit"},
                                {"GeodeticDatum", "gdat"},
                                {"HorizontalCRS", "hzcs"},
                                {"ElevationKB", "ekb"},
                                {"ElevationDF", "edf"},
                                {"ElevationGL", "egl"},
                                {"Elevation", "elev"},
                                {"ElevationUnit", "elevation_unit"},
                                {"TotalDepth", "total_depth"}};
  json.Key("Wellbore");
  json.BeginObject();
  PutFields(json, fields, well, WellColumns());
  json.EndObject();
}

void PutCurves(lasload::JsonWriter& json, const std::vector<Row>& curves) {
  static const Fields fields = {{"Mnemonic", "mnemonic"},
                                {"CurveUnit", "unit"},
                                {"CanonicalUnit", "canonical_unit"},
                                {"LogCurveFamily", "family"},
                                {"Description", "description"},
                                {"Kind", "kind"},
                                {"DataSet", "dataset"},
                                {"TopDepth", "first_depth"},
                                {"BaseDepth", "last_depth"}};
  // Kept apart from the fields above so that NumberOfColumns can be written between the two
  // groups.
  static const Fields figures = {{"SamplesRead", "samples_read"},
                                 {"NullCount", "nulls"},
                                 {"NonNullCount", "non_null"},
                                 {"Min", "minimum"},
                                 {"Max", "maximum"},
                                 {"Mean", "mean"},
                                 {"StdDev", "std"},
                                 {"P10", "p10"},
                                 {"P50", "p50"},
                                 {"P90", "p90"},
                                 {"DistinctValues", "distinct_values"}};
  json.Key("Curves");
  json.BeginArray();
  for (const Row& curve : curves) {
    json.BeginObject();
    PutFields(json, fields, curve, CurveColumns());
    // Each element of an array channel is a row of its own.
    json.Key("NumberOfColumns");
    json.Int(1);
    PutFields(json, figures, curve, CurveColumns());
    json.EndObject();
  }
  json.EndArray();
}

// The top and bottom: of the curves' values when the data were read, else the header's range.
std::pair<std::optional<double>, std::optional<double>> Depths(const FileRows& rows) {
  // The two ends are gathered independently over the curves: spans of 500 to 900 and 450 to 880
  // give a top of 450 and a bottom of 900. Curves without a depth are passed over.
  std::optional<double> top, bottom;
  for (const Row& curve : rows.curves) {
    const std::optional<double> first = NumberOf(Cell(curve, CurveColumns(), "first_depth"));
    const std::optional<double> last = NumberOf(Cell(curve, CurveColumns(), "last_depth"));
    if (first) top = top ? std::min(*top, *first) : *first;
    if (last) bottom = bottom ? std::max(*bottom, *last) : *last;
  }
  // One end found among the curves is enough to leave the header out; the other end then stays
  // null instead of mixing the two sources.
  if (top || bottom) return {top, bottom};
  const std::optional<double> strt = NumberOf(Cell(rows.well, WellColumns(), "strt"));
  const std::optional<double> stop = NumberOf(Cell(rows.well, WellColumns(), "stop"));
  // A log recorded upwards, with STRT 2000 and STOP 100, gives 100 and 2000.
  if (strt && stop) return {std::min(*strt, *stop), std::max(*strt, *stop)};
  // With only one of the two there is nothing to order it against, so it keeps its own side: STRT
  // as the top, STOP as the bottom.
  return {strt, stop};
}

}  // namespace

std::string RecordLine(const FileRows& rows) {
  std::string out;
  lasload::JsonWriter json(out, lasload::JsonStyle{lasload::JsonStyle::Inline, false});
  json.BeginObject();
  json.Key("Source");
  // As the JSON lines have it: a name that is not UTF-8 taken as Latin-1.
  const auto* path = rows.file.empty() ? nullptr : std::get_if<std::string>(&rows.file[kPath]);
  // Source is a string even when there is no path: it is then empty, where the other keys would be
  // null.
  json.String(path ? lasload::ToUtf8(path->c_str()) : std::string());
  PutFields(json,
            {{"Format", "format"},
             {"Status", "status"},
             {"FirstMessage", "first_message"},
             {"Line", "line"}},
            rows.file, FileColumns());
  // Written even for an empty well row, as an object whose values are all null.
  PutWellbore(json, rows.well);
  // The well column is used twice: here as the record's own Name and above as the Name inside
  // Wellbore.
  PutFields(json,
            {{"Name", "well"}, {"ServiceCompany", "service_company"}, {"LogDate", "log_date"}},
            rows.well, WellColumns());
  const auto [top, bottom] = Depths(rows);
  Put(json, "TopMeasuredDepth", top);
  Put(json, "BottomMeasuredDepth", bottom);
  const std::optional<double> step = NumberOf(Cell(rows.well, WellColumns(), "step"));
  // The sign of STEP only tells the direction of the log, so -0.5 is written as 0.5; a missing
  // STEP stays null.
  Put(json, "SamplingInterval", step ? std::optional<double>(std::fabs(*step)) : std::nullopt);
  PutFields(json,
            {{"NullValue", "null_value"},
             {"DepthUnit", "depth_unit_normal"},
             {"DepthUnitText", "depth_unit"}},
            rows.well, WellColumns());
  PutCurves(json, rows.curves);
  json.EndObject();
  json.Finish();
  return out;
}

}  // namespace lasload_catalog

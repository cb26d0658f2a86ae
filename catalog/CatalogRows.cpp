#include "catalog/CatalogRows.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "catalog/CatalogValues.h"
#include "catalog/WellLocation.h"
#include "check/LasCheck.h"
#include "dbload/DBLoadField.h"
#include "dbload/DBLoader.h"
#include "export/Outputs.h"
#include "export/TextOut.h"
#include "host/LoadFile.h"
#include "util/NumericText.h"
#include "wellmodel/HuxDekWell.h"
#include "wellmodel/NullValue.h"

namespace lasload_catalog {

namespace {
// Why an option's word is refused, with the words it takes.
std::string NotOneOf(const char* option, const std::string& word,
                     const std::vector<std::string>& words) {
  std::string text = std::string("unknown ") + option + " \"" + word + "\" (";
  for (std::size_t i = 0; i < words.size(); ++i)
    text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
  return text + ")";
}

}  // namespace

const std::vector<const char*>& FileColumns() {
  static const std::vector<const char*> columns = {
      "path",    "size",   "mtime_ns", "format",        "profile", "answer",   "data",
      "checked", "status", "messages", "first_message", "errors",  "warnings", "line"};
  return columns;
}

const std::vector<const char*>& ItemColumns() {
  static const std::vector<const char*> columns = {"seq",  "section", "mnemonic",
                                                   "unit", "value",   "description"};
  return columns;
}

const std::vector<const char*>& FindingColumns() {
  static const std::vector<const char*> columns = {"seq", "line", "severity", "rule", "message"};
  return columns;
}

const std::vector<const char*>& DataSetColumns() {
  static const std::vector<const char*> columns = {"name", "rows", "columns", "line"};
  return columns;
}

const char* Schema() {
  return R"sql(
CREATE TABLE IF NOT EXISTS files (
  id INTEGER PRIMARY KEY,
  path TEXT NOT NULL UNIQUE,
  size INTEGER,
  mtime_ns INTEGER,
  format TEXT,
  profile TEXT,
  answer TEXT,
  data INTEGER,
  checked INTEGER,
  status TEXT,
  messages INTEGER,
  first_message TEXT,
  errors INTEGER,
  warnings INTEGER,
  line INTEGER
);
CREATE INDEX IF NOT EXISTS files_status ON files(status);
CREATE TABLE IF NOT EXISTS wells (
  file_id INTEGER PRIMARY KEY REFERENCES files(id),
  well TEXT, company TEXT, field TEXT, location TEXT, province TEXT, county TEXT, country TEXT,
  uwi TEXT, service_company TEXT, log_date TEXT,
  strt REAL, stop REAL, step REAL, null_value REAL,
  depth_unit TEXT, samples INTEGER, fields_found TEXT,
  depth_unit_normal TEXT, latitude_text TEXT, longitude_text TEXT, latitude REAL, longitude REAL,
  x REAL, x_unit TEXT, y REAL, y_unit TEXT, gdat TEXT, hzcs TEXT,
  ekb REAL, edf REAL, egl REAL, elev REAL, elevation_unit TEXT, total_depth REAL, api TEXT
);
CREATE INDEX IF NOT EXISTS wells_uwi ON wells(uwi);
CREATE INDEX IF NOT EXISTS wells_location ON wells(latitude, longitude);
CREATE TABLE IF NOT EXISTS items (
  file_id INTEGER NOT NULL REFERENCES files(id),
  seq INTEGER NOT NULL,
  section TEXT, mnemonic TEXT, unit TEXT, value TEXT, description TEXT,
  PRIMARY KEY (file_id, seq)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS curves (
  file_id INTEGER NOT NULL REFERENCES files(id),
  idx INTEGER NOT NULL,
  mnemonic TEXT, unit TEXT, api_code TEXT, description TEXT,
  samples_read INTEGER, nulls INTEGER, minimum REAL, maximum REAL,
  first_depth REAL, last_depth REAL, kind TEXT, distinct_values INTEGER, dataset TEXT,
  family TEXT, canonical_unit TEXT, non_null INTEGER, mean REAL, std REAL,
  p10 REAL, p50 REAL, p90 REAL,
  PRIMARY KEY (file_id, idx)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS curves_mnemonic ON curves(mnemonic);
CREATE INDEX IF NOT EXISTS curves_family ON curves(family, file_id, first_depth, last_depth);
CREATE TABLE IF NOT EXISTS findings (
  file_id INTEGER NOT NULL REFERENCES files(id),
  seq INTEGER NOT NULL,
  line INTEGER, severity TEXT, rule TEXT, message TEXT,
  PRIMARY KEY (file_id, seq)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS findings_rule ON findings(rule);
CREATE TABLE IF NOT EXISTS datasets (
  file_id INTEGER NOT NULL REFERENCES files(id),
  name TEXT, rows INTEGER, columns INTEGER,
  line INTEGER NOT NULL,
  PRIMARY KEY (file_id, line)
) WITHOUT ROWID;
CREATE VIEW IF NOT EXISTS curve_spans AS
  SELECT c.file_id, f.path, w.well, w.uwi, c.idx, c.mnemonic, c.family, c.unit, c.canonical_unit,
         w.depth_unit_normal AS depth_unit,
         c.first_depth * (CASE w.depth_unit_normal WHEN 'ft' THEN 0.3048 ELSE 1 END) AS top_m,
         c.last_depth * (CASE w.depth_unit_normal WHEN 'ft' THEN 0.3048 ELSE 1 END) AS base_m,
         c.non_null, c.mean, c.p50
  FROM curves c JOIN files f ON f.id = c.file_id JOIN wells w ON w.file_id = c.file_id;
CREATE VIEW IF NOT EXISTS failures AS
  SELECT id AS file_id, path, format, status, first_message, line FROM files
  WHERE status NOT IN ('loaded', 'loaded-with-errors');

)sql";
}

bool StatFile(const std::string& path, std::int64_t& size, std::int64_t& mtimeNs) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  size = static_cast<std::int64_t>(st.st_size);
  mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

std::string OptionsError(const CatalogOptions& options) {
  ReadSettings settings;
  if (!lasload::ParseFormat(options.format))
    return NotOneOf("format", options.format, lasload::FormatWords());
  if (!lasload::ParseAnswerPolicy(options.answer))
    return NotOneOf("answer", options.answer, lasload::AnswerWords());
  if (!ReadSettings::FromName(options.profile, settings))
    return NotOneOf("profile", options.profile, lasload::ProfileWords());
  return {};
}

FileRows BuildRows(const std::string& path, const CatalogOptions& options) {
  const std::optional<lasload::InputFormat> format = lasload::ParseFormat(options.format);
  const std::optional<lasload::AnswerPolicy> answers = lasload::ParseAnswerPolicy(options.answer);
  lasload::LoadOptions load;
  if (!format || !answers || !ReadSettings::FromName(options.profile, load.settings))
    throw std::invalid_argument(OptionsError(options));
  load.format = *format;
  load.answers = *answers;
  load.headerOnly = !options.data;
  load.headerItems = true;
  // Taken before the load, so that a file changed while it is read is read again next time.
  std::int64_t size = -1, mtime = -1;
  const bool statted = StatFile(path, size, mtime);
  const lasload::LoadOutcome outcome = lasload::LoadFile(path, load);

  std::vector<std::string> messages;
  for (const lasload::BoxRecord& box : outcome.boxes) messages.push_back(box.text);
  if (outcome.shortfall) messages.push_back(*outcome.shortfall);
  if (outcome.error) messages.push_back(outcome.error->message);

  // The check reads the file's bytes on its own, whatever the load made of them (LAS 3.0 files
  // by their own rules); binary-data files are not LAS text, so they have no findings.
  FileRows rows;
  lasload::CheckReport report;
  std::string checkError;
  const bool checked =
      options.check && outcome.status != lasload::LoadStatus::FileError &&
      outcome.format != lasload::InputFormat::Binary &&
      lasload::CheckLasFile(path, lasload::CheckRules::FromFile, report, checkError);
  if (checked) {
    int seq = 0;
    for (const lasload::CheckFinding& finding : report.findings)
      rows.findings.push_back(
          {Int(++seq), Int(finding.line),
           Text(finding.severity == lasload::CheckSeverity::Error ? "error" : "warning"),
           Text(lasload::CheckRuleId(finding.rule)), Header(finding.message.c_str())});
  }
  rows.file = {Text(path),
               statted ? Int(size) : Value{},
               statted ? Int(mtime) : Value{},
               Text(lasload::FormatName(outcome.format)),
               Text(options.profile),
               Text(options.answer),
               Int(options.data ? 1 : 0),
               Int(options.check ? 1 : 0),
               Text(lasload::StatusName(outcome.status)),
               Int(static_cast<long long>(messages.size())),
               messages.empty() ? Value{} : Header(messages.front().c_str()),
               checked ? Int(report.errors) : Value{},
               checked ? Int(report.warnings) : Value{},
               Value{}};
  if (!messages.empty()) {
    if (const std::optional<long long> line = LineOf(messages.front()))
      rows.file[kLine] = Int(*line);
  }
  if (outcome.status == lasload::LoadStatus::FileError) return rows;
  rows.well = WellRow(*outcome.well, outcome);
  int seq = 0;
  for (const lasload::HeaderItem& item : outcome.headerItems) {
    if (item.section != 'V' && item.section != 'W' && item.section != 'P') continue;
    rows.items.push_back({Int(++seq), Text(std::string(1, item.section)),
                          Header(item.mnemonic.c_str()), Header(item.unit.c_str()),
                          Header(item.value.c_str()), Header(item.description.c_str())});
  }
  // What a LAS load read: a load whose reader stored no value read nothing, whatever its header
  // gives.
  long long samplesRead = -1;
  if (outcome.format == lasload::InputFormat::Las)
    samplesRead = outcome.reader.samplesStored == 0 ? 0 : lasload::SamplesRead(outcome);
  rows.curves = CurveRows(*outcome.well, options.data, samplesRead);
  // A LAS 3.0 file's curves are its data sets' columns, its first log's among them.
  if (outcome.las3) {
    rows.datasets = DataSetRows(*outcome.las3);
    rows.curves = DataSetCurveRows(*outcome.las3, options.data);
  }
  return rows;
}

}  // namespace lasload_catalog

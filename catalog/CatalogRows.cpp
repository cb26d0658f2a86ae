#include "catalog/CatalogRows.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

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

// A field of the wells table: the names it is looked up by, in order.
struct WellField {
  const char* column;
  bool numeric;
  std::vector<const char*> names;
  bool range;  // STRT, STOP, STEP: the reader makes them from -999.25 when the file lacks them
};

const std::vector<WellField>& WellFields() {
  static const std::vector<WellField> fields = {
      {"well", false, {"WELL"}, false},
      {"company", false, {"COMP", "COMPANY"}, false},
      {"field", false, {"FLD", "FIELD"}, false},
      {"location", false, {"LOC", "LOCATION"}, false},
      {"province", false, {"PROV", "STAT", "STATE"}, false},
      {"county", false, {"CNTY", "COUNTY"}, false},
      {"country", false, {"CTRY", "COUNTRY"}, false},
      {"uwi", false, {"UWI", "API"}, false},
      {"service_company", false, {"SRVC", "SERVICE"}, false},
      {"log_date", false, {"DATE", "LDAT"}, false},
      {"strt", true, {"STRT", "START", "STAR"}, true},
      {"stop", true, {"STOP", "END"}, true},
      {"step", true, {"STEP", "INC"}, true},
      {"null_value", true, {"NULL", "NULLVAL", "ABSENT"}, false},
  };
  return fields;
}

// A binding's default on a miss: no header value is one control character long.
const char kMissing[] = "\x01";

Value Text(const std::string& utf8) { return utf8; }
Value Header(const char* text) { return lasload::ToUtf8(text); }
Value Int(long long value) { return static_cast<std::int64_t>(value); }
Value Real(double value) {
  if (!std::isfinite(value)) return std::monostate{};
  return value;
}
// A float as the decimal it was read from (its shortest form), not its binary expansion.
Value Real(float value) {
  double parsed = 0;
  if (!std::isfinite(value) || !ParseDoubleWithExponent(parsed, lasload::FloatText(value).c_str()))
    return std::monostate{};
  return parsed;
}
Value NumberText(const CString& text) {
  double value = 0;
  if (!ParseDoubleWithExponent(value, text)) return std::monostate{};
  return Real(value);
}

// The wells row: every field through the field loader, each looked up among the text items and
// then among the numeric ones (a value that reads as a number is a numeric item, a WELL or UWI of
// digits too; a STRT that does not is a text item). The loader's list of matched names is one
// object for the process: it is emptied after each file, under a lock, since rows are built on
// several threads.
Row WellRow(HuxDekWell& well, const lasload::LoadOutcome& outcome) {
  const std::vector<WellField>& fields = WellFields();
  std::vector<CString> fromInfo(fields.size()), fromParam(fields.size());
  std::vector<std::unique_ptr<DBLoadField>> bindings;
  for (std::size_t f = 0; f < fields.size(); ++f) {
    for (auto [target, section] : {std::pair{&fromInfo[f], DBLoadField::InfoSection},
                                   std::pair{&fromParam[f], DBLoadField::ParamSection}}) {
      auto binding = std::make_unique<DBLoadField>(*target, section, fields[f].names[0]);
      for (std::size_t n = 1; n < fields[f].names.size(); ++n)
        binding->AddSynonym(fields[f].names[n]);
      binding->AddDefault(kMissing);
      bindings.push_back(std::move(binding));
    }
  }
  std::string found;
  {
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    DBLoader loader(well);
    for (auto& binding : bindings) loader.AddField(*binding);
    CStringList& matched = DBLoader::GetLoadedFields();
    matched.RemoveAll();
    loader.LoadTable();
    for (POSITION pos = matched.GetHeadPosition(); pos;)
      found += (found.empty() ? "" : " ") + matched.GetNext(pos).str();
    matched.RemoveAll();
  }
  Row row;
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const bool info = fromInfo[f] != kMissing;
    const bool param = fromParam[f] != kMissing;
    if (!fields[f].numeric) {
      row.push_back(info ? Header(fromInfo[f]) : param ? Header(fromParam[f]) : Value{});
      continue;
    }
    Value number = param ? NumberText(fromParam[f]) : Value{};
    if (fields[f].range && std::holds_alternative<double>(number) &&
        std::get<double>(number) == kDekNullValue)
      number = Value{};
    if (std::holds_alternative<std::monostate>(number) && info) number = NumberText(fromInfo[f]);
    row.push_back(number);
  }
  row.push_back(Header(outcome.reader.depthUnit.c_str()));
  row.push_back(Int(well.GetNumSamples()));
  row.push_back(Text(found));
  return row;
}

// The figures of a curve's values: samples, nulls, range, the depths of its first and last
// sample where both it and the depth have one, and (of a text curve, whose samples with text are
// its values) the distinct texts.
void AddFigures(Row& row, const HuxDekCurve& curve, const lasload::CurveStats& s,
                const HuxDekCurve* depth, float null) {
  const float* depths = depth ? depth->GetDataPointer() : nullptr;
  row[5] = Int(curve.GetNumSamples());
  row[6] = Int(s.nulls);
  if (s.values && !s.text) {
    row[7] = Real(s.min);
    row[8] = Real(s.max);
  }
  const float* values = curve.GetDataPointer();
  const CurveText* text = curve.GetText();
  const int n = depths && values ? std::min(curve.GetNumSamples(), depth->GetNumSamples()) : 0;
  const auto valued = [&](int i) {
    const bool value = text ? text->At(i) != nullptr : !lasload::IsNullValue(values[i], null);
    return value && !lasload::IsNullValue(depths[i], null);
  };
  int first = 0, last = n - 1;
  while (first < n && !valued(first)) ++first;
  while (last > first && !valued(last)) --last;
  if (first < n) {
    row[9] = Real(depths[first]);
    row[10] = Real(depths[last]);
  }
  if (s.text) row[12] = Int(s.distinct);
}

// Why an option's word is refused, with the words it takes.
std::string NotOneOf(const char* option, const std::string& word,
                     const std::vector<std::string>& words) {
  std::string text = std::string("unknown ") + option + " \"" + word + "\" (";
  for (std::size_t i = 0; i < words.size(); ++i)
    text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
  return text + ")";
}

}  // namespace

// The curves rows; with data, the figures of the values the curve holds.
std::vector<Row> CurveRows(const HuxDekWell& well, bool data) {
  std::vector<Row> rows;
  std::vector<lasload::CurveStats> stats;
  if (data) stats = lasload::ComputeCurveStats(well);
  for (int c = 0; c < well.GetNumCurves(); ++c) {
    const HuxDekCurve& curve = *well.GetCurveAt(c);
    Row row{Int(curve.GetIndex()), Header(curve.GetMnem()), Header(curve.GetUnit()),
            Header(curve.GetValueText()), Header(curve.GetDesc())};
    row.resize(CurveColumns().size());
    row[11] = Text(CurveKindName(curve.GetKind()));
    if (data)
      AddFigures(row, curve, stats[static_cast<std::size_t>(c)], well.GetDepthCurve(),
                 well.GetNull());
    rows.push_back(std::move(row));
  }
  return rows;
}

const std::vector<const char*>& FileColumns() {
  static const std::vector<const char*> columns = {
      "path",    "size",   "mtime_ns", "format",        "profile", "answer",  "data",
      "checked", "status", "messages", "first_message", "errors",  "warnings"};
  return columns;
}

const std::vector<const char*>& WellColumns() {
  static const std::vector<const char*> columns = [] {
    std::vector<const char*> c;
    for (const WellField& field : WellFields()) c.push_back(field.column);
    c.insert(c.end(), {"depth_unit", "samples", "fields_found"});
    return c;
  }();
  return columns;
}

const std::vector<const char*>& ItemColumns() {
  static const std::vector<const char*> columns = {"seq",  "section", "mnemonic",
                                                   "unit", "value",   "description"};
  return columns;
}

const std::vector<const char*>& CurveColumns() {
  static const std::vector<const char*> columns = {"idx",
                                                   "mnemonic",
                                                   "unit",
                                                   "api_code",
                                                   "description",
                                                   "samples_read",
                                                   "nulls",
                                                   "minimum",
                                                   "maximum",
                                                   "first_depth",
                                                   "last_depth",
                                                   "kind",
                                                   "distinct_values",
                                                   "dataset"};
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
  warnings INTEGER
);
CREATE TABLE IF NOT EXISTS wells (
  file_id INTEGER PRIMARY KEY REFERENCES files(id),
  well TEXT, company TEXT, field TEXT, location TEXT, province TEXT, county TEXT, country TEXT,
  uwi TEXT, service_company TEXT, log_date TEXT,
  strt REAL, stop REAL, step REAL, null_value REAL,
  depth_unit TEXT, samples INTEGER, fields_found TEXT
);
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
  PRIMARY KEY (file_id, idx)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS curves_mnemonic ON curves(mnemonic);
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
           Text(finding.rule), Header(finding.message.c_str())});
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
               checked ? Int(report.warnings) : Value{}};
  if (outcome.status == lasload::LoadStatus::FileError) return rows;
  rows.well = WellRow(*outcome.well, outcome);
  int seq = 0;
  for (const lasload::HeaderItem& item : outcome.headerItems) {
    if (item.section != 'V' && item.section != 'W' && item.section != 'P') continue;
    rows.items.push_back({Int(++seq), Text(std::string(1, item.section)),
                          Header(item.mnemonic.c_str()), Header(item.unit.c_str()),
                          Header(item.value.c_str()), Header(item.description.c_str())});
  }
  rows.curves = CurveRows(*outcome.well, options.data);
  // A LAS 3.0 file's curves are its data sets' columns, its first log's among them.
  if (outcome.las3) {
    rows.datasets = DataSetRows(*outcome.las3);
    rows.curves = DataSetCurveRows(*outcome.las3, options.data);
  }
  return rows;
}

}  // namespace lasload_catalog

/*
 * Streams a finished check report through the caller's writer in one pass, its keys in a fixed
 * order; the two counts are the report's own, not recounted from the findings.
 */
#include "export/CheckReportJson.h"

#include "check/LasCheck.h"
#include "export/JsonWriter.h"

namespace lasload {

void WriteCheckReportJson(JsonWriter& json, const std::string& name, const CheckReport& report) {
  json.BeginObject();
  json.Key("file");
  json.Text(name.c_str());
  json.Key("conforms");
  json.Bool(report.Conforms());
  json.Key("version");
  json.String(report.version);
  json.Key("errors");
  json.Int(report.errors);
  json.Key("warnings");
  json.Int(report.warnings);
  json.Key("findings");
  json.BeginArray();
  // Findings keep the report's order; a report with none still gets the key, with an empty array.
  for (const CheckFinding& f : report.findings) {
    json.BeginObject();
    json.Key("line");
    json.Int(f.line);
    json.Key("severity");
    // Any severity other than Error comes out as "warning".
    json.String(f.severity == CheckSeverity::Error ? "error" : "warning");
    json.Key("rule");
    json.String(CheckRuleId(f.rule));
    json.Key("message");
    json.Text(f.message.c_str());
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  json.Finish();
}

}  // namespace lasload

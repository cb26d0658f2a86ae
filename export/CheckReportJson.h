// The check's report as JSON, as `lasload check --json` writes it and the page shows it: the file's
// name, whether it conforms, the rules applied, the counts and each finding with its line.
#pragma once

#include <string>

namespace lasload {

class JsonWriter;
struct CheckReport;

// One document (finished, with its line feed) through the writer.
void WriteCheckReportJson(JsonWriter& json, const std::string& name, const CheckReport& report);

}  // namespace lasload

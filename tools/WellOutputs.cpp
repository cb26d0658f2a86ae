/*
 * Renders a loaded well as readable text, JSON or CSV, each written to the caller's stream.
 * WriteInfo and WriteJson take a whole LoadReport and show the reader's findings beside the well's
 * contents, while WriteCsv needs the well alone. IsNullValue is the shared test for a missing
 * sample, and ComputeStats builds on it for the minimum, maximum and null count of a curve. The
 * samples themselves go out as stored, null values included, in both JSON and CSV.
 */
#include "tools/WellOutputs.h"

#include <algorithm>
#include <cmath>

#include "platform/CString.h"
#include "reader/HuxReaderDek.h"
#include "tools/JsonWriter.h"
#include "tools/TextOut.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload_tool {

namespace {

// Samples are floats, so the fill value is narrowed the same way before it is compared; a double
// that float cannot hold exactly would match none of them.
constexpr float kReaderFill = static_cast<float>(HuxReaderDek::kNullValue);

// ---- info --------------------------------------------------------------------------------

// A table whose columns are as wide as their widest cell; the last column is not padded.
class Table {
 public:
  // The heading is stored as row 0. The row list is therefore not empty when Write runs, and its
  // size less one is the number of data rows.
  explicit Table(std::vector<std::string> heading) { m_rows.push_back(std::move(heading)); }
  void Add(std::vector<std::string> row) { m_rows.push_back(std::move(row)); }
  void Write(std::FILE* out, const char* heading, bool colour) const;

 private:
  std::vector<std::vector<std::string>> m_rows;
};

void Table::Write(std::FILE* out, const char* heading, bool colour) const {
  std::fprintf(out, "\n%s%s (%zu)%s\n", colour ? "\033[1m" : "", heading, m_rows.size() - 1,
               colour ? "\033[0m" : "");
  // With no data rows the title and its "(0)" stand alone, without column headings.
  if (m_rows.size() == 1) return;
  std::vector<std::size_t> widths;
  for (const auto& row : m_rows) {
    // Rows may differ in length; a longer one adds columns that start at width 0.
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c)
      widths[c] = std::max(widths[c], DisplayWidth(row[c]));
  }
  for (std::size_t r = 0; r < m_rows.size(); ++r) {
    const auto& row = m_rows[r];
    std::string line = "  ";
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      // Padding goes by displayed width, not bytes, so UTF-8 text lines up. In a column 6 wide a
      // cell of width 4 gets 6 - 4 + 2 = 4 spaces. The first pass made widths[c] the maximum, so
      // the unsigned subtraction cannot wrap.
      if (c + 1 < row.size()) line.append(widths[c] - DisplayWidth(row[c]) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // The colour codes are added around the finished line, where they cannot upset the widths or
    // the trimming of trailing spaces.
    const bool dim = colour && r == 0;
    std::fprintf(out, "%s%s%s\n", dim ? "\033[2m" : "", line.c_str(), dim ? "\033[0m" : "");
  }
}

std::string ValueText(const HuxDekParam& item) {
  CString text;
  item.GetValue(text);
  return ToUtf8(text);
}

void WriteField(std::FILE* out, const char* name, const std::string& value, bool colour) {
  std::fprintf(out, "%s%-10s%s %s\n", colour ? "\033[1m" : "", name, colour ? "\033[0m" : "",
               value.c_str());
}

// ---- json --------------------------------------------------------------------------------

void WriteJsonItem(JsonWriter& json, const HuxDekParam& item, bool numeric) {
  json.BeginObject();
  json.Key("mnem");
  json.Text(item.GetMnem());
  json.Key("unit");
  json.Text(item.GetUnit());
  json.Key("value");
  // The caller picks the form: well parameters are written as numbers, information items as text.
  if (numeric) {
    json.Float(item.GetValue());
  } else {
    json.String(ValueText(item));
  }
  json.Key("desc");
  json.Text(item.GetDesc());
  json.EndObject();
}

// These are the reader's own figures in double, while WriteJsonWell writes the well's as float.
// For a file that runs downwards the two ranges can be in opposite order.
void WriteJsonReader(JsonWriter& json, const ReaderState& reader) {
  json.BeginObject();
  json.Key("start");
  json.Double(reader.start);
  json.Key("stop");
  json.Double(reader.stop);
  json.Key("step");
  json.Double(reader.step);
  json.Key("num_samples");
  json.Int(reader.numSamples);
  json.Key("flipped");
  json.Bool(reader.flipped);
  json.Key("wrapped");
  json.Bool(reader.wrapped);
  json.Key("version1");
  json.Bool(reader.version1);
  json.Key("depth_unit");
  json.Text(reader.depthUnit.c_str());
  json.Key("header_located");
  json.Bool(reader.headerLocated);
  json.Key("size");
  json.Int(static_cast<long long>(reader.size));
  json.Key("data_start");
  json.Int(static_cast<long long>(reader.dataStart));
  json.EndObject();
}

void WriteJsonCurve(JsonWriter& json, const HuxDekCurve& curve, float wellNull, bool withValues) {
  json.BeginObject();
  json.Key("mnem");
  json.Text(curve.GetMnem());
  json.Key("unit");
  json.Text(curve.GetUnit());
  json.Key("value");
  json.Text(curve.GetValueText());
  json.Key("desc");
  json.Text(curve.GetDesc());
  json.Key("index");
  json.Int(curve.GetIndex());
  json.Key("num_samples");
  json.Int(curve.GetNumSamples());
  const CurveStats stats = ComputeStats(curve, wellNull);
  json.Key("nulls");
  json.Int(stats.nulls);
  json.Key("min");
  // A curve with no usable sample has no minimum or maximum: five samples that are all null give
  // nulls 5 and JSON null for both.
  if (stats.values)
    json.Float(stats.min);
  else
    json.Null();
  json.Key("max");
  if (stats.values)
    json.Float(stats.max);
  else
    json.Null();
  // Without values the key is left out altogether, whereas a curve that has no data gets an empty
  // array.
  if (withValues) {
    json.Key("values");
    json.BeginArray(true);
    const float* data = curve.GetDataPointer();
    // Null samples are not filtered here, so positions in the array match sample numbers; a
    // consumer compares them with the well's null.
    for (int i = 0; data && i < curve.GetNumSamples(); ++i) json.Float(data[i]);
    json.EndArray();
  }
  json.EndObject();
}

void WriteJsonWell(JsonWriter& json, const HuxDekWell& well, bool withValues) {
  json.BeginObject();
  json.Key("start");
  json.Float(well.GetStart());
  json.Key("stop");
  json.Float(well.GetStop());
  json.Key("step");
  json.Float(well.GetStep());
  json.Key("null");
  json.Float(well.GetNull());
  json.Key("num_samples");
  json.Int(well.GetNumSamples());
  json.Key("params");
  json.BeginArray();
  for (int i = 0; i < well.GetNumParams(); ++i) WriteJsonItem(json, *well.GetParamAt(i), true);
  json.EndArray();
  json.Key("info");
  json.BeginArray();
  for (int i = 0; i < well.GetNumInfo(); ++i) WriteJsonItem(json, *well.GetInfoAt(i), false);
  json.EndArray();
  json.Key("curves");
  json.BeginArray();
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    WriteJsonCurve(json, *well.GetCurveAt(i), well.GetNull(), withValues);
  }
  json.EndArray();
  json.EndObject();
}

// ---- csv ---------------------------------------------------------------------------------

// A cell quoted when it holds a separator, a quote or a line break.
std::string CsvCell(const std::string& text) {
  // Text without special characters goes out bare. Otherwise it is wrapped in quotes and each
  // inner quote is doubled, so 5" pipe becomes "5"" pipe".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

// NaN needs its own test because it equals nothing, itself included. The reader's fill value
// counts as null even when the well declares a different one; both are matched exactly, without a
// tolerance.
bool IsNullValue(float value, float wellNull) {
  return std::isnan(value) || value == wellNull || value == kReaderFill;
}

// A curve without data gives zero counts. Since min and max are meaningful just when values is
// above zero, callers check that first.
CurveStats ComputeStats(const HuxDekCurve& curve, float wellNull) {
  CurveStats stats;
  const float* data = curve.GetDataPointer();
  for (int i = 0; data && i < curve.GetNumSamples(); ++i) {
    const float v = data[i];
    if (IsNullValue(v, wellNull)) {
      ++stats.nulls;
    } else if (stats.values++ == 0) {
      stats.min = stats.max = v;
    } else {
      stats.min = std::min(stats.min, v);
      stats.max = std::max(stats.max, v);
    }
  }
  return stats;
}

// Two passes put the curves of index 1 in front and keep the well's order within each group:
// indexes 2, 1, 3 come out as 1, 2, 3. The tests are opposites, so no curve is lost or repeated.
std::vector<const HuxDekCurve*> DepthFirstCurves(const HuxDekWell& well) {
  std::vector<const HuxDekCurve*> curves;
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    if (well.GetCurveAt(i)->GetIndex() == 1) curves.push_back(well.GetCurveAt(i));
  }
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    if (well.GetCurveAt(i)->GetIndex() != 1) curves.push_back(well.GetCurveAt(i));
  }
  return curves;
}

void WriteInfo(std::FILE* out, const LoadReport& report, bool colour) {
  const ReaderState& reader = report.load.reader;
  const HuxDekWell& well = report.well;
  const std::string unit = ToUtf8(reader.depthUnit.c_str());
  WriteField(out, "File", report.path, colour);
  WriteField(out, "Format", FormatName(report.load.format), colour);
  std::string status = StatusName(report.load.status);
  // The file error's message or the shortfall follows the status name after a colon; when neither
  // is set the name stands alone.
  if (report.load.error) status += ": " + report.load.error->message;
  if (report.load.shortfall) status += ": " + *report.load.shortfall;
  WriteField(out, "Status", status, colour);
  WriteField(out, "Version", reader.version1 ? "1.x" : "2.0", colour);
  WriteField(out, "Wrap", reader.wrapped ? "YES" : "NO", colour);
  // Start and stop are as the file gave them, so a descending file shows the larger depth first;
  // the note added below explains the difference from the well.
  std::string depth = DoubleText(reader.start) + " to " + DoubleText(reader.stop);
  if (!unit.empty()) depth += " " + unit;
  depth += ", step " + DoubleText(reader.step);
  if (reader.flipped) depth += " (descending in the file, loaded ascending)";
  WriteField(out, "Depth", depth, colour);
  WriteField(out, "Null", FloatText(well.GetNull()), colour);
  // The reader's count, not the well's; LoadWell treats a negative one as an incomplete load.
  WriteField(out, "Samples", std::to_string(reader.numSamples), colour);

  Table info({"MNEM", "UNIT", "VALUE", "DESCRIPTION"});
  for (int i = 0; i < well.GetNumInfo(); ++i) {
    const HuxDekParam& item = *well.GetInfoAt(i);
    info.Add(
        {ToUtf8(item.GetMnem()), ToUtf8(item.GetUnit()), ValueText(item), ToUtf8(item.GetDesc())});
  }
  info.Write(out, "Information", colour);

  Table params({"MNEM", "UNIT", "VALUE", "DESCRIPTION"});
  for (int i = 0; i < well.GetNumParams(); ++i) {
    const HuxDekParam& item = *well.GetParamAt(i);
    params.Add({ToUtf8(item.GetMnem()), ToUtf8(item.GetUnit()), FloatText(item.GetValue()),
                ToUtf8(item.GetDesc())});
  }
  params.Write(out, "Parameters", colour);

  Table curves({"#", "MNEM", "UNIT", "DESCRIPTION", "MIN", "MAX", "NULLS"});
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    const HuxDekCurve& curve = *well.GetCurveAt(i);
    const CurveStats stats = ComputeStats(curve, well.GetNull());
    // A dash marks a curve without usable values, where the stored extremes would be mistaken for
    // readings.
    curves.Add({std::to_string(curve.GetIndex()), ToUtf8(curve.GetMnem()), ToUtf8(curve.GetUnit()),
                ToUtf8(curve.GetDesc()), stats.values ? FloatText(stats.min) : "-",
                stats.values ? FloatText(stats.max) : "-", std::to_string(stats.nulls)});
  }
  curves.Write(out, "Curves", colour);
}

void WriteJson(std::FILE* out, const LoadReport& report, bool withValues) {
  JsonWriter json(out);
  json.BeginObject();
  json.Key("file");
  json.Text(report.path.c_str());
  json.Key("format");
  json.String(FormatName(report.load.format));
  json.Key("status");
  json.String(StatusName(report.load.status));
  json.Key("thrown");
  // Optional results are written as null instead of being left out, so a script finds the same
  // top-level keys whether or not the load succeeded.
  if (report.load.thrown)
    json.Int(*report.load.thrown);
  else
    json.Null();
  json.Key("error");
  if (report.load.error) {
    json.BeginObject();
    json.Key("cause");
    json.Int(report.load.error->cause);
    json.Key("os_error");
    json.Int(report.load.error->osError);
    json.Key("message");
    json.Text(report.load.error->message.c_str());
    json.EndObject();
  } else {
    json.Null();
  }
  json.Key("shortfall");
  if (report.load.shortfall)
    json.Text(report.load.shortfall->c_str());
  else
    json.Null();
  json.Key("messages");
  json.BeginArray();
  // One object per message box, in the order of the list, with the style and the answer as plain
  // numbers beside the readable kind.
  for (const BoxRecord& box : report.boxes) {
    json.BeginObject();
    json.Key("kind");
    json.String(BoxKind(box.style));
    json.Key("text");
    json.Text(box.text.c_str());
    json.Key("caption");
    if (box.hasCaption)
      json.Text(box.caption.c_str());
    else
      json.Null();
    json.Key("style");
    json.Int(box.style);
    json.Key("answer");
    json.Int(box.answer);
    json.EndObject();
  }
  json.EndArray();
  json.Key("reader");
  WriteJsonReader(json, report.load.reader);
  json.Key("well");
  WriteJsonWell(json, report.well, withValues);
  json.EndObject();
  // Comes last, once the outermost object has been closed.
  json.Finish();
}

void WriteCsv(std::FILE* out, const HuxDekWell& well) {
  const std::vector<const HuxDekCurve*> curves = DepthFirstCurves(well);
  int rows = 0;
  std::string line;
  for (std::size_t c = 0; c < curves.size(); ++c) {
    if (c) line += ',';
    line += CsvCell(ToUtf8(curves[c]->GetMnem()));
    // The longest curve that has data sets the number of rows. A curve without data still gets its
    // heading, and its cells stay empty.
    if (curves[c]->GetDataPointer()) rows = std::max(rows, curves[c]->GetNumSamples());
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), out);
  // One line buffer is reused and written row by row, so memory does not grow with the depth of
  // the well.
  for (int r = 0; r < rows; ++r) {
    line.clear();
    for (std::size_t c = 0; c < curves.size(); ++c) {
      if (c) line += ',';
      // A curve built with fewer samples than the others leaves its cells empty.
      const float* data = curves[c]->GetDataPointer();
      // With curves of 3 and 5 samples, rows 4 and 5 have an empty cell for the shorter one. The
      // comma is added regardless, which keeps later columns in place.
      if (data && r < curves[c]->GetNumSamples()) line += FloatText(data[r]);
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
  }
}

}  // namespace lasload_tool

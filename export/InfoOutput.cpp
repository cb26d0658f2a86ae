// info: a readable summary of a load: how it ended, what the header gave, and the items and
// curves in aligned tables.
#include <algorithm>
#include <string>

#include "export/Outputs.h"
#include "export/TextOut.h"
#include "platform/CString.h"
#include "wellmodel/HuxDekWell.h"
#include "wellmodel/NullValue.h"

namespace lasload {

namespace {

constexpr const char* kNotGiven = "not given";

// A table whose columns are as wide as their widest cell, counted in characters; the last column
// is not padded.
class Table {
 public:
  explicit Table(std::vector<std::string> heading) { m_rows.push_back(std::move(heading)); }
  void Add(std::vector<std::string> row) { m_rows.push_back(std::move(row)); }
  void Write(std::FILE* out, const char* heading, bool colour) const;

 private:
  std::vector<std::vector<std::string>> m_rows;
};

void Table::Write(std::FILE* out, const char* heading, bool colour) const {
  std::fprintf(out, "\n%s%s (%zu)%s\n", colour ? "\033[1m" : "", heading, m_rows.size() - 1,
               colour ? "\033[0m" : "");
  if (m_rows.size() == 1) return;
  std::vector<std::size_t> widths;
  for (const auto& row : m_rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c)
      widths[c] = std::max(widths[c], DisplayWidth(row[c]));
  }
  for (std::size_t r = 0; r < m_rows.size(); ++r) {
    const auto& row = m_rows[r];
    std::string line = "  ";
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      if (c + 1 < row.size()) line.append(widths[c] - DisplayWidth(row[c]) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    const bool dim = colour && r == 0;
    std::fprintf(out, "%s%s%s\n", dim ? "\033[2m" : "", line.c_str(), dim ? "\033[0m" : "");
  }
}

std::string ValueText(const HuxDekParam& item) {
  CString text;
  item.GetValue(text);
  return ToUtf8(text);
}

// The names are ASCII, so the padding of printf lines the values up.
void WriteField(std::FILE* out, const char* name, const std::string& value, bool colour) {
  std::fprintf(out, "%s%-10s%s %s\n", colour ? "\033[1m" : "", name, colour ? "\033[0m" : "",
               value.c_str());
}

// The reader starts the range at the null placeholder and only a STRT, STOP or STEP line with a
// number changes it (the well's items are made from the range either way, so they cannot tell).
// A file that writes the null there gives no depth either.
bool IsGiven(double depth) { return depth != static_cast<double>(kDekNullValue); }

std::string DepthText(const lasload::ReaderState& reader) {
  const bool start = IsGiven(reader.start);
  const bool stop = IsGiven(reader.stop);
  const bool step = IsGiven(reader.step);
  if (!start && !stop && !step) return kNotGiven;
  const std::string unit = ToUtf8(reader.depthUnit.c_str());
  const auto withUnit = [&unit](std::string text) {
    return unit.empty() ? text : text + " " + unit;
  };
  // The unit follows the last depth given.
  std::string depth;
  if (start && stop) {
    depth = DoubleText(reader.start) + " to " + withUnit(DoubleText(reader.stop));
  } else if (start) {
    depth = withUnit(DoubleText(reader.start)) + " to " + kNotGiven;
  } else if (stop) {
    depth = std::string(kNotGiven) + " to " + withUnit(DoubleText(reader.stop));
  } else {
    depth = kNotGiven;
  }
  depth += ", step ";
  depth += !step           ? kNotGiven
           : start || stop ? DoubleText(reader.step)
                           : withUnit(DoubleText(reader.step));
  // A missing step is the negative placeholder, which the reader takes for a descending file.
  if (reader.flipped && step) depth += " (descending in the file, loaded ascending)";
  return depth;
}

void WriteHeaderFields(std::FILE* out, const lasload::LoadOutcome& outcome, bool colour) {
  const lasload::ReaderState& reader = outcome.reader;
  if (!reader.headerLocated) {
    // Without a data section the reader reads nothing of the header: it has no values to show.
    WriteField(out, "Header", "not read (no data section)", colour);
    return;
  }
  WriteField(out, "Version", reader.version.empty() ? kNotGiven : ToUtf8(reader.version.c_str()),
             colour);
  WriteField(out, "Wrap", reader.wrapped ? "YES" : "NO", colour);
  WriteField(out, "Depth", DepthText(reader), colour);
  WriteField(out, "Null", FloatText(outcome.well->GetNull()), colour);
  std::string samples = std::to_string(reader.numSamples);
  if (reader.numSamples < 0) {
    samples = "none (the range gives no sample count)";
  } else if (SamplesRead(outcome) != reader.numSamples) {
    samples = std::to_string(SamplesRead(outcome)) + " of " + samples + " read";
  }
  WriteField(out, "Samples", samples, colour);
}

}  // namespace

void WriteInfo(std::FILE* out, const lasload::LoadOutcome& outcome, bool colour) {
  const HuxDekWell& well = *outcome.well;
  WriteField(out, "File", outcome.path, colour);
  WriteField(out, "Format", lasload::FormatName(outcome.format), colour);
  // The profile the reader was designed to read with goes without saying.
  if (outcome.settings != ReadSettings::Design())
    WriteField(out, "Profile", outcome.settings.ProfileName(), colour);
  std::string status = lasload::StatusName(outcome.status);
  if (outcome.error) status += ": " + outcome.error->message;
  if (outcome.shortfall) status += ": " + *outcome.shortfall;
  if (outcome.loss) status += ": " + *outcome.loss;
  WriteField(out, "Status", status, colour);
  WriteHeaderFields(out, outcome, colour);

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
  const std::vector<CurveStats> stats = ComputeCurveStats(well, outcome.settings.threads);
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    const HuxDekCurve& curve = *well.GetCurveAt(i);
    const CurveStats& figures = stats[static_cast<std::size_t>(i)];
    // A text curve has no range: its kind and its number of distinct texts stand in for it.
    std::string min = figures.values ? FloatText(figures.min) : "-";
    std::string max = figures.values ? FloatText(figures.max) : "-";
    if (figures.text) {
      min = CurveKindName(curve.GetKind());
      max = std::to_string(figures.distinct) + " distinct";
    }
    curves.Add({std::to_string(curve.GetIndex()), ToUtf8(curve.GetMnem()), ToUtf8(curve.GetUnit()),
                ToUtf8(curve.GetDesc()), min, max, std::to_string(figures.nulls)});
  }
  curves.Write(out, "Curves", colour);
  // Only a LAS 3.0 load has data sets: every other load's summary ends with its curves.
  if (!outcome.las3) return;
  Table datasets({"NAME", "COLUMNS", "ROWS", "LINE"});
  for (const las3::DataSet& set : outcome.las3->datasets) {
    datasets.Add({ToUtf8(set.name.c_str()), std::to_string(set.NumFileColumns()),
                  std::to_string(set.rows), std::to_string(set.line)});
  }
  datasets.Write(out, "Data sets", colour);
}

}  // namespace lasload

// csv: a header row of mnemonics, then one row per sample, the depth curve first.
#include <algorithm>
#include <string>

#include "export/CsvCell.h"
#include "export/Outputs.h"
#include "export/TextOut.h"
#include "wellmodel/HuxDekWell.h"

namespace lasload {

std::string CsvCell(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

namespace {

std::vector<const HuxDekCurve*> DepthFirstCurves(const HuxDekWell& well) {
  const HuxDekCurve* depth = well.GetDepthCurve();
  std::vector<const HuxDekCurve*> curves;
  if (depth) curves.push_back(depth);
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    if (well.GetCurveAt(i) != depth) curves.push_back(well.GetCurveAt(i));
  }
  return curves;
}

}  // namespace

void WriteCsv(std::FILE* out, const lasload::LoadOutcome& outcome) {
  const std::vector<const HuxDekCurve*> curves = DepthFirstCurves(*outcome.well);
  int rows = 0;
  std::string line;
  for (std::size_t c = 0; c < curves.size(); ++c) {
    if (c) line += ',';
    line += CsvCell(ToUtf8(curves[c]->GetMnem()));
    if (curves[c]->GetDataPointer()) rows = std::max(rows, curves[c]->GetNumSamples());
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), out);
  for (int r = 0; r < rows; ++r) {
    line.clear();
    for (std::size_t c = 0; c < curves.size(); ++c) {
      if (c) line += ',';
      // A curve built with fewer samples than the others leaves its cells empty.
      const float* data = curves[c]->GetDataPointer();
      if (!data || r >= curves[c]->GetNumSamples()) continue;
      // A sample without text keeps its float, the null, as a number curve's null is written.
      const CurveText* text = curves[c]->GetText();
      const std::string* word = text ? text->At(r) : nullptr;
      line += word ? CsvCell(ToUtf8(word->c_str())) : FloatText(data[r]);
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
  }
}

}  // namespace lasload

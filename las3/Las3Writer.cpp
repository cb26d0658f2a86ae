#include "las3/Las3Writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "util/StringUtils.h"
#include "util/UnwritableText.h"

namespace las3 {

namespace {

// The shortest text that reads back to the same double: a plain decimal where one of at most 17
// decimals does (a reader of a depth column may take no exponent), else with an exponent.
std::string NumberText(double value) {
  // NaN and infinity have no decimal text, so they give an empty string; CellText tests for NaN
  // first and writes the null instead.
  if (!std::isfinite(value)) return "";
  char buffer[400];
  // The bound leaves at most 15 digits before the point, so the fixed form stays short. 0.1 fails
  // as "0" and is returned as "0.1"; 1e-20 is still zero at 17 decimals and falls through to the
  // exponent form.
  if (std::fabs(value) < 1e15) {
    for (int decimals = 0; decimals <= 17; ++decimals) {
      std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
      if (std::strtod(buffer, nullptr) == value) return buffer;
    }
  }
  // 17 significant digits identify any double, so the last pass matches even if no shorter one
  // did.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}

// Any delimiter other than comma or tab counts as a space. WriteRows makes the same choice for its
// separator, and the two must agree or the DLM item would misdescribe the rows.
const char* DelimiterWord(char delimiter) {
  return delimiter == ',' ? "COMMA" : delimiter == '\t' ? "TAB" : "SPACE";
}

// A blank-delimited row splits at any run of blanks or tabs; a tab-delimited one at each tab.
bool HoldsDelimiter(const std::string& text, char delimiter) {
  if (delimiter == ' ') return text.find_first_of(" \t") != std::string::npos;
  return text.find(delimiter) != std::string::npos;
}

// Whether a text reads back only in double quotes: the reader takes an unquoted field up to the
// delimiter, without the blanks around it, and one that begins with a quote as quoted.
bool NeedsQuotes(const std::string& text, char delimiter) {
  return text.empty() || HoldsDelimiter(text, delimiter) || text.front() == '"' ||
         text.front() == ' ' || text.front() == '\t' || text.front() == '\r' ||
         text.back() == ' ' || text.back() == '\t';
}

// A quoted field ends at its next quote: a text that needs quotes and holds one has no form.
std::string TextCell(const std::string& text, char delimiter, const Column& column, int row) {
  if (!NeedsQuotes(text, delimiter)) return text;
  if (text.find('"') != std::string::npos) {
    throw CUnwritableText(column.mnemonic, row + 1, text,
                          "holds a double quote and needs quotes (it holds the delimiter, begins "
                          "with a quote or has a blank at an end), which a LAS 3.0 data line "
                          "cannot give back");
  }
  return '"' + text + '"';
}

void WriteItem(std::string& out, const Item& item) {
  out += ' ';
  out += item.mnemonic;
  out += '.';
  out += item.unit;
  out += ' ';
  out += item.value;
  out += " : ";
  out += item.description;
  if (!item.format.empty()) out += " {" + item.format + '}';
  if (!item.association.empty()) out += " | " + item.association;
  out += '\n';
}

// The definition lines of a column; a column built without them gets them from its own fields
// (an array's elements numbered from 1).
std::vector<Item> DefinitionsOf(const Column& column) {
  // The column's own lines are used only when there is one per element; with any other count, all
  // of them are rebuilt from the column's fields.
  if (static_cast<int>(column.definitions.size()) == column.dims) return column.definitions;
  std::vector<Item> items;
  for (int k = 0; k < column.dims; ++k) {
    Item item;
    item.mnemonic = column.mnemonic;
    // With dims 3, a column X gives X[1], X[2] and X[3]; a single-element column keeps its plain
    // name.
    if (column.dims > 1) item.mnemonic += '[' + std::to_string(k + 1) + ']';
    item.unit = column.unit;
    item.description = column.description;
    item.format = column.format;
    // A text column without a format would read back as numbers.
    if (item.format.empty() && column.kind == CurveKind::Text) item.format = "S";
    item.association = column.association;
    items.push_back(std::move(item));
  }
  return items;
}

// A section's title for a data set: "Core[2]" with "_Data" gives "Core_Data[2]".
std::string SectionName(const std::string& name, const char* suffix) {
  const std::size_t bracket = name.find('[');
  if (bracket == std::string::npos) return name + suffix;
  return name.substr(0, bracket) + suffix + name.substr(bracket);
}

std::string CellText(const Column& column, int row, int element, const std::string& null,
                     char delimiter) {
  if (column.kind == CurveKind::Number) {
    const double value = column.NumberAt(row, element);
    return std::isnan(value) ? null : NumberText(value);
  }
  const std::string* text = column.TextAt(row, element);
  return text ? TextCell(*text, delimiter, column, row) : null;
}

void WriteRows(std::string& out, const Document& document, const DataSet& set) {
  const std::string null = NumberText(document.null);
  const char* separator = document.delimiter == ',' ? "," : document.delimiter == '\t' ? "\t" : " ";
  for (int row = 0; row < set.rows; ++row) {
    bool first = true;
    for (const Column& column : set.columns) {
      // An array column fills dims neighbouring cells, in the order of its definition lines.
      for (int element = 0; element < column.dims; ++element) {
        if (!first) out += separator;
        first = false;
        out += CellText(column, row, element, null, document.delimiter);
      }
    }
    out += '\n';
  }
}

void WriteDataSet(std::string& out, const Document& document, const DataSet& set) {
  // The same string titles the definition section and follows the bar in the data title, so the
  // link between the two holds whichever name is used.
  const std::string definition =
      set.definitionName.empty() ? SectionName(set.name, "_Definition") : set.definitionName;
  if (!set.parameters.empty()) {
    out += '~' + SectionName(set.name, "_Parameter") + '\n';
    for (const Item& item : set.parameters) WriteItem(out, item);
  }
  out += '~' + definition + '\n';
  for (const Column& column : set.columns)
    for (const Item& item : DefinitionsOf(column)) WriteItem(out, item);
  out += '~' + SectionName(set.name, "_Data") + " | " + definition + '\n';
  WriteRows(out, document, set);
}

// These three items are written by WriteText itself, so the document's own copies, in any letter
// case, are left out to avoid duplicates or a contradicting delimiter.
bool IsVersionKey(const std::string& mnemonic) {
  const std::string upper = AsciiUpper(mnemonic);
  return upper == "VERS" || upper == "WRAP" || upper == "DLM";
}

}  // namespace

std::string WriteText(const Document& document) {
  std::string out = "~Version\n";
  out += " VERS.  3.0 : CWLS LOG ASCII STANDARD - VERSION 3.0\n";
  out += " WRAP.  NO : ONE LINE PER DEPTH STEP\n";
  out += std::string(" DLM .  ") + DelimiterWord(document.delimiter) +
         " : DELIMITING CHARACTER BETWEEN DATA COLUMNS\n";
  for (const Item& item : document.version)
    if (!IsVersionKey(item.mnemonic)) WriteItem(out, item);
  out += "~Well\n";
  for (const Item& item : document.well) WriteItem(out, item);
  // An existing NULL item is written as it stands while the rows use document.null, so the two
  // have to agree.
  if (!document.WellItem("NULL")) out += " NULL.  " + NumberText(document.null) + " : NULL VALUE\n";
  for (const DataSet& set : document.datasets) WriteDataSet(out, document, set);
  for (const Document::Section& section : document.otherSections) {
    out += section.title + '\n' + section.body;
    // Without this line end the next section's title would be joined to the body's last line.
    if (!section.body.empty() && section.body.back() != '\n') out += '\n';
  }
  return out;
}

}  // namespace las3

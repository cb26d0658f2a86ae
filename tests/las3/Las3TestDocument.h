// A LAS 3.0 document built by hand, as the reader would give it, for the tests of what is made of
// one (the outputs, the writer, the catalog's rows): a log of a depth, an array of three numbers
// (a null among them) and a text with the comma delimiter in it (and a row without text), then a
// core data set of a depth, a date and a text.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "las3/Las3Document.h"

namespace las3_test {

inline las3::Item MakeItem(std::string mnemonic, std::string unit, std::string value,
                           std::string description, std::string format = {},
                           std::string association = {}) {
  las3::Item item;
  item.mnemonic = std::move(mnemonic);
  item.unit = std::move(unit);
  item.value = std::move(value);
  item.values = {item.value};
  item.description = std::move(description);
  item.format = std::move(format);
  item.association = std::move(association);
  return item;
}

inline las3::Column NumberColumn(std::string mnemonic, std::string unit, int dims,
                                 std::vector<double> numbers) {
  las3::Column column;
  column.mnemonic = std::move(mnemonic);
  column.unit = std::move(unit);
  column.description = column.mnemonic + " desc";
  column.format = dims > 1 ? "AF" : "F";
  column.dims = dims;
  column.numbers = std::move(numbers);
  return column;
}

// texts: a null pointer's place ("") is a row without text when none is set.
inline las3::Column TextColumn(std::string mnemonic, CurveKind kind, std::string format,
                               const std::vector<const char*>& texts,
                               std::vector<double> seconds = {}) {
  las3::Column column;
  column.mnemonic = std::move(mnemonic);
  column.description = column.mnemonic + " desc";
  column.format = format;
  column.kind = kind;
  column.text = CurveText(kind, format);
  for (const char* text : texts) {
    if (text)
      column.text.Append(text);
    else
      column.text.AppendNone();
  }
  if (!seconds.empty()) column.text.SetSeconds(std::move(seconds));
  return column;
}

inline las3::Document TwoDataSets() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  las3::Document doc;
  doc.vers = "3.0";
  doc.delimiter = ',';
  doc.null = -999.25;
  doc.version = {MakeItem("VERS", "", "3.0", "CWLS LOG ASCII STANDARD - VERSION 3.0"),
                 MakeItem("WRAP", "", "NO", "ONE LINE PER DEPTH STEP"),
                 MakeItem("DLM", "", "COMMA", "DELIMITING CHARACTER")};
  doc.well = {MakeItem("STRT", "M", "1500", "START"), MakeItem("STOP", "M", "1501", "STOP"),
              MakeItem("NULL", "", "-999.25", "NULL VALUE"),
              MakeItem("WELL", "", "ANY ET AL 12-34", "WELL")};

  las3::DataSet log;
  log.name = "Log";
  log.title = "~Log_Data | Log_Definition";
  log.definitionName = "Log_Definition";
  log.line = 20;
  log.rows = 3;
  log.parameters = {MakeItem("BS", "MM", "200", "Bit size", "F", "Run[1]")};
  log.columns.push_back(NumberColumn("DEPT", "M", 1, {1500, 1500.5, 1501}));
  log.columns.push_back(NumberColumn("NMR", "ms", 3, {1, 2.5, 3, 4, nan, 6, 7, 8, 9}));
  log.columns.push_back(
      TextColumn("CDES", CurveKind::Text, "S", {"SAND, FINE", nullptr, "SHALE \"GREY\""}));

  las3::DataSet core;
  core.name = "Core";
  core.title = "~Core_Data | Core_Definition";
  core.definitionName = "Core_Definition";
  core.line = 30;
  core.rows = 2;
  core.columns.push_back(NumberColumn("CDEP", "M", 1, {1500.25, 1500.75}));
  core.columns.push_back(TextColumn("CDAT", CurveKind::DateTime, "DD/MM/YYYY",
                                    {"13/12/1986", "14/12/1986"}, {534816000, 534902400}));
  core.columns.push_back(TextColumn("LITH", CurveKind::Text, "S", {"SS", "LS"}));
  doc.datasets = {log, core};
  return doc;
}

}  // namespace las3_test

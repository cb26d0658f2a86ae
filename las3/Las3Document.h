// Las3Document: a LAS 3.0 file as read: its ~Version and ~Well items and each of its data sets
// (a log, core, drilling, inclinometry, tops, test or a user's own), each with its parameters,
// its column definition and its data as a table of typed columns.
//
// The design's well model holds one log of numbers; a LAS 3.0 file holds several tables whose
// columns may be text, dates or arrays. This document keeps them all, in file order; the host's
// load also puts the first log data set into the well (host/Las3Well.h), so that every host that
// knows wells shows LAS 3.0 logs too.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "wellmodel/CurveText.h"
#include "wellmodel/NullValue.h"

namespace las3 {

// One line of a parameter, ~Version or ~Well section, or of a column definition:
//   MNEM.UNIT  VALUE : DESCRIPTION {FORMAT} | ASSOCIATION
struct Item {
  std::string mnemonic;  // as written, index included: "RUN_DEPTH", "NMAT_Depth[1]", "NMR[3]"
  std::string unit;
  std::string value;                // the value text, trimmed
  std::vector<std::string> values;  // the value split at the file's delimiter, each trimmed
  std::string description;          // without its {format} and | association, trimmed
  std::string format;               // inside the braces ("F", "S", "DD/MM/YYYY", "AF;5ms")
  std::string association;          // after '|', trimmed ("Run[1]", "Log_Definition")
  int line = 0;                     // 1-based line of the file
};

// One channel of a data set: a column, or an array channel of several columns (NMR[1]..NMR[5]:
// one channel of dims 5, its element formats kept with their offsets).
struct Column {
  std::string mnemonic;  // the channel's name, without an array index ("NMR")
  std::string unit;
  std::string description;
  std::string format;       // the first element's format
  std::string association;  // the first element's association
  CurveKind kind = CurveKind::Number;
  int dims = 1;                   // elements per row: 1, or the array's size
  std::vector<Item> definitions;  // the definition line of each element, in column order
  // Number: rows x dims values, row by row; NaN where the value is the null value, empty or
  // unreadable.
  std::vector<double> numbers;
  // Text and DateTime: rows x dims samples, row by row (CurveText::kNone where there is none);
  // a DateTime column's seconds since 1970 UTC where its format reads them.
  CurveText text;

  // The value of a row's element of a Number column; NaN when null or out of range.
  double NumberAt(int row, int element = 0) const;
  // The text of a row's element of a Text or DateTime column; null when none.
  const std::string* TextAt(int row, int element = 0) const;
};

// A parameter section, a column definition and a column data section that go together (the
// data section's title names its definition after '|'; a 2.0-style ~Parameter/~Curve/~Ascii
// block is one too).
struct DataSet {
  std::string name;   // as the data section's title writes it, without "~" and "_Data": "Log",
                      // "Core[2]", "Phase_A", "ASCII"
  std::string title;  // the data section's title line as written, without the line end
  std::string definitionName;  // the definition it names ("Core_Definition"); may be empty
  int line = 0;                // the data section's title line
  int definitionLine = 0;      // the definition's title line; 0 when it has none
  int parameterLine = 0;       // the parameter section's title line; 0 when none
  std::vector<Item> parameters;
  std::vector<Column> columns;
  int rows = 0;
  // Whether it is a log: "Log", "ASCII", "A" (any case), or a 2.0-style block.
  bool IsLog() const;
  // Columns counted as the file counts them (an array channel counts dims).
  int NumFileColumns() const;
};

// Something the reader noticed or could not take (a row short of values, an association to a
// definition that does not exist), with the line it is on.
struct Message {
  enum class Severity { Notice, Error };
  Severity severity = Severity::Notice;
  int line = 0;
  std::string text;
};

struct Document {
  std::vector<Item> version;  // the ~Version items
  std::vector<Item> well;     // the ~Well items
  std::vector<DataSet> datasets;
  // Sections the reader keeps as text only (~Other and unknown sections that are no data set):
  // their title lines and bodies as written.
  struct Section {
    std::string title;
    int line = 0;
    std::string body;
  };
  std::vector<Section> otherSections;
  char delimiter = ' ';  // from DLM: ' ', '\t' or ','
  double null = kDekNullValue;
  std::string vers;  // the VERS value as written
  std::vector<Message> messages;

  // The data set of that name (case aside); null when none.
  const DataSet* Find(const std::string& name) const;
  // The first data set that is a log; null when none.
  const DataSet* FirstLog() const;
  // The ~Well item of that mnemonic (case aside); null when none.
  const Item* WellItem(const std::string& mnemonic) const;
};

}  // namespace las3

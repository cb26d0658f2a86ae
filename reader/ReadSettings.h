// ReadSettings: how a reader takes what real files get wrong or what the 2014 update of LAS 2.0
// allows. Every setting is off by default, which is the readers' own behaviour exactly; a host
// sets them on a reader before Open and Load (HuxReaderDek::SetReadSettings), one by one or from
// a profile:
//
//   design    every setting off
//   standard  longLines, irregularStep, lastColon, exactDigits, titleColumns,
//             textValues
//   lenient   standard, and every other setting
//
// Each departure a setting makes while reading a file is told once per kind at the end of the
// load, in an informing box (MB_OK | MB_ICONINFORMATION) that gives the count.
#pragma once

#include <cstddef>
#include <string>

struct ReadSettings {
  // Unwrapped lines of any length, in the header and in the data section: no 255-character
  // pieces.
  bool longLines = false;
  // A STEP of 0 is an irregular index: the sample count is what the data section holds.
  bool irregularStep = false;
  // An item's description starts after the last colon of its line, not the first.
  bool lastColon = false;
  // The sample count is what the data section holds, whatever STRT, STOP and STEP give (or
  // when they give nothing usable); the well's start and stop are the first and last depth read,
  // and the depths give the direction. Counted so (irregularStep too), a line starting with '~'
  // ends the data section.
  bool countFromData = false;
  // A file without a data section still has its header loaded (items and curves, no samples).
  bool headerWithoutData = false;
  // Data lines that start with '#' are skipped.
  bool dataComments = false;
  // Empty lines, and lines of blanks, are skipped in the header and in the data section.
  bool blankLines = false;
  // Numbers with an exponent (1.5E+03, 2.1e-4) are numbers, in the data and in header values.
  bool exponents = false;
  // A UTF-8 byte-order mark is skipped; a UTF-16 file with its mark is read as the text it holds.
  bool byteOrderMarks = false;
  // The ~V item DLM (SPACE, TAB, COMMA) chooses the data delimiter; without one, commas in the
  // first data line make commas the delimiter.
  bool delimiterItem = false;
  // In unwrapped data, a value that is not a number is null, a line with fewer values than
  // curves leaves the others null and one with more drops the extra ones, without asking. A
  // value of digits, one comma and digits is a decimal comma when commas do not delimit; WRAP
  // YES over first lines that each hold a whole sample is read unwrapped.
  bool forgivingValues = false;
  // Every digit of a number counts, in the data and in header values: the value is the float
  // nearest the decimal written, not that of its first nine significant digits.
  bool exactDigits = false;
  // A first curve that is not a depth or time index while a later one is, is told; where the ~A
  // title line names the columns (reader/IndexCurve.h), the curves take them in its order.
  bool titleColumns = false;
  // A curve of words or dates keeps them as text beside its null values: one whose ~C line ends
  // in a format that is not a number's ({S}, {DD-MMM-YY}) never asks about its values, and under
  // forgivingValues one whose values are mostly not numbers is one too. In data not delimited by
  // commas a value in double quotes is one value, blanks and all.
  bool textValues = false;
  // A header without a ~C section takes its curves from the ~A title line when it names as many
  // columns as the first data line holds values ("~A DEPTH DT RHOB").
  bool curvesFromTitle = false;

  // Not reading rules (operator== and ProfileName leave them out, and a profile keeps the
  // defaults): how much of the machine the data section may use. A data section of more than
  // parallelBytes is read in parts on this many threads and, unwrapped, parsed on them; 1 starts
  // none. The result is the sequential read's in every detail.
  int threads = 1;
  std::size_t parallelBytes = std::size_t{4} << 20;

  static ReadSettings Design() { return ReadSettings(); }
  static ReadSettings Standard();
  static ReadSettings Lenient();
  // The profile of that name ("design", "standard", "lenient"); false for any other name.
  static bool FromName(const std::string& name, ReadSettings& settings);
  // The profile these settings are, or "custom".
  const char* ProfileName() const;

  // The reading rules compared.
  bool operator==(const ReadSettings& other) const;
  bool operator!=(const ReadSettings& other) const { return !(*this == other); }
};

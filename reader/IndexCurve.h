// The index curve of a LAS file: which mnemonics name a depth or time index, and, under the
// reading rule titleColumns, the ~C lines put in the order the ~A title line names the columns
// when the first curve is not an index and another one is (HuxReaderDek::TitleOrderedHeader,
// in reader/IndexCurve.cpp, is the reader's use of them).
#pragma once

#include <cstdint>
#include <string>

class CFile;

// Whether mnem names a depth or time index (DEPT, DEPTH, MD, TVD, TIME, ETIM, INDEX, ...), in
// any case.
bool IsIndexMnemonic(const std::string& mnem);

// The ~A title line of a file: the bytes from markerEnd (the byte after the "~A" marker) to
// dataStart, without the line end. Empty when the file does not hold them; the file's position
// is left where the read ends.
std::string ReadTitleLine(CFile& file, std::uint64_t markerEnd, std::uint64_t dataStart);

// What the title line does for a header whose first curve is not an index while another is.
struct TitleOrder {
  // The header text with its ~C item lines in the title's order; empty when it is not followed
  // (the first curve is an index, no other is, or the title does not name the columns).
  std::string header;
  // The notice for the user; empty when the first curve is an index or none is.
  std::string notice;
};

// The title names the columns when it holds as many words as ~C has item lines and each word
// is the mnemonic of one curve, or the first word of its description, in any case, every curve
// named once. Item lines are cut at the first '.' and the first ':' after it; every other line
// of the header keeps its place.
TitleOrder OrderCurvesByTitle(const char* header, const std::string& title);

// For a header without a ~C section: the header with one made of the title's words (each a
// curve of no unit), when the title holds as many words as firstLine (the first data line)
// holds values and none of them is a number; empty otherwise. notice is then what to tell.
std::string CurvesFromTitle(const char* header, const std::string& title,
                            const std::string& firstLine, std::string& notice);

// The text data section that a LAS reader saves after Save has written the header and its "~A"
// line: one line per sample, the curves in the well's order, values separated by one blank,
// every line ended by CR LF.
//
// Every value is written as the shortest plain decimal (sign, digits, at most one point, never an
// exponent, which the strict parser refuses) that ParseFloat turns back into the same float.
// That holds for every finite float, which has been checked one by one against ParseFloat (the
// disabled test EveryFloatReadsBackExactly repeats the check). Tiny and huge magnitudes are spelt
// out in full (1e-45 as 0.000...0001, 3.4e38 as its 39 digits). Not-a-number and the infinities
// have no plain decimal: they are written as the null value -999.25. Negative zero is written 0
// (the parser reads -0 as a positive zero anyway).
//
// A curve of words or dates (HuxDekCurve::GetText) writes each sample's text where it has one,
// in double quotes when it holds a blank or a tab, and its value elsewhere. A text holding a
// double quote has no form that reads back (the format has no escape, and the reader takes every
// quote as the start or end of a quoted value): the save is refused before anything is written,
// with CUnwritableText naming the value.
//
// A curve holding fewer values than the sample count is padded with -999.25; a count of 0 or
// less writes no line.
//
// A well saved this way loads back through the LAS reader with every value unchanged as long as
// each sample line, carriage return included, fits in the 255 characters the reader takes at a
// time. A wider well is written wrapped instead (the header then says WRAP YES): each sample's
// depth alone on its line, then its other values on lines of at most 80 characters (a value
// longer than that alone on its line), which the reader takes back whole. A well holding a text
// too long for a line of its own (quotes and carriage return included, over 255 characters)
// cannot be wrapped to fit: it is written unwrapped, in lines as long as they are, which a
// reader that takes lines of any length (longLines: the 2014 update of LAS 2.0 puts no limit on
// an unwrapped line) reads back whole; the design's reader, which keeps no text, takes such a
// line in pieces. Every text of a well is looked at before its header is written.
//
// Output goes to the file at its current position in large chunks. A failed write throws
// CFileException; what was written stays.
#pragma once

#include <string>

#include "util/UnwritableText.h"

class CFile;
class HuxDekWell;

// Appends the text of one value as described above.
void AppendLasValue(std::string& out, float value);

// Appends a header number: the general notation with six significant digits (as "%g" gives it in
// the C locale: 150.5, -999.25, 123.457, 250) when that text is plain and reads back to the same
// float; otherwise the shortest plain decimal that does (102.1568, 114630.2, 3.1415927, 1000000,
// 0.00001), so that no depth range changes on a round trip. Not-a-number and the infinities keep
// their general text ("nan", "inf", "-inf"). The process's locale is never consulted.
void AppendHeaderNumber(std::string& out, float value);

// Whether a text of the well holds a comma. A reader that guesses the delimiter from the first
// data line, when ~V gives none, would take such commas as delimiters: the header then gives
// DLM SPACE.
bool TextsHoldComma(const HuxDekWell& well);

// Whether some sample line of the well would not fit in the reader's 255 characters, so that
// its data must be written wrapped, and every value fits a line of its own. Throws
// CUnwritableText for a text the writer refuses.
bool NeedsWrappedLasData(const HuxDekWell& well, int numSamples);

// Writes numSamples samples of the well's curves to the file, one line each or wrapped.
void WriteLasTextData(CFile& file, const HuxDekWell& well, int numSamples, bool wrapped = false);

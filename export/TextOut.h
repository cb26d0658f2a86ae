// Text helpers of the lasload command: numbers in their shortest exact form and header text made
// safe for UTF-8 outputs (JSON, SVG) and for column alignment.
//
// Header text in LAS files is 8-bit with no declared encoding. Text that is valid UTF-8 passes
// unchanged; any other byte is taken as Latin-1, which is what such files usually hold, so that a
// JSON or XML consumer never rejects the output and no byte of a header is dropped.
#pragma once

#include <cstddef>
#include <string>

namespace lasload {

// The shortest text that reads back to the same float: "-999.25", "0.1", "1e-07"; "nan",
// "inf", "-inf" for values that are not finite.
std::string FloatText(float value);
// Likewise for a double.
std::string DoubleText(double value);

// The text as UTF-8: valid sequences kept, every other byte mapped from Latin-1.
std::string ToUtf8(const char* text);
// The number of characters (code points) of UTF-8 text, for aligning columns.
std::size_t DisplayWidth(const std::string& utf8);

}  // namespace lasload

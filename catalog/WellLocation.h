// Reading a well's location and a message's line from the texts files give them in.
#pragma once

#include <optional>
#include <string>

namespace lasload_catalog {

// A latitude (latitude true) or longitude as decimal degrees, from the text of a LATI or LONG
// item: a decimal number ("-97.1234", "32.5 N"), or degrees, minutes and seconds ("32 15 30.5 N",
// "32°15'30.5\"", "97 DEG 7 MIN 24 SEC W"). South and west are negative. None where the text is
// not one of those without doubt: more than three numbers, minutes or seconds of 60 or more, a
// fraction before the last number, a hemisphere of the other axis, or a value out of range.
std::optional<double> DegreesOf(const std::string& text, bool latitude);

// The number a message gives as "line N", if it does.
std::optional<long long> LineOf(const std::string& message);

}  // namespace lasload_catalog

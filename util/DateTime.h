// Date and time text read as seconds since 1970-01-01 00:00:00 UTC (no time zone is ever
// applied: a text without one is taken as UTC).
//
// A format is built of fields and the separators between them, as written: D or DD (day), M or
// MM (month), MMM or MMMM (Jan .. Dec or January .. December, any case), YY (two digits: 70-99 are
// 19xx, the others 20xx), YYYY, hh or HH (hour), mm (minute), ss (second, with a fraction after a
// point). The case of the letters varies in real files ("MM/dd/yyyy", "DD/MM/YYYY", "HH:MM:SS"),
// so it is not what tells a month from a minute: MM is the minute after an hour field or before a
// second field, the month elsewhere. A format without a date reads the seconds of the day.
#pragma once

#include <string_view>

// Whether the format names a date or a time field (DD, MM, YY, hh, ...): a format a curve's
// values are dates or times in.
bool IsDateTimeFormat(std::string_view format);

// The seconds the text gives in the format; false when it does not match it (the whole text
// must be read, blanks around it aside) or gives an impossible date.
bool ParseDateTime(std::string_view text, std::string_view format, double& seconds);

// An ISO 8601 date or date-time: 2020-01-31, 2020-01-31T12:00:00, 2020-01-31 12:00:00 (seconds
// optional, a fraction after them, a final Z or +hh:mm / -hh:mm offset taken into account).
bool ParseIsoDateTime(std::string_view text, double& seconds);

// The days from 1970-01-01 to the date (proleptic Gregorian calendar).
long long DaysFromCivil(long long year, unsigned month, unsigned day);

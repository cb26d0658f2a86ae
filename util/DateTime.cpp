/*
 * Turns date and time text into seconds by reading it into a Parts record and converting that
 * record at the end. ParseDateTime walks the format, asks FieldOf what each run of letters means
 * and lets ReadField consume the matching text; ParseIsoDateTime reads its fixed layout directly.
 * Both share the Read functions, which advance one index through the text, and both finish in
 * ToSeconds, which checks the ranges and counts days with DaysFromCivil. A failed read ends the
 * parse at once, and the caller's seconds are then left unchanged.
 */
#include "util/DateTime.h"

#include <cctype>
#include <cstddef>

namespace {

enum class Field { None, Day, Month, MonthName, Year2, Year4, Hour, Minute, Second };

// The defaults stand in for fields the format lacks and add up to second 0. "03/2000" read as
// MM/YYYY keeps day 1 and gives 2000-03-01, day 11017, or 951868800 seconds.
struct Parts {
  long long year = 1970;
  unsigned month = 1;
  unsigned day = 1;
  unsigned hour = 0;
  unsigned minute = 0;
  double second = 0;
  bool date = false;
};

// The cast matters where char is signed: tolower is undefined for negative values other than EOF.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The field a run of letters names at this place of the format; None for a separator.
Field FieldOf(char letter, std::size_t run, Field before, char next) {
  switch (Lower(letter)) {
    case 'd':
      return run <= 2 ? Field::Day : Field::None;
    case 'y':
      return run == 4 ? Field::Year4 : run == 2 ? Field::Year2 : Field::None;
    case 'h':
      return run <= 2 ? Field::Hour : Field::None;
    case 's':
      return run <= 2 ? Field::Second : Field::None;
    case 'm':
      if (run == 3 || run == 4) return Field::MonthName;
      if (run > 2) return Field::None;
      // Minutes follow an hour or come before the seconds; a month does neither.
      if (before == Field::Hour || Lower(next) == 's') return Field::Minute;
      return Field::Month;
    default:
      return Field::None;
  }
}

// Reads 1 .. maxDigits digits (exactly maxDigits when exact) at text[i].
bool ReadNumber(std::string_view text, std::size_t& i, std::size_t maxDigits, bool exact,
                unsigned& value) {
  // On failure i may already have moved and value may hold a partial number, so callers must give
  // up rather than try another reading. The digit limit lets fields touch: "20200131" read as
  // YYYYMMDD splits into 2020, 01 and 31.
  std::size_t n = 0;
  value = 0;
  while (i < text.size() && n < maxDigits && IsDigit(text[i])) {
    value = value * 10 + static_cast<unsigned>(text[i++] - '0');
    ++n;
  }
  return exact ? n == maxDigits : n > 0;
}

bool ReadMonthName(std::string_view text, std::size_t& i, unsigned& month) {
  static const char* const kNames[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
  // The index never passes the end of the text, so the subtraction cannot wrap, and this test
  // covers the three characters read below.
  if (text.size() - i < 3) return false;
  for (unsigned m = 0; m < 12; ++m) {
    const char* name = kNames[m];
    if (Lower(text[i]) == name[0] && Lower(text[i + 1]) == name[1] &&
        Lower(text[i + 2]) == name[2]) {
      month = m + 1;
      // The full name (January) as well as its first three letters.
      i += 3;
      while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
      return true;
    }
  }
  return false;
}

// Seconds with an optional fraction after a point.
bool ReadSeconds(std::string_view text, std::size_t& i, double& second) {
  unsigned whole = 0;
  if (!ReadNumber(text, i, 2, false, whole)) return false;
  second = whole;
  if (i < text.size() && text[i] == '.') {
    // Each further digit weighs a tenth of the one before: "12.25" is 12 + 2 * 0.1 + 5 * 0.01. A
    // point with no digit after it adds nothing.
    double scale = 0.1;
    for (++i; i < text.size() && IsDigit(text[i]); ++i, scale /= 10) {
      second += (text[i] - '0') * scale;
    }
  }
  return true;
}

bool ReadField(Field field, std::string_view text, std::size_t& i, Parts& p) {
  unsigned v = 0;
  switch (field) {
    case Field::Day:
      p.date = true;
      return ReadNumber(text, i, 2, false, p.day);
    case Field::Month:
      p.date = true;
      return ReadNumber(text, i, 2, false, p.month);
    case Field::MonthName:
      p.date = true;
      return ReadMonthName(text, i, p.month);
    case Field::Year2:
      p.date = true;
      // Years need their full digit count, while days and months also accept a single digit. "70"
      // becomes 1970 and "69" becomes 2069.
      if (!ReadNumber(text, i, 2, true, v)) return false;
      p.year = v >= 70 ? 1900 + v : 2000 + v;
      return true;
    case Field::Year4:
      p.date = true;
      if (!ReadNumber(text, i, 4, true, v)) return false;
      p.year = v;
      return true;
    case Field::Hour:
      return ReadNumber(text, i, 2, false, p.hour);
    case Field::Minute:
      return ReadNumber(text, i, 2, false, p.minute);
    case Field::Second:
      return ReadSeconds(text, i, p.second);
    case Field::None:
      break;
  }
  return false;
}

unsigned DaysInMonth(long long year, unsigned month) {
  static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool ToSeconds(const Parts& p, double& seconds) {
  // The month is tested first because DaysInMonth uses it as a table index; the short-circuit
  // keeps 0 and 13 away from the table.
  if (p.month < 1 || p.month > 12 || p.day < 1 || p.day > DaysInMonth(p.year, p.month) ||
      p.hour > 24 || p.minute > 59 || p.second >= 61) {
    return false;
  }
  const long long days = p.date ? DaysFromCivil(p.year, p.month, p.day) : 0;
  // Second 60 is accepted as a leap second and runs into the next minute: 23:59:60 gives 86400,
  // the same as the following midnight.
  seconds = static_cast<double>(days * 86400 + p.hour * 3600 + p.minute * 60) + p.second;
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsFieldLetter(char c) {
  const char l = Lower(c);
  return l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 's';
}

}  // namespace

long long DaysFromCivil(long long year, unsigned month, unsigned day) {
  // Days of 400-year eras counted from 0000-03-01, shifted to 1970-01-01.
  year -= month <= 2;
  // Integer division truncates towards zero, so negative years are lowered by 399 first to round
  // down: year -1 gives era -1 and yoe 399, keeping yoe within 0 to 399.
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long yoe = year - era * 400;
  // Counting months from March puts the leap day at the end of the year, where it shifts no other
  // month. The formula gives the days before each month: 0 for March, 155 / 5 = 31 for April, 308
  // / 5 = 61 for May.
  const long long doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the year becomes 1969, so era is 4, yoe 369, doy 306 and doe 135080; 4 * 146097
  // + 135080 is 719468, which the shift brings to 0.
  return era * 146097 + doe - 719468;
}

bool IsDateTimeFormat(std::string_view format) {
  // Every letter a field's ("S" alone is a string, "F10.4" a number), one field of two letters
  // or more at least.
  bool field = false;
  for (std::size_t i = 0; i < format.size();) {
    std::size_t run = 1;
    while (i + run < format.size() && format[i + run] == format[i]) ++run;
    if (std::isalpha(static_cast<unsigned char>(format[i]))) {
      if (!IsFieldLetter(format[i])) return false;
      field = field || run >= 2;
    }
    i += run;
  }
  // "HH:MM" passes, while "D/M/Y" does not, since each of its runs is a single letter.
  return field;
}

bool ParseDateTime(std::string_view text, std::string_view format, double& seconds) {
  text = TrimBlanks(text);
  Parts parts;
  Field before = Field::None;
  std::size_t at = 0;
  for (std::size_t i = 0; i < format.size();) {
    if (!IsFieldLetter(format[i])) {
      // Anything that is not a field letter must appear in the text exactly as written, case
      // included, such as the T in "YYYY-MM-DDTHH:MM".
      if (at >= text.size() || text[at] != format[i]) return false;
      ++at;
      ++i;
      continue;
    }
    // In "MM:SS" the run is followed by ':', so the S after it is what FieldOf sees and MM is the
    // minute; in "MM/DD" it sees D and MM is the month.
    std::size_t run = 1;
    while (i + run < format.size() && Lower(format[i + run]) == Lower(format[i])) ++run;
    const char next = i + run < format.size() ? format[i + run] : '\0';
    const char after = i + run + 1 < format.size() ? format[i + run + 1] : '\0';
    // The letter after a separator tells whether MM is followed by the seconds.
    const Field field = FieldOf(format[i], run, before, IsFieldLetter(next) ? next : after);
    if (field == Field::None || !ReadField(field, text, at, parts)) return false;
    before = field;
    i += run;
  }
  return at == text.size() && ToSeconds(parts, seconds);
}

bool ParseIsoDateTime(std::string_view text, double& seconds) {
  text = TrimBlanks(text);
  Parts p;
  // Set by hand, since the date is read here without ReadField.
  p.date = true;
  std::size_t i = 0;
  unsigned year = 0;
  if (!ReadNumber(text, i, 4, true, year) || i >= text.size() || text[i++] != '-' ||
      !ReadNumber(text, i, 2, true, p.month) || i >= text.size() || text[i++] != '-' ||
      !ReadNumber(text, i, 2, true, p.day)) {
    return false;
  }
  p.year = year;
  double offset = 0;
  if (i < text.size()) {
    // A zone is looked for only after a time, so "2020-01-31Z" is refused here.
    if (text[i] != 'T' && text[i] != ' ') return false;
    ++i;
    if (!ReadNumber(text, i, 2, true, p.hour) || i >= text.size() || text[i++] != ':' ||
        !ReadNumber(text, i, 2, true, p.minute)) {
      return false;
    }
    if (i < text.size() && text[i] == ':') {
      ++i;
      if (i >= text.size() || !IsDigit(text[i]) || !ReadSeconds(text, i, p.second)) return false;
    }
    if (i < text.size() && text[i] == 'Z') {
      ++i;
    } else if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      // A zone ahead of UTC has the later clock, so its offset is subtracted: 12:00:00+02:00 adds
      // -7200 and gives 10:00 UTC. The minutes may follow with or without a colon, or be left out.
      const double sign = text[i++] == '+' ? -1 : 1;
      unsigned oh = 0;
      unsigned om = 0;
      if (!ReadNumber(text, i, 2, true, oh)) return false;
      if (i < text.size() && text[i] == ':') ++i;
      if (i < text.size() && !ReadNumber(text, i, 2, true, om)) return false;
      offset = sign * (oh * 3600.0 + om * 60.0);
    }
  }
  if (i != text.size() || !ToSeconds(p, seconds)) return false;
  seconds += offset;
  return true;
}

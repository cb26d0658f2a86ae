// Date and time text to seconds since 1970 UTC: the formats real ~C lines give, with the case of
// their letters as files vary, ISO 8601, and the texts that must be refused.
#include <gtest/gtest.h>

#include <string>

#include "util/DateTime.h"

namespace {

// A double, so the products with a day count below are worked out in floating point like the
// parsed seconds.
constexpr double kDay = 86400;

TEST(DateTime, FormatsGiveSecondsSince1970) {
  struct Case {
    const char* text;
    const char* format;
    double seconds;
  };
  // A two-digit year from 70 up is in the 1900s and 69 is 2069. MM means minutes next to hours and
  // seconds, a month in a date. The same text 03/04/2021 is 4 March or 3 April, as the format
  // orders it. A time without a date counts from midnight: 12:30:15 gives 45015.
  const Case cases[] = {
      {"01-Jan-20", "DD-MMM-YY", DaysFromCivil(2020, 1, 1) * kDay},
      {"31-dec-99", "DD-MMM-YY", DaysFromCivil(1999, 12, 31) * kDay},
      {"01-JAN-70", "DD-MMM-YY", 0},
      {"15-Feb-69", "DD-MMM-YY", DaysFromCivil(2069, 2, 15) * kDay},
      {"12:30:15", "hh:mm:ss", 12 * 3600 + 30 * 60 + 15},
      {"00:00:00", "HH:MM:SS", 0},
      {"03/04/2021 13:05:09", "MM/dd/yyyy HH:mm:ss",
       DaysFromCivil(2021, 3, 4) * kDay + 13 * 3600 + 5 * 60 + 9},
      {"03/04/2021", "DD/MM/YYYY", DaysFromCivil(2021, 4, 3) * kDay},
      {"2020-02-29", "YYYY-MM-DD", DaysFromCivil(2020, 2, 29) * kDay},
      {" 1/5/2020 ", "MM/DD/YYYY", DaysFromCivil(2020, 1, 5) * kDay},
      {"10:00:01.5", "hh:mm:ss", 36001.5},
      {"5-January-2020", "D-MMMM-YYYY", DaysFromCivil(2020, 1, 5) * kDay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.format);
    // Starts at -1 so that the rows expecting 0 pass only if the parser writes its output.
    double seconds = -1;
    ASSERT_TRUE(ParseDateTime(c.text, c.format, seconds));
    EXPECT_DOUBLE_EQ(seconds, c.seconds);
  }
  // Thirty years of 365 days and 7 leap days make 10957 up to 1 January 2000; January and the leap
  // February add 60.
  EXPECT_EQ(DaysFromCivil(2000, 3, 1), 11017);
  EXPECT_EQ(DaysFromCivil(1969, 12, 31), -1);
}

// Each row breaks one rule: a day or month that does not exist, a minute of 60, a wrong separator,
// a four-digit year under YY, or no text.
TEST(DateTime, TextsThatDoNotMatchAreRefused) {
  const char* const cases[][2] = {
      {"2019-02-29", "YYYY-MM-DD"},
      {"32-Jan-20", "DD-MMM-YY"},
      {"01-Foo-20", "DD-MMM-YY"},
      {"12:60:00", "hh:mm:ss"},
      {"12.30.00", "hh:mm:ss"},
      {"01-Jan-2020", "DD-MMM-YY"},
      {"", "hh:mm:ss"},
      {"13/01/2020", "MM/DD/YYYY"},
  };
  for (const auto& c : cases) {
    double seconds = 0;
    EXPECT_FALSE(ParseDateTime(c[0], c[1], seconds)) << c[0] << " " << c[1];
  }
}

// Without a zone the time counts as UTC. An offset is subtracted: 12:00 at +02:00 is 10:00 UTC,
// 36000 seconds into the day, and 12:00 at -0130 is 13:30 UTC.
TEST(DateTime, IsoDatesAndDateTimes) {
  const double day = DaysFromCivil(2020, 1, 31) * kDay;
  struct Case {
    const char* text;
    double seconds;
  };
  const Case cases[] = {
      {"2020-01-31", day},
      {"2020-01-31T12:00:00Z", day + 43200},
      {"2020-01-31 12:00:00", day + 43200},
      {"2020-01-31T12:00", day + 43200},
      {"2020-01-31T12:00:00.25", day + 43200.25},
      {"2020-01-31T12:00:00+02:00", day + 36000},
      {"2020-01-31T12:00:00-0130", day + 43200 + 5400},
  };
  for (const Case& c : cases) {
    double seconds = 0;
    ASSERT_TRUE(ParseIsoDateTime(c.text, seconds)) << c.text;
    EXPECT_DOUBLE_EQ(seconds, c.seconds) << c.text;
  }
  // Month and day need two digits and dashes, and nothing may follow the date, so plain numbers
  // and words are not taken for dates.
  for (const char* bad : {"2020-1-31", "2020-01-31X", "20200131", "2020-13-01", "1000.5", "SAND"}) {
    double seconds = 0;
    EXPECT_FALSE(ParseIsoDateTime(bad, seconds)) << bad;
  }
}

TEST(DateTime, WhichFormatsAreDates) {
  for (const char* yes : {"DD-MMM-YY", "hh:mm:ss", "MM/dd/yyyy HH:mm:ss", "YYYY-MM-DD", "YYYY"})
    EXPECT_TRUE(IsDateTimeFormat(yes)) << yes;
  for (const char* no : {"S", "F10.4", "E0.00E+00", "I4", "A", ""})
    EXPECT_FALSE(IsDateTimeFormat(no)) << no;
}

}  // namespace

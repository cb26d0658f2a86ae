/*
 * Builds the named sets of reading rules and maps them to and from their names, recognising a set
 * by comparing its rules, since no name is stored.
 */
#include "reader/ReadSettings.h"

#include <tuple>

namespace {

// A rule left out of this tuple would be ignored by operator==, and so by ProfileName.
auto Fields(const ReadSettings& s) {
  return std::make_tuple(s.longLines, s.irregularStep, s.lastColon, s.countFromData,
                         s.headerWithoutData, s.dataComments, s.blankLines, s.exponents,
                         s.byteOrderMarks, s.delimiterItem, s.forgivingValues, s.exactDigits,
                         s.titleColumns, s.textValues, s.curvesFromTitle);
}

}  // namespace

ReadSettings ReadSettings::Standard() {
  ReadSettings s;
  s.longLines = true;
  s.irregularStep = true;
  s.lastColon = true;
  s.exactDigits = true;
  s.titleColumns = true;
  s.textValues = true;
  return s;
}

ReadSettings ReadSettings::Lenient() {
  // A rule switched on in Standard is thereby on here too.
  ReadSettings s = Standard();
  s.countFromData = true;
  s.headerWithoutData = true;
  s.dataComments = true;
  s.blankLines = true;
  s.exponents = true;
  s.byteOrderMarks = true;
  s.delimiterItem = true;
  s.forgivingValues = true;
  s.curvesFromTitle = true;
  return s;
}

// Names match in lower case only; any other, "custom" included, returns false and leaves settings
// untouched.
bool ReadSettings::FromName(const std::string& name, ReadSettings& settings) {
  if (name == "design") {
    settings = Design();
  } else if (name == "standard") {
    settings = Standard();
  } else if (name == "lenient") {
    settings = Lenient();
  } else {
    return false;
  }
  return true;
}

// Settings changed one by one report the profile they now equal, the first match winning.
const char* ReadSettings::ProfileName() const {
  if (*this == Design()) return "design";
  if (*this == Standard()) return "standard";
  if (*this == Lenient()) return "lenient";
  return "custom";
}

bool ReadSettings::operator==(const ReadSettings& other) const {
  return Fields(*this) == Fields(other);
}

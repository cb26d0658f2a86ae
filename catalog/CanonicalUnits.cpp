#include "catalog/CanonicalUnits.h"

#include <unordered_map>

#include "plot/CurveFamilies.h"

namespace lasload_catalog {

namespace {

// Keyed by the plot's normal form of a unit (upper case, no blanks, dots, hyphens or
// underscores, micro as U), so that "ohm.m", "OHM-M" and "OHMM" are one key.
const std::unordered_map<std::string, const char*>& Units() {
  static const std::unordered_map<std::string, const char*> units = {
      // gamma ray
      {"GAPI", "gAPI"},
      {"API", "gAPI"},
      {"APIGR", "gAPI"},
      // resistivity, conductivity
      {"OHMM", "ohm.m"},
      {"OHMMETER", "ohm.m"},
      {"OHMMETRE", "ohm.m"},
      {"MMHO/M", "mS/m"},
      {"MMHOS/M", "mS/m"},
      {"MS/M", "mS/m"},
      // density
      {"G/CC", "g/cm3"},
      {"G/CM3", "g/cm3"},
      {"GM/CC", "g/cm3"},
      {"GR/CC", "g/cm3"},
      {"K/M3", "kg/m3"},
      {"KG/M3", "kg/m3"},
      // slowness
      {"US/F", "us/ft"},
      {"US/FT", "us/ft"},
      {"USEC/FT", "us/ft"},
      {"US/M", "us/m"},
      {"USEC/M", "us/m"},
      // porosity
      {"V/V", "m3/m3"},
      {"M3/M3", "m3/m3"},
      {"FT3/FT3", "m3/m3"},
      {"CFCF", "m3/m3"},
      {"FRAC", "m3/m3"},
      {"DEC", "m3/m3"},
      {"PU", "%"},
      {"%", "%"},
      {"PERCENT", "%"},
      // photoelectric factor
      {"B/E", "b/e"},
      {"BARNS/E", "b/e"},
      // SP
      {"MV", "mV"},
      // lengths: calipers, bit sizes, depths
      {"IN", "in"},
      {"INCH", "in"},
      {"INCHES", "in"},
      {"MM", "mm"},
      {"CM", "cm"},
      {"M", "m"},
      {"METER", "m"},
      {"METERS", "m"},
      {"METRE", "m"},
      {"METRES", "m"},
      {"FT", "ft"},
      {"F", "ft"},
      {"FEET", "ft"},
      {"FOOT", "ft"},
      // temperature
      {"DEGC", "degC"},
      {"DEGF", "degF"},
  };
  return units;
}

}  // namespace

std::string CanonicalUnit(const char* unit) {
  const auto found = Units().find(lasload::NormalUnit(unit));
  return found == Units().end() ? std::string() : found->second;
}

std::string CanonicalDepthUnit(const char* unit) {
  const std::string canonical = CanonicalUnit(unit);
  return canonical == "m" || canonical == "ft" ? canonical : std::string();
}

}  // namespace lasload_catalog

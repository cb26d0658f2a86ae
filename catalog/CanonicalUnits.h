// The canonical spelling of the units well logs give in many spellings ("GAPI" and "API" are
// "gAPI", "OHMM" and "ohm.m" are "ohm.m"), so that a catalog's queries can compare units. The
// table lives in CanonicalUnits.cpp: add a spelling there.
#pragma once

#include <string>

namespace lasload_catalog {

// The unit's canonical spelling; empty when the unit is not one the table knows.
std::string CanonicalUnit(const char* unit);

// A depth unit's canonical spelling, "m" or "ft" (FT, F, FEET, M, METRES, METERS...); empty for
// any other.
std::string CanonicalDepthUnit(const char* unit);

}  // namespace lasload_catalog

// The curve families a log analyst recognises, told by mnemonic and unit, each with the scale,
// direction, colour and line style logs conventionally give it and the track it is drawn in.
// The table lives in CurveFamilies.cpp: add a mnemonic or a unit spelling there.
#pragma once

#include <string>

namespace lasload {

enum class Family {
  GammaRay,
  SpontaneousPotential,
  Caliper,
  BitSize,
  DeepResistivity,
  MediumResistivity,
  ShallowResistivity,
  NeutronPorosity,
  DensityPorosity,
  BulkDensity,
  PhotoelectricFactor,
  Sonic,
  Other,
};

// Where the default layout puts a family's curves.
enum class TrackGroup { Correlation, Resistivity, Porosity, Own };

struct FamilyStyle {
  const char* name;  // for messages and tests, e.g. "gamma ray"
  TrackGroup group;
  const char* colour;  // SVG colour
  const char* dash;    // SVG stroke-dasharray, empty for a solid line
};

// A family's scale for one unit: the values at the track's left and right edges (left > right
// for a scale that runs right to left) and whether it is logarithmic. fixed is false when the
// family has no conventional scale for the unit, or none at all: the curve is autoscaled.
struct FamilyScale {
  bool fixed = false;
  bool log = false;
  double left = 0;
  double right = 1;
};

struct CurveClass {
  Family family = Family::Other;
  FamilyScale scale;
};

// The family of a curve. A mnemonic names a family when it is one of the family's mnemonics,
// exactly or followed by a suffix that starts with '_', ':', '.', '[' or a digit (NPHI_LIM, GR:1,
// CAL1), case aside. A curve of a family whose unit the family does not know is still of the
// family (its colour and track) but autoscaled rather than drawn on a wrong fixed scale.
CurveClass ClassifyCurve(const char* mnem, const char* unit);

const FamilyStyle& StyleOf(Family family);

// A unit in the spelling the table uses: upper case, without blanks, dots, hyphens or
// underscores, micro signs (Latin-1 or UTF-8) as U: "ohm.m" and "OHMM" are "OHMM".
std::string NormalUnit(const char* unit);

}  // namespace lasload

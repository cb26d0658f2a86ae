/*
 * Sorts well log curves into families by mnemonic and picks a fixed drawing scale by unit, all
 * from one constant table. ClassifyCurve puts the mnemonic in upper case and the unit through
 * NormalUnit, then walks the table to the first row with a mnemonic that NamesFamily accepts, and
 * looks for the unit only among that row's scales. StyleOf reads the same table by family, so one
 * row ties together a family's names, colour, track and scales.
 */
#include "plot/CurveFamilies.h"

#include <cctype>
#include <initializer_list>

#include "util/StringUtils.h"

namespace lasload {

namespace {

// The edge values are in the listed units themselves, as nothing here converts curve data: bulk
// density has 1.95 to 2.95 for G/CC and 1950 to 2950 for KG/M3.
struct UnitScale {
  std::initializer_list<const char*> units;  // as NormalUnit gives them
  bool log;
  double left;
  double right;
};

struct FamilyRow {
  Family family;
  FamilyStyle style;
  // Written in upper case, because NamesFamily compares exact characters with a mnemonic already
  // raised to upper case.
  std::initializer_list<const char*> mnemonics;
  std::initializer_list<UnitScale> scales;  // none: the family is always autoscaled
};

const auto kInches = {"IN", "INCH", "INCHES"};
const auto kFraction = {"V/V", "M3/M3", "FT3/FT3", "DEC", "FRAC", "CFCF"};
// Rows that use both lists scale percent at a hundred times the fraction, 45 to -15 beside 0.45 to
// -0.15, so a reading falls at the same place in either unit.
const auto kPercent = {"%", "PU", "PERCENT"};

// One row per family, in the order the default layout puts them in a shared track.
const FamilyRow kFamilies[] = {
    {Family::GammaRay,
     {"gamma ray", TrackGroup::Correlation, "#008a00", ""},
     {"GR", "SGR", "CGR", "HSGR", "HCGR", "ECGR", "EHGR", "GRC", "GRD", "GRS", "GRGC", "GRTO",
      "GAM", "GAMMA"},
     {{{"GAPI", "API"}, false, 0, 150}}},
    {Family::SpontaneousPotential,
     {"spontaneous potential", TrackGroup::Correlation, "#1f5fa8", ""},
     {"SP", "SSP", "SPR", "SPC", "SPBR"},
     {}},  // SP reads against its own shale baseline: no absolute scale
    {Family::Caliper,
     {"caliper", TrackGroup::Correlation, "#000000", "6 3"},
     {"CALI", "CAL", "CALX", "CALY", "CALS", "CALD", "CALN", "HCAL", "DCAL", "SCAL", "LCAL", "MCAL",
      "C1", "C2", "C13", "C24"},
     {{kInches, false, 6, 16}, {{"MM"}, false, 150, 400}, {{"CM"}, false, 15, 40}}},
    {Family::BitSize,
     {"bit size", TrackGroup::Correlation, "#7f7f7f", "2 3"},
     {"BS", "BIT", "BITSIZE"},
     {{kInches, false, 6, 16}, {{"MM"}, false, 150, 400}, {{"CM"}, false, 15, 40}}},
    {Family::DeepResistivity,
     {"deep resistivity", TrackGroup::Resistivity, "#d01010", ""},
     {"ILD",  "RILD",  "IDPH",  "IDER",    "LLD",  "RLLD", "HLLD", "RD",
      "RDEP", "RDEEP", "RESD",  "RESDEEP", "RT",   "ATRT", "AT90", "AF90",
      "AO90", "AHT90", "AHO90", "M2R9",    "M2RX", "HDRS", "RLA5"},
     {{{"OHMM", "OHM"}, true, 0.2, 2000}}},
    {Family::MediumResistivity,
     {"medium resistivity", TrackGroup::Resistivity, "#1f5fa8", "6 3"},
     {"ILM",  "RILM",  "IMPH", "IMER", "LLM",  "RM",    "RMED", "RESM", "RESMED", "AT60", "AF60",
      "AO60", "AHT60", "AT30", "AF30", "AO30", "AHT30", "M2R6", "M2R3", "HMRS",   "RLA3"},
     {{{"OHMM", "OHM"}, true, 0.2, 2000}}},
    {Family::ShallowResistivity,
     {"shallow resistivity", TrackGroup::Resistivity, "#000000", "2 3"},
     {"SFL",     "SFLU", "SFLA",  "MSFL",  "LLS",  "RLLS", "HLLS", "RS",   "RSHAL", "RESS",
      "RESSHAL", "RXO",  "RX0",   "RXOZ",  "RXO8", "MLL",  "AT10", "AT20", "AF10",  "AF20",
      "AO10",    "AO20", "AHT10", "AHT20", "M2R1", "M2R2", "RLA1", "RLA2", "SN"},
     {{{"OHMM", "OHM"}, true, 0.2, 2000}}},
    {Family::NeutronPorosity,
     {"neutron porosity", TrackGroup::Porosity, "#1f5fa8", "6 3"},
     {"NPHI", "NPOR", "TNPH", "TNPL", "NPHS", "NPL", "NPLS", "NPSS", "CNC", "CN", "CNL", "NEU",
      "NEUT", "PHIN", "HNPO", "APLC"},
     {{kFraction, false, 0.45, -0.15}, {kPercent, false, 45, -15}}},
    {Family::DensityPorosity,
     {"density porosity", TrackGroup::Porosity, "#008a00", "2 3"},
     {"DPHI", "DPOR", "DPHZ", "DPHS", "DPL", "PHID"},
     {{kFraction, false, 0.45, -0.15}, {kPercent, false, 45, -15}}},
    {Family::BulkDensity,
     {"bulk density", TrackGroup::Porosity, "#d01010", ""},
     {"RHOB", "RHOZ", "RHO8", "DEN", "DENS", "ZDEN", "BDEN"},
     {{{"G/CM3", "G/CC", "GM/CC", "GR/CC", "G/C3", "GRCC"}, false, 1.95, 2.95},
      {{"KG/M3"}, false, 1950, 2950}}},
    {Family::PhotoelectricFactor,
     {"photoelectric factor", TrackGroup::Own, "#b03a7a", ""},
     {"PEF", "PE", "PEFZ", "PEF8", "PDPE"},
     {{{"B/E", "BARN/E", "BARNS/E", "BARNS/ELECTRON", ""}, false, 0, 10}}},
    {Family::Sonic,
     {"sonic", TrackGroup::Own, "#7d3c98", ""},
     {"DT", "AC", "DTC", "DTCO", "DTP", "DTL", "DTLN", "DT4P", "SONIC"},
     {{{"US/FT", "US/F", "USEC/FT", "USEC/F", "USFT"}, false, 140, 40},
      {{"US/M", "USEC/M"}, false, 460, 130}}},
};

// Stands for Family::Other, which has no row in the table.
const FamilyStyle kOtherStyle = {"other", TrackGroup::Own, "#2c3e8c", ""};

bool NamesFamily(const std::string& mnem, const char* name) {
  const std::string n = name;
  // A mnemonic shorter than name fails here too, so after the next test mnem[n.size()] is a real
  // character. GR:1 matches GR through its colon, while GRX goes on to an X and is refused.
  if (mnem.compare(0, n.size(), n) != 0) return false;
  if (mnem.size() == n.size()) return true;
  const auto next = static_cast<unsigned char>(mnem[n.size()]);
  return next == '_' || next == ':' || next == '.' || next == '[' || std::isdigit(next);
}

}  // namespace

std::string NormalUnit(const char* unit) {
  std::string out;
  for (const char* p = unit; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    // Only the C2 is dropped here; the B5 comes round next and becomes the U. Left in, the C2
    // would stay in the result and the unit would match no spelling.
    if (c == 0xC2 && static_cast<unsigned char>(p[1]) == 0xB5) continue;  // UTF-8 micro sign
    if (c == 0xB5 || c == 0xCE) {  // Latin-1 micro sign, or the lead byte of a Greek mu
      out += 'U';
      // Skips the second byte of the mu; testing p[1] keeps the loop from stepping over the
      // terminator when the text ends here.
      if (c == 0xCE && p[1]) ++p;
    } else if (c != ' ' && c != '.' && c != '-' && c != '_' && c != '\t') {
      out += AsciiUpper(static_cast<char>(c));
    }
  }
  return out;
}

CurveClass ClassifyCurve(const char* mnem, const char* unit) {
  const std::string m = AsciiUpper(mnem);
  const std::string u = NormalUnit(unit);
  for (const FamilyRow& row : kFamilies) {
    bool named = false;
    for (const char* name : row.mnemonics) named = named || NamesFamily(m, name);
    if (!named) continue;
    CurveClass kind;
    kind.family = row.family;
    for (const UnitScale& s : row.scales) {
      for (const char* spelling : s.units) {
        if (u == spelling) kind.scale = {true, s.log, s.left, s.right};
      }
    }
    // The first row that names the curve settles the family, even when the unit is unknown: GR in
    // CPS comes back as GammaRay with scale.fixed still false.
    return kind;
  }
  return {};
}

const FamilyStyle& StyleOf(Family family) {
  for (const FamilyRow& row : kFamilies) {
    if (row.family == family) return row.style;
  }
  return kOtherStyle;
}

}  // namespace lasload

// The wells row: the fields the field loader finds, then the well's identity and location read
// from its header items.
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "catalog/CanonicalUnits.h"
#include "catalog/CatalogRows.h"
#include "catalog/CatalogValues.h"
#include "catalog/WellLocation.h"
#include "dbload/DBLoadField.h"
#include "dbload/DBLoader.h"
#include "export/TextOut.h"
#include "host/LoadFile.h"
#include "util/NumericText.h"
#include "util/StringUtils.h"
#include "wellmodel/HuxDekWell.h"
#include "wellmodel/NullValue.h"

namespace lasload_catalog {

namespace {

// The identity columns, and the item mnemonics each is read from.
struct IdentityField {
  const char* column;
  enum { Text, Number, Latitude, Longitude, Unit } as;
  std::vector<const char*> names;
};

const std::vector<IdentityField>& IdentityFields() {
  static const std::vector<IdentityField> fields = {
      {"latitude_text", IdentityField::Text, {"LATI", "LAT", "LATITUDE"}},
      {"longitude_text", IdentityField::Text, {"LONG", "LON", "LONGITUDE"}},
      {"latitude", IdentityField::Latitude, {"LATI", "LAT", "LATITUDE"}},
      {"longitude", IdentityField::Longitude, {"LONG", "LON", "LONGITUDE"}},
      {"x", IdentityField::Number, {"X", "XCOORD", "EAST", "EASTING"}},
      {"x_unit", IdentityField::Unit, {"X", "XCOORD", "EAST", "EASTING"}},
      {"y", IdentityField::Number, {"Y", "YCOORD", "NORT", "NORTH", "NORTHING"}},
      {"y_unit", IdentityField::Unit, {"Y", "YCOORD", "NORT", "NORTH", "NORTHING"}},
      {"gdat", IdentityField::Text, {"GDAT"}},
      {"hzcs", IdentityField::Text, {"HZCS"}},
      {"ekb", IdentityField::Number, {"EKB", "KB"}},
      {"edf", IdentityField::Number, {"EDF", "DF"}},
      {"egl", IdentityField::Number, {"EGL", "GL"}},
      {"elev", IdentityField::Number, {"ELEV", "ELEVATION"}},
      {"elevation_unit", IdentityField::Unit, {"EKB", "EDF", "EGL", "ELEV", "KB", "DF", "GL"}},
      {"total_depth", IdentityField::Number, {"TD", "TDD", "TDL", "DTD"}},
      {"api", IdentityField::Text, {"API"}},
  };
  return fields;
}

// The wells row's columns the row is given apart from its fields.
constexpr std::size_t kDepthUnit = PositionOf(kWellsTable, "depth_unit");
constexpr std::size_t kSamples = PositionOf(kWellsTable, "samples");
constexpr std::size_t kFieldsFound = PositionOf(kWellsTable, "fields_found");
constexpr std::size_t kDepthUnitNormal = PositionOf(kWellsTable, "depth_unit_normal");

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The ~Well and ~Parameter items by mnemonic in upper case, the first of each name, made once a
// file: the identity's lookups are many.
class HeaderIndex {
 public:
  explicit HeaderIndex(const lasload::LoadOutcome& outcome) {
    for (const lasload::HeaderItem& item : outcome.headerItems) {
      if (item.section == 'W' || item.section == 'P')
        (item.section == 'W' ? m_well : m_param).emplace(AsciiUpper(item.mnemonic), &item);
    }
  }
  // The first ~Well item, else ~Parameter item (unless only ~Well), of one of the names, in the
  // names' order.
  const lasload::HeaderItem* Find(const std::vector<const char*>& names,
                                  bool wellOnly = false) const {
    for (const auto* section : {&m_well, &m_param}) {
      if (wellOnly && section != &m_well) continue;
      for (const char* name : names) {
        const auto found = section->find(name);
        if (found != section->end()) return found->second;
      }
    }
    return nullptr;
  }

 private:
  std::unordered_map<std::string, const lasload::HeaderItem*> m_well, m_param;
};

// The depth unit normalised, then each identity column: as given, or read as a number.
void AddIdentity(Row& row, const lasload::LoadOutcome& outcome, const HeaderIndex& items) {
  const std::string depth = CanonicalDepthUnit(outcome.reader.depthUnit.c_str());
  if (!depth.empty()) row[kDepthUnitNormal] = Text(depth);
  for (const IdentityField& field : IdentityFields()) {
    const lasload::HeaderItem* item = items.Find(field.names);
    const std::string value = item ? Trimmed(item->value) : std::string();
    Value& cell = row[PositionOf(kWellsTable, field.column)];
    if (!item) {
    } else if (field.as == IdentityField::Text) {
      if (!value.empty()) cell = Header(value.c_str());
    } else if (field.as == IdentityField::Unit) {
      if (!item->unit.empty()) cell = Header(item->unit.c_str());
    } else if (field.as == IdentityField::Number) {
      cell = NumberText(CString(value.c_str()));
    } else {
      // A value put after the colon ("LATI .DEG LATITUDE: 37 42 55 N") is read there.
      const bool latitude = field.as == IdentityField::Latitude;
      std::optional<double> degrees = DegreesOf(value, latitude);
      if (!degrees) degrees = DegreesOf(Trimmed(item->description), latitude);
      if (degrees) cell = *degrees;
    }
  }
}

// A field of the wells table: the names it is looked up by, in order. A field whose column is
// REAL is read as a number.
struct WellField {
  const char* column;
  std::vector<const char*> names;
  bool range;  // STRT, STOP, STEP: the reader makes them from -999.25 when the file lacks them
};

const std::vector<WellField>& WellFields() {
  static const std::vector<WellField> fields = {
      {"well", {"WELL"}, false},
      {"company", {"COMP", "COMPANY"}, false},
      {"field", {"FLD", "FIELD"}, false},
      {"location", {"LOC", "LOCATION"}, false},
      {"province", {"PROV", "STAT", "STATE"}, false},
      {"county", {"CNTY", "COUNTY"}, false},
      {"country", {"CTRY", "COUNTRY"}, false},
      {"uwi", {"UWI", "API"}, false},
      {"service_company", {"SRVC", "SERVICE"}, false},
      {"log_date", {"DATE", "LDAT"}, false},
      {"strt", {"STRT", "START", "STAR"}, true},
      {"stop", {"STOP", "END"}, true},
      {"step", {"STEP", "INC"}, true},
      {"null_value", {"NULL", "NULLVAL", "ABSENT"}, false},
  };
  return fields;
}

// A binding's default on a miss: no header value is one control character long.
const char kMissing[] = "\x01";

}  // namespace

// The wells row: every field through the field loader, each looked up among the text items and
// then among the numeric ones (a value that reads as a number is a numeric item, a WELL or UWI of
// digits too; a STRT that does not is a text item). The loader's list of matched names is one
// object for the process: it is emptied after each file, under a lock, since rows are built on
// several threads.
Row WellRow(HuxDekWell& well, const lasload::LoadOutcome& outcome) {
  // A LAS file's range is what its header says, whether or not the data were read (the well's
  // own is made from the data when the header gives none).
  const bool asRead = outcome.format == lasload::InputFormat::Las && outcome.reader.headerLocated;
  const double readRange[] = {outcome.reader.start, outcome.reader.stop, outcome.reader.step};
  int range = 0;
  const HeaderIndex items(outcome);
  const std::vector<WellField>& fields = WellFields();
  std::vector<CString> fromInfo(fields.size()), fromParam(fields.size());
  std::vector<std::unique_ptr<DBLoadField>> bindings;
  for (std::size_t f = 0; f < fields.size(); ++f) {
    for (auto [target, section] : {std::pair{&fromInfo[f], DBLoadField::InfoSection},
                                   std::pair{&fromParam[f], DBLoadField::ParamSection}}) {
      auto binding = std::make_unique<DBLoadField>(*target, section, fields[f].names[0]);
      for (std::size_t n = 1; n < fields[f].names.size(); ++n)
        binding->AddSynonym(fields[f].names[n]);
      binding->AddDefault(kMissing);
      bindings.push_back(std::move(binding));
    }
  }
  std::string found;
  {
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    DBLoader loader(well);
    for (auto& binding : bindings) loader.AddField(*binding);
    CStringList& matched = DBLoader::GetLoadedFields();
    matched.RemoveAll();
    loader.LoadTable();
    for (POSITION pos = matched.GetHeadPosition(); pos;)
      found += (found.empty() ? "" : " ") + matched.GetNext(pos).str();
    matched.RemoveAll();
  }
  Row row(WellColumns().size());
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const bool info = fromInfo[f] != kMissing;
    const bool param = fromParam[f] != kMissing;
    const std::size_t at = PositionOf(kWellsTable, fields[f].column);
    if (std::string_view(kWellsTable.columns[at].type) != "REAL") {
      row[at] = info ? Header(fromInfo[f]) : param ? Header(fromParam[f]) : Value{};
      continue;
    }
    if (fields[f].range && asRead) {
      // The reader takes STRT alone; a synonym's item is read as the field loader would.
      const double read = readRange[range++];
      Value number = read == kDekNullValue ? Value{} : Real(read);
      const lasload::HeaderItem* item = items.Find(fields[f].names, true);
      if (std::holds_alternative<std::monostate>(number) && item)
        number = NumberText(CString(Trimmed(item->value).c_str()));
      if (std::holds_alternative<double>(number) && std::get<double>(number) == kDekNullValue)
        number = Value{};
      row[at] = number;
      continue;
    }
    Value number = param ? NumberText(fromParam[f]) : Value{};
    if (fields[f].range && std::holds_alternative<double>(number) &&
        std::get<double>(number) == kDekNullValue)
      number = Value{};
    if (std::holds_alternative<std::monostate>(number) && info) number = NumberText(fromInfo[f]);
    row[at] = number;
  }
  row[kDepthUnit] = Header(outcome.reader.depthUnit.c_str());
  row[kSamples] = Int(well.GetNumSamples());
  row[kFieldsFound] = Text(found);
  AddIdentity(row, outcome, items);
  return row;
}

}  // namespace lasload_catalog

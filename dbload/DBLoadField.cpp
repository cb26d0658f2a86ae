/*
 * Ties a caller's text or number variable to an item of a well's info or parameter section and
 * fills it on request. Names are tried in the order they were added, and the first item found
 * supplies the value. Synonyms, defaults and description or unit targets count only if set before
 * Load, which writes through stored addresses, so the caller's variables must still exist then.
 */
#include "dbload/DBLoadField.h"

#include "wellmodel/HuxDekParam.h"
#include "wellmodel/HuxDekWell.h"

namespace {

// Function-local, so that a binding built during a host's static initialisation still finds it.
CString& PlaceholderText() {
  static CString text;
  return text;
}

// Built at library start as well, like the list of matched names (dbload/DBLoader.h).
[[maybe_unused]] const CString& s_startUp = PlaceholderText();

// Constant-initialised to zero before any code runs.
double s_placeholderNumber = 0.0;

}  // namespace

// Kind 0 is text and kind 1 a number; the pointer of the other kind gets a shared placeholder, so
// neither is null.
DBLoadField::DBLoadField(CString& target, Section section, const char* name)
    : m_nKind(0), m_pText(&target), m_pNumber(&s_placeholderNumber), m_section(section) {
  Empty();
  m_names.AddTail(name);
}

DBLoadField::DBLoadField(double& target, Section section, const char* name)
    : m_nKind(1), m_pText(&PlaceholderText()), m_pNumber(&target), m_section(section) {
  Empty();
  m_names.AddTail(name);
}

DBLoadField::~DBLoadField() = default;

void DBLoadField::Empty() {
  m_pDesc = nullptr;
  m_pUnit = nullptr;
  m_bDefaultSet = 0;
}

void DBLoadField::GetDesc(CString& destination) { m_pDesc = &destination; }

void DBLoadField::GetUnit(CString& destination) { m_pUnit = &destination; }

void DBLoadField::AddDefault(const char* text) {
  m_bDefaultSet = 1;
  m_strDefault = text;
}

void DBLoadField::AddDefault(double value) {
  m_bDefaultSet = 1;
  m_bDefaultNumber = 1;
  m_dDefault = value;
}

void DBLoadField::AddSynonym(const char* name) { m_names.AddTail(name); }

// Returns 0 when no name matches, even if a default was stored; the description, unit and
// matchedName targets then keep their old contents.
int DBLoadField::Load(HuxDekWell& well, CString* matchedName) {
  for (POSITION pos = m_names.GetHeadPosition(); pos;) {
    // GetNext also advances pos, so the continue below moves on to the next synonym.
    const CString& name = m_names.GetNext(pos);
    HuxDekParam* item = GetParam(well, name);
    if (!item) continue;
    GetInformation(item);
    if (matchedName) *matchedName = name;
    return 1;
  }
  if (m_bDefaultSet) {
    if (m_nKind == 0) {
      *m_pText = m_strDefault;
    } else if (m_bDefaultNumber) {
      *m_pNumber = m_dDefault;
    }
  }
  return 0;
}

HuxDekParam* DBLoadField::GetParam(HuxDekWell& well, const char* name) {
  switch (m_section) {
    case InfoSection:
      return well.GetInfo(name);
    case ParamSection:
      return well.GetParam(name);
  }
  return nullptr;
}

void DBLoadField::GetInformation(HuxDekParam* item) {
  if (m_nKind == 1) {
    *m_pNumber = static_cast<double>(item->GetValue());
  } else {
    item->GetValue(*m_pText);
  }
  if (m_pDesc) *m_pDesc = item->GetDesc();
  if (m_pUnit) *m_pUnit = item->GetUnit();
}

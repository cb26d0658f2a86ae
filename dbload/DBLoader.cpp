#include "dbload/DBLoader.h"

#include "dbload/DBLoadField.h"
#include "platform/CString.h"

namespace {

// Builds the list at library start even when no host code asks for it early, so that it
// outlives every static object constructed after the library's own.
[[maybe_unused]] const CStringList& s_startUp = DBLoader::GetLoadedFields();

}  // namespace

CStringList& DBLoader::s_loadedFields() {
  static CStringList list;
  return list;
}

CStringList& DBLoader::GetLoadedFields() { return s_loadedFields(); }

DBLoader::DBLoader(HuxDekWell& well) : m_pWell(&well) {}

DBLoader::~DBLoader() = default;

void DBLoader::AddField(DBLoadField& field) { m_fields.AddTail(&field); }

void DBLoader::LoadTable() {
  CString matched;
  for (POSITION pos = m_fields.GetHeadPosition(); pos;) {
    DBLoadField* field = static_cast<DBLoadField*>(m_fields.GetNext(pos));
    if (field->Load(*m_pWell, &matched)) s_loadedFields().AddTail(matched);
  }
}

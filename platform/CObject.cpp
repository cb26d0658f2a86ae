/*
 * Answers run-time type questions by walking base-class records, and finds classes by name in a
 * process-wide list. Register and Unregister maintain the list that FromName scans, while
 * IsDerivedFrom follows only the base pointers and so also works for unregistered records.
 */
#include "platform/CObject.h"

#include <cstring>
#include <vector>

#include "platform/CDumpContext.h"

namespace {

std::vector<const CRuntimeClass*>& Registry() {
  // Built on first use, so registration objects in other source files can run during static
  // initialisation in any order.
  static std::vector<const CRuntimeClass*> records;
  return records;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};

int CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* r = this; r; r = r->m_pBaseClass) {
    if (r == base) return 1;
  }
  return 0;
}

void CRuntimeClass::Register(const CRuntimeClass* record) {
  auto& records = Registry();
  for (const CRuntimeClass* r : records) {
    // A record is held once however often it is registered, so a single Unregister removes it.
    if (r == record) return;
  }
  records.push_back(record);
}

void CRuntimeClass::Unregister(const CRuntimeClass* record) {
  auto& records = Registry();
  for (auto it = records.begin(); it != records.end(); ++it) {
    if (*it == record) {
      records.erase(it);
      return;
    }
  }
}

const CRuntimeClass* CRuntimeClass::FromName(const char* name) {
  if (!name) return nullptr;
  for (const CRuntimeClass* r : Registry()) {
    if (std::strcmp(r->m_lpszClassName, name) == 0) return r;
  }
  return nullptr;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

void CObject::Dump(CDumpContext& dc) const {
  dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << static_cast<const void*>(this)
     << "\n";
}

int AfxIsValidAddress(const void* address, std::size_t bytes, int) {
  return address != nullptr || bytes == 0 ? 1 : 0;
}

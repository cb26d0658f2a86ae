#include "util/NSafeObject.h"

namespace {

// The start-up object: registers the class when the library is loaded.
const bool s_bRegistered = (NSafeObject::EnsureRegistered(), true);

}  // namespace

const CRuntimeClass NSafeObject::classNSafeObject = {
    "NSafeObject", sizeof(NSafeObject), 1, &NSafeObject::CreateObject, &CObject::classCObject};

NSafeObject::~NSafeObject() {
  // Written through a volatile access so that the stamp survives the compiler's removal of
  // stores into an object whose life is ending: a stale pointer then reads StateDestroyed.
  *static_cast<volatile std::int16_t*>(&m_nState) = StateDestroyed;
}

const CRuntimeClass* NSafeObject::GetRuntimeClass() const { return &classNSafeObject; }

void NSafeObject::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive << static_cast<std::int32_t>(0) << m_nState;
  } else {
    std::int32_t reserved = 0;
    archive >> reserved >> m_nState;
  }
}

int NSafeObject::IsValid() const {
  if (!AfxIsValidAddress(this, sizeof(NSafeObject), 1)) return 0;
  return m_nState != StateNotReady && m_nState != StateDestroyed ? 1 : 0;
}

CObject* NSafeObject::CreateObject() { return new NSafeObject; }

void NSafeObject::EnsureRegistered() {
  // A function-local object: constructed on the first call whatever the order of static
  // initialisation, destroyed (unregistering the class) at exit.
  static const CClassRegistration registration(&classNSafeObject);
}

CArchive& operator>>(CArchive& archive, NSafeObject*& object) {
  NSafeObject::EnsureRegistered();
  CObject* read = archive.ReadObject(&NSafeObject::classNSafeObject);
  // ReadObject has checked the kind against the required record.
  object = static_cast<NSafeObject*>(read);
  return archive;
}

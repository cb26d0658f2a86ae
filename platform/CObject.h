// CObject and run-time class records.
//
// Every serialisable or kind-queried class of the library derives from CObject and may own a
// CRuntimeClass record: its name, object size, schema number, an optional factory and its base
// class. Records with a factory can be registered in one process-wide registry, so that an
// archive can recreate an object from the class name it stored (CArchive::ReadObject).
// The registry is not locked: register at start-up, before threads exist.
#pragma once

#include <cstddef>

class CArchive;
class CDumpContext;
class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  unsigned int m_wSchema;           // 0xFFFF: not serialisable
  CObject* (*m_pfnCreateObject)();  // null: not dynamically creatable
  const CRuntimeClass* m_pBaseClass;

  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  // 1 when this class is the given one or derives from it.
  int IsDerivedFrom(const CRuntimeClass* base) const;

  // The process-wide registry of creatable classes.
  static void Register(const CRuntimeClass* record);
  static void Unregister(const CRuntimeClass* record);
  static const CRuntimeClass* FromName(const char* name);
};

class CObject {
 public:
  virtual const CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = default;
  virtual void Serialize(CArchive& archive);
  virtual void AssertValid() const {}
  virtual void Dump(CDumpContext& dc) const;

  int IsKindOf(const CRuntimeClass* record) const {
    return GetRuntimeClass()->IsDerivedFrom(record);
  }

  static const CRuntimeClass classCObject;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

// Registers a record for the lifetime of this object (the library's start-up objects).
class CClassRegistration {
 public:
  explicit CClassRegistration(const CRuntimeClass* record) : m_pRecord(record) {
    CRuntimeClass::Register(record);
  }
  ~CClassRegistration() { CRuntimeClass::Unregister(m_pRecord); }
  CClassRegistration(const CClassRegistration&) = delete;
  CClassRegistration& operator=(const CClassRegistration&) = delete;

 private:
  const CRuntimeClass* m_pRecord;
};

// 1 when [address, address + bytes) is a usable memory range: on this platform, a non-null
// address (the pointer cannot be probed portably without undefined behaviour).
int AfxIsValidAddress(const void* address, std::size_t bytes, int readWrite = 1);

/*
 * Stores integers and objects as bytes in memory and loads them back. An archive works in one
 * direction, set by its constructor: everything stored is appended to m_bytes through Write, and
 * everything loaded comes through Read, which moves m_nPos forward. Loading must ask for the same
 * widths in the same order as storing wrote them, since plain integers carry no type mark.
 */
#include "platform/CArchive.h"

#include <cstring>
#include <memory>
#include <string>

#include "platform/CException.h"

CArchive::CArchive() : m_mode(store) {}

CArchive::CArchive(const void* data, std::size_t size)
    : m_mode(load),
      m_bytes(static_cast<const unsigned char*>(data),
              static_cast<const unsigned char*>(data) + size) {}

void CArchive::Write(const void* data, std::size_t size) {
  if (m_mode != store) throw CArchiveException(CArchiveException::generic);
  const auto* p = static_cast<const unsigned char*>(data);
  m_bytes.insert(m_bytes.end(), p, p + size);
}

void CArchive::Read(void* data, std::size_t size) {
  if (m_mode != load) throw CArchiveException(CArchiveException::generic);
  // m_nPos never passes the size, so the subtraction cannot wrap, as adding size to the position
  // could. A short read throws before anything is copied or moved.
  if (size > m_bytes.size() - m_nPos) throw CArchiveException(CArchiveException::endOfFile);
  if (size) std::memcpy(data, m_bytes.data() + m_nPos, size);
  m_nPos += size;
}

CArchive& CArchive::Put(std::uint64_t v, int bytes) {
  unsigned char b[8];
  // Shifting puts the low byte first whatever the machine's byte order: 0x1234 in two bytes is 34
  // 12. bytes must not exceed 8, the size of b.
  for (int i = 0; i < bytes; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
  Write(b, static_cast<std::size_t>(bytes));
  return *this;
}

std::uint64_t CArchive::Get(int bytes) {
  unsigned char b[8];
  Read(b, static_cast<std::size_t>(bytes));
  std::uint64_t v = 0;
  // Widened before the shift, as an int could not be shifted by 32 or more.
  for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
  return v;
}

void CArchive::WriteObject(const CObject* object) {
  if (!object) {
    *this << static_cast<std::uint16_t>(0);
    return;
  }
  const CRuntimeClass* rc = object->GetRuntimeClass();
  const std::size_t len = std::strlen(rc->m_lpszClassName);
  *this << static_cast<std::uint16_t>(0xFFFF) << static_cast<std::uint16_t>(rc->m_wSchema)
        << static_cast<std::uint16_t>(len);
  Write(rc->m_lpszClassName, len);
  const_cast<CObject*>(object)->Serialize(*this);  // Serialize is non-const on the platform
}

CObject* CArchive::ReadObject(const CRuntimeClass* required) {
  std::uint16_t tag = 0;
  *this >> tag;
  if (tag == 0) return nullptr;
  if (tag != 0xFFFF) throw CArchiveException(CArchiveException::badClass);
  std::uint16_t schema = 0;
  std::uint16_t len = 0;
  *this >> schema >> len;
  std::string name(len, '\0');
  Read(&name[0], len);
  const CRuntimeClass* rc = CRuntimeClass::FromName(name.c_str());
  if (!rc || !rc->m_pfnCreateObject) throw CArchiveException(CArchiveException::badClass);
  if (required && !rc->IsDerivedFrom(required))
    throw CArchiveException(CArchiveException::badClass);
  if (rc->m_wSchema != schema) throw CArchiveException(CArchiveException::badSchema);
  // Held here so that the object is freed if Serialize throws; release then hands it to the
  // caller.
  std::unique_ptr<CObject> object(rc->CreateObject());
  if (!object) throw CArchiveException(CArchiveException::badClass);
  object->Serialize(*this);
  return object.release();
}

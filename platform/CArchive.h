// CArchive: a storing or loading archive over bytes in memory, integers little-endian.
//
// Object form written by WriteObject and read by ReadObject: a 16-bit tag (0 for a null pointer,
// 0xFFFF for an object), the 16-bit schema, the 16-bit length of the class name and its bytes,
// then what the object's Serialize writes. ReadObject creates the object through the registered
// run-time class of that name and throws CArchiveException when the class is unknown, not
// creatable, of another schema, or not of the required kind, and when the bytes run out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/CObject.h"

class CArchive {
 public:
  enum Mode { store = 0, load = 1 };

  // A storing archive that collects bytes (GetBytes).
  CArchive();
  // A loading archive over a copy of the given bytes.
  CArchive(const void* data, std::size_t size);

  int IsStoring() const { return m_mode == store ? 1 : 0; }
  int IsLoading() const { return m_mode == load ? 1 : 0; }
  const std::vector<unsigned char>& GetBytes() const { return m_bytes; }

  void Write(const void* data, std::size_t size);
  void Read(void* data, std::size_t size);  // throws CArchiveException(endOfFile) when short

  CArchive& operator<<(std::int8_t v) {
    return Put(static_cast<std::uint64_t>(static_cast<std::uint8_t>(v)), 1);
  }
  CArchive& operator<<(std::uint8_t v) { return Put(v, 1); }
  CArchive& operator<<(std::int16_t v) { return Put(static_cast<std::uint16_t>(v), 2); }
  CArchive& operator<<(std::uint16_t v) { return Put(v, 2); }
  CArchive& operator<<(std::int32_t v) { return Put(static_cast<std::uint32_t>(v), 4); }
  CArchive& operator<<(std::uint32_t v) { return Put(v, 4); }
  CArchive& operator>>(std::int8_t& v) { return GetInto(v); }
  CArchive& operator>>(std::uint8_t& v) { return GetInto(v); }
  CArchive& operator>>(std::int16_t& v) { return GetInto(v); }
  CArchive& operator>>(std::uint16_t& v) { return GetInto(v); }
  CArchive& operator>>(std::int32_t& v) { return GetInto(v); }
  CArchive& operator>>(std::uint32_t& v) { return GetInto(v); }

  void WriteObject(const CObject* object);
  // The caller owns the object returned (null when a null pointer was stored).
  CObject* ReadObject(const CRuntimeClass* required);

 private:
  CArchive& Put(std::uint64_t v, int bytes);
  std::uint64_t Get(int bytes);
  // An integer of sizeof(T) bytes read into v.
  template <class T>
  CArchive& GetInto(T& v) {
    v = static_cast<T>(Get(static_cast<int>(sizeof(T))));
    return *this;
  }

  Mode m_mode;
  std::vector<unsigned char> m_bytes;
  std::size_t m_nPos = 0;
};

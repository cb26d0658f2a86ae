// A hash map from text keys to values with the platform's interface: the common core of
// CMapStringToOb and CMapStringToPtr. Iteration (GetStartPosition, GetNextAssoc) runs in the
// order the keys were first added. Positions stay valid until their key is removed.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/CString.h"
#include "platform/PlatformList.h"

template <class V>
class CPlatformMap {
 public:
  explicit CPlatformMap(int blockSize = 10) { (void)blockSize; }
  CPlatformMap(const CPlatformMap&) = delete;
  CPlatformMap& operator=(const CPlatformMap&) = delete;

  int GetCount() const { return static_cast<int>(m_map.size()); }
  int GetSize() const { return GetCount(); }
  int IsEmpty() const { return m_map.empty() ? 1 : 0; }

  // 1 and the value when the key is present, else 0 and value untouched.
  int Lookup(const char* key, V& value) const {
    const auto it = m_map.find(key ? key : "");
    if (it == m_map.end()) return 0;
    value = it->second->value;
    return 1;
  }

  void SetAt(const char* key, V value) { (*this)[key] = value; }

  V& operator[](const char* key) {
    std::string k(key ? key : "");
    auto it = m_map.find(k);
    if (it != m_map.end()) return it->second->value;
    auto entry = std::make_unique<Entry>();
    entry->key = k.c_str();
    entry->prev = m_pTail;
    Entry* raw = entry.get();
    if (m_pTail)
      m_pTail->next = raw;
    else
      m_pHead = raw;
    m_pTail = raw;
    m_map.emplace(std::move(k), std::move(entry));
    return raw->value;
  }

  int RemoveKey(const char* key) {
    const auto it = m_map.find(key ? key : "");
    if (it == m_map.end()) return 0;
    Entry* e = it->second.get();
    if (e->prev)
      e->prev->next = e->next;
    else
      m_pHead = e->next;
    if (e->next)
      e->next->prev = e->prev;
    else
      m_pTail = e->prev;
    m_map.erase(it);
    return 1;
  }

  void RemoveAll() {
    m_map.clear();
    m_pHead = m_pTail = nullptr;
  }

  POSITION GetStartPosition() const { return reinterpret_cast<POSITION>(m_pHead); }

  void GetNextAssoc(POSITION& pos, CString& key, V& value) const {
    const Entry* e = reinterpret_cast<const Entry*>(pos);
    key = e->key;
    value = e->value;
    pos = reinterpret_cast<POSITION>(e->next);
  }

 private:
  struct Entry {
    CString key;
    V value{};
    Entry* next = nullptr;
    Entry* prev = nullptr;
  };
  std::unordered_map<std::string, std::unique_ptr<Entry>> m_map;
  Entry* m_pHead = nullptr;
  Entry* m_pTail = nullptr;
};

// A growable array with the platform's index interface: the common core of CStringArray and
// CObArray. Indexes outside the array are a caller error; GetAt/SetAt/ElementAt check them with
// an assertion in debug builds only, like the platform they stand in for.
#pragma once

#include <cassert>
#include <vector>

template <class T>
class CPlatformArray {
 public:
  int GetSize() const { return static_cast<int>(m_a.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  int IsEmpty() const { return m_a.empty() ? 1 : 0; }

  // New elements are value-initialised; growBy is accepted and left to the container.
  void SetSize(int size, int growBy = -1) {
    (void)growBy;
    m_a.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  }

  const T& GetAt(int i) const {
    assert(InRange(i));
    return m_a[static_cast<std::size_t>(i)];
  }
  T& ElementAt(int i) {
    assert(InRange(i));
    return m_a[static_cast<std::size_t>(i)];
  }
  void SetAt(int i, const T& value) {
    assert(InRange(i));
    m_a[static_cast<std::size_t>(i)] = value;
  }
  const T& operator[](int i) const { return GetAt(i); }
  T& operator[](int i) { return ElementAt(i); }

  int Add(const T& value) {
    m_a.push_back(value);
    return GetSize() - 1;
  }
  void InsertAt(int i, const T& value, int count = 1) {
    if (i < 0) i = 0;
    if (i > GetSize()) m_a.resize(static_cast<std::size_t>(i));
    m_a.insert(m_a.begin() + i, count > 0 ? static_cast<std::size_t>(count) : 0, value);
  }
  void RemoveAt(int i, int count = 1) {
    if (i < 0 || count <= 0 || i >= GetSize()) return;
    const int end = i + count > GetSize() ? GetSize() : i + count;
    m_a.erase(m_a.begin() + i, m_a.begin() + end);
  }
  void RemoveAll() { m_a.clear(); }

  T* GetData() { return m_a.data(); }
  const T* GetData() const { return m_a.data(); }

 private:
  bool InRange(int i) const { return i >= 0 && i < GetSize(); }
  std::vector<T> m_a;
};

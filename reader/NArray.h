// NArray: a growable array of one element type that keeps its storage when emptied.
//
// Every slot of the storage holds a constructed element, also beyond the size in use, so that
// an append assigns into an existing element: a string slot keeps the text buffer it grew
// before, and refilling an emptied array allocates nothing while it stays within its capacity.
// When an append finds the array full, the storage grows by the grow-by step (250 unless told
// otherwise), moving the elements in use over. Indexes outside 0 .. GetSize() - 1 are a caller
// error (checked by an assertion in debug builds).
#pragma once

#include <cassert>
#include <memory>
#include <utility>

template <class T>
class NArray {
 public:
  static constexpr int kDefaultGrowBy = 250;

  explicit NArray(int growBy = kDefaultGrowBy) : m_nGrowBy(growBy > 0 ? growBy : kDefaultGrowBy) {}
  NArray(const NArray&) = delete;
  NArray& operator=(const NArray&) = delete;
  virtual ~NArray() = default;

  // Assigns the other array's elements in use to the same indexes here; changes neither size
  // nor capacity. Elements beyond this array's capacity are not copied.
  virtual void CopyFrom(const NArray& other) {
    const int n = other.m_nSize < m_nCapacity ? other.m_nSize : m_nCapacity;
    for (int i = 0; i < n; ++i) m_pData[i] = other.m_pData[i];
  }
  // Destroys the elements and releases the storage.
  virtual void RemoveAll() {
    m_pData.reset();
    m_nSize = 0;
    m_nCapacity = 0;
  }

  int GetSize() const { return m_nSize; }
  int GetCapacity() const { return m_nCapacity; }
  int GetGrowBy() const { return m_nGrowBy; }

  // Replaces the storage by storage for n elements (never fewer than are in use).
  void Reserve(int n) { Reallocate(n > m_nSize ? n : m_nSize); }

  // Appends one element and returns it, for the caller to assign: the slot keeps whatever
  // storage its element had.
  T& Append() {
    if (m_nSize == m_nCapacity) Reallocate(m_nCapacity + m_nGrowBy);
    return m_pData[m_nSize++];
  }
  void Add(const T& value) { Append() = value; }
  // Appends count elements (none for a count below 1) and returns the first, for the caller to
  // fill; grows by as many grow-by steps as they need.
  T* Extend(int count) {
    if (count < 0) count = 0;
    if (count > m_nCapacity - m_nSize) {
      const int steps = (m_nSize + count - m_nCapacity + m_nGrowBy - 1) / m_nGrowBy;
      Reallocate(m_nCapacity + steps * m_nGrowBy);
    }
    T* first = m_pData.get() + m_nSize;
    m_nSize += count;
    return first;
  }

  // Sets the size to 0; storage, capacity and the elements' own storage stay.
  void Empty() { m_nSize = 0; }
  // Drops the elements from index size on (a size outside 0 .. GetSize() changes nothing).
  void Truncate(int size) {
    if (size >= 0 && size < m_nSize) m_nSize = size;
  }

  T* GetData() { return m_pData.get(); }
  const T* GetData() const { return m_pData.get(); }

  T& operator[](int i) {
    assert(i >= 0 && i < m_nSize);
    return m_pData[i];
  }
  const T& operator[](int i) const {
    assert(i >= 0 && i < m_nSize);
    return m_pData[i];
  }

 private:
  void Reallocate(int capacity) {
    std::unique_ptr<T[]> data = std::make_unique<T[]>(static_cast<std::size_t>(capacity));
    for (int i = 0; i < m_nSize; ++i) data[i] = std::move(m_pData[i]);
    m_pData = std::move(data);
    m_nCapacity = capacity;
  }

  std::unique_ptr<T[]> m_pData;
  int m_nSize = 0;
  int m_nCapacity = 0;
  int m_nGrowBy;
};

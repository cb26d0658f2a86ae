// A doubly linked list whose nodes are allocated in blocks and recycled through a free list:
// the common core of CStringList and CObList. Positions (POSITION) are node addresses; they stay
// valid until that node is removed. Removing keeps the node's block for reuse, so a list that is
// emptied and refilled allocates nothing more once its blocks exist.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

struct CPositionTag;
using POSITION = CPositionTag*;

template <class T>
class CPlatformList {
 public:
  explicit CPlatformList(int blockSize = 10) : m_nBlockSize(blockSize > 0 ? blockSize : 10) {}
  CPlatformList(const CPlatformList&) = delete;
  CPlatformList& operator=(const CPlatformList&) = delete;
  ~CPlatformList() { RemoveAll(); }

  int GetCount() const { return m_nCount; }
  int GetSize() const { return m_nCount; }
  int IsEmpty() const { return m_nCount == 0 ? 1 : 0; }

  POSITION GetHeadPosition() const { return ToPos(m_pHead); }
  POSITION GetTailPosition() const { return ToPos(m_pTail); }

  T& GetHead() { return m_pHead->value; }
  const T& GetHead() const { return m_pHead->value; }
  T& GetTail() { return m_pTail->value; }
  const T& GetTail() const { return m_pTail->value; }

  // Returns the element at pos and moves pos to the next one (null after the tail).
  T& GetNext(POSITION& pos) {
    Node* n = ToNode(pos);
    pos = ToPos(n->next);
    return n->value;
  }
  const T& GetNext(POSITION& pos) const {
    Node* n = ToNode(pos);
    pos = ToPos(n->next);
    return n->value;
  }
  T& GetPrev(POSITION& pos) {
    Node* n = ToNode(pos);
    pos = ToPos(n->prev);
    return n->value;
  }
  T& GetAt(POSITION pos) { return ToNode(pos)->value; }
  const T& GetAt(POSITION pos) const { return ToNode(pos)->value; }
  void SetAt(POSITION pos, const T& value) { ToNode(pos)->value = value; }

  template <class U>
  POSITION AddTail(U&& value) {
    Node* n = NewNode(std::forward<U>(value));
    n->prev = m_pTail;
    if (m_pTail)
      m_pTail->next = n;
    else
      m_pHead = n;
    m_pTail = n;
    return ToPos(n);
  }
  template <class U>
  POSITION AddHead(U&& value) {
    Node* n = NewNode(std::forward<U>(value));
    n->next = m_pHead;
    if (m_pHead)
      m_pHead->prev = n;
    else
      m_pTail = n;
    m_pHead = n;
    return ToPos(n);
  }

  T RemoveHead() {
    Node* n = m_pHead;
    T value = std::move(n->value);
    RemoveAt(ToPos(n));
    return value;
  }
  T RemoveTail() {
    Node* n = m_pTail;
    T value = std::move(n->value);
    RemoveAt(ToPos(n));
    return value;
  }

  void RemoveAt(POSITION pos) {
    Node* n = ToNode(pos);
    if (n->prev)
      n->prev->next = n->next;
    else
      m_pHead = n->next;
    if (n->next)
      n->next->prev = n->prev;
    else
      m_pTail = n->prev;
    FreeNode(n);
  }

  // Empties the list; its node blocks are kept for reuse.
  void RemoveAll() {
    while (m_pHead) RemoveAt(ToPos(m_pHead));
  }

  POSITION Find(const T& value, POSITION after = nullptr) const {
    Node* n = after ? ToNode(after)->next : m_pHead;
    for (; n; n = n->next) {
      if (n->value == value) return ToPos(n);
    }
    return nullptr;
  }

  POSITION FindIndex(int index) const {
    if (index < 0) return nullptr;
    Node* n = m_pHead;
    while (n && index-- > 0) n = n->next;
    return ToPos(n);
  }

 private:
  struct Node {
    T value{};
    Node* next = nullptr;
    Node* prev = nullptr;
  };

  static POSITION ToPos(Node* n) { return reinterpret_cast<POSITION>(n); }
  static Node* ToNode(POSITION p) { return reinterpret_cast<Node*>(p); }

  template <class U>
  Node* NewNode(U&& value) {
    if (!m_pFree) {
      m_blocks.push_back(std::make_unique<Node[]>(static_cast<std::size_t>(m_nBlockSize)));
      Node* block = m_blocks.back().get();
      for (int i = 0; i < m_nBlockSize; ++i) {
        block[i].next = m_pFree;
        m_pFree = &block[i];
      }
    }
    Node* n = m_pFree;
    m_pFree = n->next;
    n->value = std::forward<U>(value);
    n->next = nullptr;
    n->prev = nullptr;
    ++m_nCount;
    return n;
  }

  void FreeNode(Node* n) {
    // The value object stays (a string keeps its storage) and is overwritten on reuse.
    n->prev = nullptr;
    n->next = m_pFree;
    m_pFree = n;
    --m_nCount;
  }

  int m_nBlockSize;
  int m_nCount = 0;
  Node* m_pHead = nullptr;
  Node* m_pTail = nullptr;
  Node* m_pFree = nullptr;
  std::vector<std::unique_ptr<Node[]>> m_blocks;
};

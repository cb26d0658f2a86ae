// NTokenizer: the abstract tokenizer: it holds a text and the tokens cut from it, and gives
// indexed access to the tokens through a forward cursor. NManyTokenSplitter and NTokenSplitter
// supply Split.
//
// One tokenizer serves one text: create it (as a local object), SetText, give the delimiter,
// Split, read the tokens in ascending order, let it go. A second Split appends a second set of
// tokens; SetText never clears the tokens.
//
// Storage: the text, the scratch copy that Split cuts in place (the tokens are NUL-terminated
// spans of it) and the token table live in buffers inside the object, large enough for a line
// of 255 characters and 128 tokens; only longer texts or more tokens go to the heap. A
// tokenizer on the stack therefore splits an ordinary line without allocating. GetTokenText
// hands out a token without copying it; the pointer stays valid until the next Split or the
// tokenizer's end.
//
// Cursor: GetToken(i) moves the cursor to token i, restarting from the first token when i lies
// before the cursor (so ascending reads cost one step each). An index outside 0 .. GetCount() - 1
// gives an empty token and leaves the cursor where it was.
//
// States: 101 when constructed, 201 (StateReadyToSplit) once both a text and a delimiter have
// been given, 202 (StateSplitDone) after a split, 102 when destroyed. Split runs in any state.
// Nothing here reports an error; running out of memory throws std::bad_alloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/CString.h"
#include "util/NSafeObject.h"

namespace ntokenizer_detail {

// A growable array of trivially copyable elements whose first N elements live inside the
// object. Not copyable: its data pointer may point into itself.
template <class T, std::size_t N>
class InlineVector {
 public:
  InlineVector() = default;
  InlineVector(const InlineVector&) = delete;
  InlineVector& operator=(const InlineVector&) = delete;

  T* data() { return m_pData; }
  const T* data() const { return m_pData; }
  std::size_t size() const { return m_nSize; }
  void clear() { m_nSize = 0; }

  void push_back(const T& value) {
    if (m_nSize == m_nCapacity) Grow(m_nSize + 1);
    m_pData[m_nSize++] = value;
  }
  // The values must not lie in this vector.
  void append(const T* values, std::size_t count) {
    if (count > m_nCapacity - m_nSize) Grow(m_nSize + count);
    std::memcpy(m_pData + m_nSize, values, count * sizeof(T));
    m_nSize += count;
  }
  // Room for count more elements after the last one in use, to be taken with commit.
  T* reserve_more(std::size_t count) {
    if (count > m_nCapacity - m_nSize) Grow(m_nSize + count);
    return m_pData + m_nSize;
  }
  void commit(std::size_t count) { m_nSize += count; }
  // Makes the count elements after the last one in use readable zeros, without using them.
  void pad(std::size_t count) {
    if (count > m_nCapacity - m_nSize) Grow(m_nSize + count);
    std::memset(m_pData + m_nSize, 0, count * sizeof(T));
  }

 private:
  void Grow(std::size_t needed) {
    std::size_t capacity = m_nCapacity * 2;
    if (capacity < needed) capacity = needed;
    std::unique_ptr<T[]> heap = std::make_unique<T[]>(capacity);
    std::memcpy(heap.get(), m_pData, m_nSize * sizeof(T));
    m_heap = std::move(heap);
    m_pData = m_heap.get();
    m_nCapacity = capacity;
  }

  T m_inline[N];  // left uninitialised: only the first m_nSize elements are ever read
  T* m_pData = m_inline;
  std::size_t m_nSize = 0;
  std::size_t m_nCapacity = N;
  std::unique_ptr<T[]> m_heap;
};

}  // namespace ntokenizer_detail

class NTokenizer : public NSafeObject {
 public:
  NTokenizer() = default;
  ~NTokenizer() override = default;
  NTokenizer(const NTokenizer&) = delete;
  NTokenizer& operator=(const NTokenizer&) = delete;

  const CRuntimeClass* GetRuntimeClass() const override;

  // Stores a copy of the text (null reads as empty). With the delimiter already given, the
  // state becomes StateReadyToSplit, whatever the text.
  void SetText(const char* text);
  void SetText(const char* text, std::size_t length);

  // Cuts the text into tokens appended to the token table; returns 1.
  virtual int Split() = 0;

  int GetCount() const { return static_cast<int>(m_tokens.size()); }
  // A copy of token i (see the cursor rule above).
  CString GetToken(int i);
  // Token i without a copy, NUL-terminated; "" outside the range. The cursor does not move.
  // Tokens lie one after the other in increasing addresses, in the order found.
  const char* GetTokenText(int i) const {
    return i >= 0 && i < GetCount() ? m_scratch.data() + m_tokens.data()[i].offset : "";
  }
  int GetTokenLength(int i) const {
    return i >= 0 && i < GetCount() ? static_cast<int>(m_tokens.data()[i].length) : 0;
  }
  // For tokens first .. first + count - 1 (which must exist), stores in out[i] base plus the
  // distance of token first + i from token first: where each lands when the block from token
  // first on is copied to offset base.
  void GetTokenOffsets(int first, int count, int base, int* out) const {
    const Span* spans = m_tokens.data() + first;
    const std::uint32_t origin = spans[0].offset;
    for (int i = 0; i < count; ++i) out[i] = base + static_cast<int>(spans[i].offset - origin);
  }
  // Index of the token last returned, -1 before any.
  int GetCursorIndex() const { return m_nCursor; }

  static const CRuntimeClass classNTokenizer;

 protected:
  int HasText() const { return m_text.size() > 1 ? 1 : 0; }
  int HasDelimiter() const { return m_bDelimiterGiven; }
  void SetDelimiterGiven() { m_bDelimiterGiven = 1; }

  // A token: its text's offset in the scratch storage and its length.
  struct Span {
    std::uint32_t offset;
    std::uint32_t length;
  };

  const char* GetText() const { return m_text.size() ? m_text.data() : ""; }
  std::size_t GetTextLength() const { return m_text.size() ? m_text.size() - 1 : 0; }
  // Appends a NUL-terminated copy of the text to the scratch storage and returns it, for Split
  // to cut in place; the tokens are then added with AddSpan(offset in that copy, length).
  // Sixteen readable bytes follow the NUL, so that the copy can be read a block at a time.
  char* CopyTextForSplit(std::size_t& baseOffset);
  void AddSpan(std::size_t offset, std::size_t length) {
    m_tokens.push_back(
        Span{static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length)});
  }
  // For a cut that knows how many tokens a stretch of text can hold at most: room for count
  // more spans, filled in order and kept with CommitSpans(number filled).
  Span* ReserveSpans(std::size_t count) { return m_tokens.reserve_more(count); }
  void CommitSpans(std::size_t count) { m_tokens.commit(count); }

 private:
  // Moves the cursor to a valid index i. The token table is contiguous: the walk forward from
  // the cursor, and the restart from the first token for an earlier index, both end on i in
  // one step.
  void MoveCursor(int i) { m_nCursor = i; }

  ntokenizer_detail::InlineVector<char, 256> m_text;     // the text and its NUL, or nothing
  ntokenizer_detail::InlineVector<char, 320> m_scratch;  // the copies cut by Split, padded
  ntokenizer_detail::InlineVector<Span, 128> m_tokens;
  int m_bDelimiterGiven = 0;
  int m_nCursor = -1;
};

#include "util/NManyTokenSplitter.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LASLOAD_SSE2_SPLIT 1
#if !defined(__GNUC__)
#include <intrin.h>
#endif
#endif

namespace {

struct BlankOrTab {
  bool operator()(char c) const { return c == ' ' || c == '\t'; }
};

struct OneByte {
  char delimiter;
  bool operator()(char c) const { return c == delimiter; }
};

// Cuts s[0, length) in place, writing a NUL over the delimiter that ends each token, and
// reports each token as (offset, length) to add.
template <class IsDelimiter, class AddToken>
void Cut(char* s, std::size_t length, bool collapse, IsDelimiter isDelimiter, AddToken add) {
  char* q = s;
  char* const end = s + length;
  while (q < end) {
    if (collapse) {
      while (q < end && isDelimiter(*q)) ++q;
      if (q == end) break;
    }
    char* const start = q;
    while (q < end && !isDelimiter(*q)) ++q;
    *q = '\0';  // at the end this is the copy's own NUL
    add(static_cast<std::size_t>(start - s), static_cast<std::size_t>(q - start));
    ++q;
  }
}

#ifdef LASLOAD_SSE2_SPLIT
// The data reader splits every line at blanks and tabs with runs collapsed, so that case
// classifies 64 bytes at a time into a bit mask and walks the tokens bit by bit: a branch per
// token instead of one per byte, whose outcome the processor cannot guess at token ends.

int LowestBit(std::uint64_t v) {
#if defined(__GNUC__)
  return __builtin_ctzll(v);
#else
  unsigned long index = 0;
  _BitScanForward64(&index, v);
  return static_cast<int>(index);
#endif
}

// Bit i set when byte i of the 16 at p is a blank or a tab.
std::uint64_t BlankBits16(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i hit =
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(hit));
}

// Bit i set when byte base + i is a blank or a tab or lies at or beyond length. Reads up to 15
// bytes past length, which the caller keeps readable.
std::uint64_t DelimiterMask(const char* s, std::size_t base, std::size_t length) {
  const std::size_t left = length - base;
  std::uint64_t mask = 0;
  const std::size_t blocks = left >= 64 ? 4 : (left + 15) / 16;
  for (std::size_t b = 0; b < blocks; ++b) mask |= BlankBits16(s + base + 16 * b) << (16 * b);
  if (left < 64) mask |= ~std::uint64_t{0} << left;
  return mask;
}

// The blank, collapsing cut of Cut above: tokens are the maximal runs of other bytes. Spans
// go straight into the tokenizer's table, whose room is made once per block: 64 bytes hold at
// most 32 token ends.
template <class Table>
void CutAtBlanks(char* s, std::size_t length, std::size_t base, Table& table) {
  std::uint64_t delimiterBefore = 1;  // the text starts as after a delimiter
  std::size_t start = 0;
  bool open = false;
  for (std::size_t block = 0; block <= length; block += 64) {
    const std::uint64_t delimiters = DelimiterMask(s, block, length);
    const std::uint64_t before = (delimiters << 1) | delimiterBefore;
    std::uint64_t starts = ~delimiters & before;
    std::uint64_t ends = delimiters & ~before;
    delimiterBefore = delimiters >> 63;
    auto* span = table.Reserve(32);
    auto* const first = span;
    const auto emit = [&](std::size_t end) {
      s[end] = '\0';
      *span++ = {static_cast<std::uint32_t>(base + start), static_cast<std::uint32_t>(end - start)};
    };
    // Starts and ends alternate; a token still open from the block before ends first.
    if (open && ends) {
      emit(block + static_cast<std::size_t>(LowestBit(ends)));
      ends &= ends - 1;
      open = false;
    }
    while (!open && starts) {
      start = block + static_cast<std::size_t>(LowestBit(starts));
      starts &= starts - 1;
      if (!ends) {
        open = true;  // ends in a later block
        break;
      }
      emit(block + static_cast<std::size_t>(LowestBit(ends)));
      ends &= ends - 1;
    }
    table.Commit(static_cast<std::size_t>(span - first));
  }
}
#endif

}  // namespace

const CRuntimeClass NManyTokenSplitter::classNManyTokenSplitter = {
    "NManyTokenSplitter", sizeof(NManyTokenSplitter), 0xFFFF, nullptr,
    &NTokenizer::classNTokenizer};

const CRuntimeClass* NManyTokenSplitter::GetRuntimeClass() const {
  return &classNManyTokenSplitter;
}

void NManyTokenSplitter::SetDelimiter(char delimiter, int collapse) {
  SetDelimiterGiven();
  if (HasText()) SetState(StateReadyToSplit);
  m_chDelimiter = delimiter;
  m_nCollapse = collapse;
}

int NManyTokenSplitter::Split() {
  std::size_t base = 0;
  const std::size_t length = GetTextLength();
  char* s = CopyTextForSplit(base);
  const bool collapse = m_nCollapse == 1;
  auto add = [this, base](std::size_t offset, std::size_t n) { AddSpan(base + offset, n); };
  if (m_chDelimiter == ' ') {
#ifdef LASLOAD_SSE2_SPLIT
    if (collapse) {
      struct Table {
        NManyTokenSplitter& splitter;
        Span* Reserve(std::size_t count) { return splitter.ReserveSpans(count); }
        void Commit(std::size_t count) { splitter.CommitSpans(count); }
      } table{*this};
      CutAtBlanks(s, length, base, table);
    } else {
      Cut(s, length, collapse, BlankOrTab{}, add);
    }
#else
    Cut(s, length, collapse, BlankOrTab{}, add);
#endif
  } else {
    Cut(s, length, collapse, OneByte{m_chDelimiter}, add);
  }
  SetState(StateSplitDone);
  return 1;
}

void SplitToArray(CStringArray& out, const char* text, char delimiter, int collapse) {
  if (!text || !*text) {
    out.SetSize(0);
    return;
  }
  NManyTokenSplitter splitter;
  splitter.SetText(text);
  splitter.SetDelimiter(delimiter, collapse);
  splitter.Split();
  const int count = splitter.GetCount();
  out.SetSize(count);
  for (int i = 0; i < count; ++i) out[i] = splitter.GetToken(i);
}

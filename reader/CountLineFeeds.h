// CountLineFeeds: the line feeds in n bytes, sixteen bytes at a time where the processor has
// SSE2 (every x86-64 one), else eight, for the passes over a whole data section (std::count
// widens each byte's match to a 64-bit sum, several times slower); with sawNul, whether the
// bytes hold a NUL as well, in the same pass.
// DataLineSeeker: whether bytes, fed a piece at a time, hold a line a sample could be read from
// before any section line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

inline std::size_t CountLineFeeds(const char* p, std::size_t n, bool* sawNul = nullptr) {
  std::size_t total = 0;
  bool nul = false;
#if defined(__SSE2__) || defined(_M_X64)
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i none = _mm_setzero_si128();
  __m128i nulBytes = none;
  while (n >= 16) {
    // Each byte of sums counts its lane's matches (a match is -1): at most 255 blocks at once.
    __m128i sums = none;
    const std::size_t blocks = n / 16 < 255 ? n / 16 : 255;
    for (std::size_t b = 0; b < blocks; ++b, p += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      sums = _mm_sub_epi8(sums, _mm_cmpeq_epi8(v, lineFeed));
      nulBytes = _mm_or_si128(nulBytes, _mm_cmpeq_epi8(v, none));
    }
    n -= blocks * 16;
    const __m128i halves = _mm_sad_epu8(sums, none);  // two 64-bit sums of eight bytes
    total += static_cast<std::size_t>(_mm_cvtsi128_si32(halves)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(halves, 8)));
  }
  nul = _mm_movemask_epi8(nulBytes) != 0;
#endif
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  constexpr std::uint64_t kLineFeeds = kOnes * '\n';
  std::uint64_t nuls = 0;
  while (n >= 8) {
    // Each byte of sums counts its lane's matches: at most 255 words before they are added up.
    std::uint64_t sums = 0;
    const std::size_t words = n / 8 < 255 ? n / 8 : 255;
    for (std::size_t w = 0; w < words; ++w, p += 8) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      const std::uint64_t x = word ^ kLineFeeds;  // a line feed is a zero byte here
      // 0x80 in exactly the zero bytes, with no carry between bytes.
      const std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
      sums += zero >> 7;
      nuls |= ~(((word & kLow7) + kLow7) | word | kLow7);
    }
    n -= words * 8;
    // The eight byte sums, each at most 255, added as 16-bit lanes.
    const std::uint64_t pairs = (sums & 0x00FF00FF00FF00FFu) + ((sums >> 8) & 0x00FF00FF00FF00FFu);
    total += static_cast<std::size_t>((pairs * 0x0001000100010001u) >> 48);
  }
  for (; n; --n, ++p) {
    total += *p == '\n';
    nuls |= *p == '\0';
  }
  if (sawNul) *sawNul = nul || nuls != 0;
  return total;
}

// The bytes fed hold a data line: one whose first character past blanks, carriage returns and
// NULs (the zeros a file is padded with are no line) is printable and not, with comments, a
// '#'. A line that starts with '~' ends the search: what follows is another section's.
class DataLineSeeker {
 public:
  explicit DataLineSeeker(bool comments) : m_bComments(comments) {}
  bool Done() const { return m_state >= kFound; }
  bool Found() const { return m_state == kFound; }
  void Feed(const char* p, const char* end) {
    while (p < end && !Done()) {
      if (m_state == kInLine) {
        const void* eol = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (!eol) return;
        p = static_cast<const char*>(eol) + 1;
        m_state = kLineStart;
        continue;
      }
      // A run of zeros (padding) a word at a time.
      std::uint64_t word;
      while (end - p >= 8 && (std::memcpy(&word, p, sizeof word), word == 0)) p += 8;
      if (p == end) return;
      const unsigned char c = static_cast<unsigned char>(*p++);
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0') continue;
      if (c == '~') {
        m_state = kSection;
      } else if (c > ' ' && c != 0x7f && !(m_bComments && c == '#')) {
        m_state = kFound;
      } else {
        m_state = kInLine;
      }
    }
  }

 private:
  enum State { kLineStart, kInLine, kFound, kSection };
  bool m_bComments;
  State m_state = kLineStart;
};

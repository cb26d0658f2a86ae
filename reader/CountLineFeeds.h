// CountLineFeeds: the line feeds in n bytes, eight bytes at a time, for the passes over a whole
// data section (std::count widens each byte's match to a 64-bit sum, three times slower); with
// sawNul, whether the bytes hold a NUL as well, in the same pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

inline std::size_t CountLineFeeds(const char* p, std::size_t n, bool* sawNul = nullptr) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  constexpr std::uint64_t kLineFeeds = kOnes * '\n';
  std::size_t total = 0;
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
  if (sawNul) *sawNul = nuls != 0;
  return total;
}

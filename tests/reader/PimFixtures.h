// Helpers for the binary-data reader and writer tests: float blocks as bytes and wells built by
// hand.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekWell.h"

// The bytes of a float block as the format stores them (least significant byte first), made
// without relying on the host's byte order.
inline std::string LittleEndianFloats(const std::vector<float>& values) {
  std::string bytes;
  for (const float v : values) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((bits >> shift) & 0xFF);
  }
  return bytes;
}

// Adds a curve of the given values (its sample count is their number) and returns it.
inline HuxDekCurve& AddCurveOf(HuxDekWell& well, int index, const char* mnem,
                               const std::vector<float>& values, const char* unit = "",
                               const char* desc = "") {
  auto curve = std::make_unique<HuxDekCurve>(well, static_cast<int>(values.size()), index, mnem,
                                             unit, "", desc);
  HuxDekCurve& ref = *curve;
  if (!values.empty())
    std::memcpy(ref.GetDataPointer(), values.data(), values.size() * sizeof(float));
  well.AddCurve(std::move(curve));
  return ref;
}

inline std::vector<float> ValuesOf(const HuxDekCurve& curve) {
  const float* p = curve.GetDataPointer();
  return p ? std::vector<float>(p, p + curve.GetNumSamples()) : std::vector<float>();
}

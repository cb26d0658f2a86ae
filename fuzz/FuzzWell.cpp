/*
 * Walks a well's items and then its curves, passing one running checksum through the helpers; the
 * first property that fails ends the run.
 */
#include "fuzz/FuzzWell.h"

#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "platform/CString.h"
#include "wellmodel/HuxDekCurve.h"
#include "wellmodel/HuxDekParam.h"
#include "wellmodel/HuxDekWell.h"

namespace fuzz {

namespace {

// Only the length enters the sum, but strlen has to read up to the terminator to find it: sum 2
// with "GR" gives 2 * 31 + 2 = 64. Unsigned arithmetic wraps on overflow.
std::uint32_t Mix(std::uint32_t sum, const char* text) {
  FUZZ_CHECK(text != nullptr, "an item or curve text is null");
  return sum * 31u + static_cast<std::uint32_t>(std::strlen(text));
}

std::uint32_t CheckItem(std::uint32_t sum, const HuxDekParam* item) {
  FUZZ_CHECK(item != nullptr, "the well lists a null item");
  CString value;
  item->GetValue(value);
  return Mix(Mix(Mix(Mix(sum, item->GetMnem()), item->GetUnit()), item->GetDesc()), value);
}

}  // namespace

std::uint32_t CheckWell(const HuxDekWell& well) {
  std::uint32_t sum = 0;
  for (int i = 0; i < well.GetNumParams(); ++i) sum = CheckItem(sum, well.GetParamAt(i));
  for (int i = 0; i < well.GetNumInfo(); ++i) sum = CheckItem(sum, well.GetInfoAt(i));
  FUZZ_CHECK(well.GetNumSamples() >= 0, "the well has a negative sample count");
  for (int i = 0; i < well.GetNumCurves(); ++i) {
    const HuxDekCurve* curve = well.GetCurveAt(i);
    FUZZ_CHECK(curve != nullptr, "the well lists a null curve");
    sum = Mix(Mix(Mix(sum, curve->GetMnem()), curve->GetUnit()), curve->GetDesc());
    const int n = curve->GetNumSamples();
    FUZZ_CHECK(n >= 0, "a curve has a negative sample count");
    const float* values = curve->GetDataPointer();
    // A null array is accepted for an empty curve, since the loop below then reads nothing.
    FUZZ_CHECK(n == 0 || values != nullptr, "a curve with samples has no array");
    for (int j = 0; j < n; ++j) {
      std::uint32_t bits;
      // Copying the bits is defined for a NaN or an infinity too, where converting the float to an
      // integer is not.
      std::memcpy(&bits, &values[j], sizeof bits);
      sum += bits;
    }
  }
  return sum;
}

}  // namespace fuzz

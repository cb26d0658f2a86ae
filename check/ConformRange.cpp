#include "check/ConformRange.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "reader/LasTextWriter.h"
#include "util/NumericText.h"

namespace lasload {

namespace {

// More decimals than a well-log index carries in its nine significant digits: no common step.
constexpr std::size_t kMaxStepDecimals = 9;
// Units of the last decimal beyond this are past a double's exact integers.
constexpr double kMaxUnits = 9007199254740992.0;

struct Known {
  std::size_t row;
  double value;
};

std::size_t Decimals(const std::string& text) {
  const std::size_t point = text.find('.');
  return point == std::string::npos ? 0 : text.size() - point - 1;
}

// Integer units with the point put back in: no locale can change it.
std::string UnitsText(long long units, std::size_t decimals) {
  std::string digits = std::to_string(units < 0 ? -units : units);
  if (decimals > 0) {
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, ".");
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  return (units < 0 && digits != "0" ? "-" : "") + digits;
}

// A text shorter than the decimals of the others holds what its float holds, no more.
double FloatSpacing(double value) {
  const float f = NarrowToFloat(value);
  return static_cast<double>(std::nextafter(f, HUGE_VALF)) - static_cast<double>(f);
}

bool CountsRows(const ConformRange& range, std::size_t rows) {
  float strt = 0, stop = 0, step = 0;
  return ParseFloat(strt, range.strt.c_str()) && ParseFloat(stop, range.stop.c_str()) &&
         ParseFloat(step, range.step.c_str()) &&
         CountSamples(strt, stop, step) == static_cast<long long>(rows);
}

// STRT + k STEP for every known index, in units of the texts' last decimal, within what the
// texts print (and a float's spacing): a STEP of 0.1 with depths printed to four decimals a few
// units off its grid is the 0.1 it says.
bool Regular(const std::vector<Known>& known, std::size_t decimals, std::vector<std::string>& texts,
             ConformRange& range) {
  if (known.size() < 2 || decimals > kMaxStepDecimals) return false;
  const std::size_t rows = texts.size();
  const Known& first = known.front();
  const Known& last = known.back();
  const double span = (last.value - first.value) / static_cast<double>(last.row - first.row);
  // Null rows between the ends can hide the decimals the step needs (0.25 from 999 to 999.5 in
  // two rows).
  while (decimals < kMaxStepDecimals) {
    const double units = span * std::pow(10.0, static_cast<double>(decimals));
    if (std::fabs(units - std::round(units)) <= 0.25) break;
    ++decimals;
  }
  const double scale = std::pow(10.0, static_cast<double>(decimals));
  for (const Known& k : known) {
    if (!(std::fabs(k.value) * scale < kMaxUnits)) return false;
  }
  const long long step = std::llround(span * scale);
  if (step == 0) return false;
  // Half a unit of the texts' last decimal; where STEP has fewer decimals, half a unit of its
  // own, though never more than a hundredth of the step.
  double stepHalfUnit = 0.5;
  for (long long rest = step < 0 ? -step : step; rest % 10 == 0 && stepHalfUnit * 20 <= scale;
       rest /= 10)
    stepHalfUnit *= 10;
  const double halfUnit =
      std::max(0.5, std::min(stepHalfUnit, std::fabs(static_cast<double>(step)) / 100));
  const long long start = std::llround(first.value * scale);
  for (const Known& k : known) {
    const double expected =
        static_cast<double>(start) + static_cast<double>(k.row - first.row) * step;
    const double slack = (halfUnit + FloatSpacing(k.value) * scale) * (1 + 1e-9);
    if (std::fabs(k.value * scale - expected) > slack) return false;
  }
  const auto at = [&](std::size_t row) {
    return start + (static_cast<long long>(row) - static_cast<long long>(first.row)) * step;
  };
  range.strt = UnitsText(at(0), decimals);
  range.stop = UnitsText(at(rows - 1), decimals);
  range.step = UnitsText(step, decimals);
  range.reversed = step < 0;
  if (!CountsRows(range, rows)) return false;
  // An index whose float a text of the grid names is written as that text: the data then step
  // as STEP says, though a float's shortest text would not.
  for (const Known& k : known) {
    const std::string grid = UnitsText(at(k.row), decimals);
    float gridValue = 0, value = 0;
    if (ParseFloat(gridValue, grid.c_str()) && ParseFloat(value, texts[k.row].c_str()) &&
        gridValue == value)
      texts[k.row] = grid;
  }
  return true;
}

}  // namespace

ConformRange FindConformRange(std::vector<std::string>& texts) {
  std::vector<Known> known;
  std::size_t decimals = 0;
  for (std::size_t row = 0; row < texts.size(); ++row) {
    double value = 0;
    if (texts[row].empty() || !ParseDouble(value, texts[row].c_str())) continue;
    known.push_back(Known{row, value});
    decimals = std::max(decimals, Decimals(texts[row]));
  }
  ConformRange range;
  if (known.empty()) return range;
  const auto irregular = [&] {
    range.strt = texts[known.front().row];
    range.stop = texts[known.back().row];
    range.step = "0";
    range.reversed = false;
  };
  irregular();
  if (texts.size() == 1) {
    // STRT equals STOP: any step gives one sample, and one unit of the last decimal divides STRT.
    range.step = UnitsText(1, Decimals(range.strt));
    return range;
  }
  if (Regular(known, decimals, texts, range)) return range;
  irregular();
  // An index that ends below where it began comes back turned over under STEP 0; a negative
  // STEP that counts the rows keeps its order.
  if (known.back().value < known.front().value) {
    range.step.clear();
    AppendHeaderNumber(range.step, static_cast<float>((known.back().value - known.front().value) /
                                                      static_cast<double>(texts.size() - 1)));
    range.reversed = true;
    if (!CountsRows(range, texts.size())) irregular();
  }
  return range;
}

}  // namespace lasload

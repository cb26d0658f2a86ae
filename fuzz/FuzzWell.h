// Checks on a well after a fuzzed load, shared by the reader targets.
#pragma once

#include <cstdint>

class HuxDekWell;

namespace fuzz {

// Reads every item's texts and every value of every curve, so that a curve whose array is shorter
// than its sample count, or an item with a dangling text, is caught by the sanitizers; checks
// that no curve has a negative sample count or a missing array. Returns a checksum of the values
// read (to keep the reads from being optimised away).
std::uint32_t CheckWell(const HuxDekWell& well);

}  // namespace fuzz

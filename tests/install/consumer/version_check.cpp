// Fails the build when the installed lasload/Version.h gives another version than the one this
// consumer was configured for.
#include "lasload/Version.h"

namespace {

constexpr bool Same(const char* a, const char* b) {
  return *a == *b && (*a == '\0' || Same(a + 1, b + 1));
}

static_assert(Same(LASLOAD_VERSION, EXPECTED_VERSION), "lasload/Version.h gives another version");

}  // namespace

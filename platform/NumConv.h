// The floating-point conversions of <charconv> under one name, numconv: the C++ library's own,
// or in the browser build, whose C++ library converts no floating-point number, those of
// platform/FloatChars.h. A file that converts floating-point numbers calls numconv::to_chars and
// numconv::from_chars.
#pragma once

#include <charconv>

#if defined(__EMSCRIPTEN__)
#include "platform/FloatChars.h"
namespace numconv = web_chars;
#else
namespace numconv = std;
#endif

// LASLOAD_PRINTF_FORMAT(fmt, first): marks a printf-style function for the compiler's format
// checks. mingw-w64's C++ runtime formats with its own C99 printf (%zu, %lld, %hhd all work),
// which GCC calls gnu_printf there; plain printf would check against the old msvcrt rules and
// reject those conversions.
#pragma once

#if defined(__MINGW32__)
#define LASLOAD_PRINTF_FORMAT(fmt, first) __attribute__((format(gnu_printf, fmt, first)))
#else
#define LASLOAD_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#endif

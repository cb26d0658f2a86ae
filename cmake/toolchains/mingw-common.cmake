# Shared part of the mingw-w64 toolchain files; the including file sets LASLOAD_MINGW_TRIPLET
# and CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)

# The posix thread model gives the full standard library (<thread>, <mutex>); Debian installs it
# beside the win32 one.
find_program(LASLOAD_MINGW_CXX NAMES ${LASLOAD_MINGW_TRIPLET}-g++-posix ${LASLOAD_MINGW_TRIPLET}-g++
             REQUIRED)
find_program(LASLOAD_MINGW_CC NAMES ${LASLOAD_MINGW_TRIPLET}-gcc-posix ${LASLOAD_MINGW_TRIPLET}-gcc
             REQUIRED)
set(CMAKE_CXX_COMPILER ${LASLOAD_MINGW_CXX})
set(CMAKE_C_COMPILER ${LASLOAD_MINGW_CC})
set(CMAKE_RC_COMPILER ${LASLOAD_MINGW_TRIPLET}-windres)

# Libraries, headers and packages come from the mingw-w64 sysroot, never from the build machine,
# and from the prefixes given (CMAKE_PREFIX_PATH), so that a project finds an install of lasload
# made for Windows wherever it was put.
set(CMAKE_FIND_ROOT_PATH /usr/${LASLOAD_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Self-contained programs: no libstdc++, libgcc or winpthread DLL has to travel with them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

// The operating system's error numbers that the file tests expect, named for what happened:
// errno values on POSIX, GetLastError() values on Windows (where two names may share a number).
// The causes they map to are the same on both.
#pragma once

#ifdef _WIN32
#include "platform/WinApi.h"
#else
#include <cerrno>
#endif

namespace os_error {
#ifdef _WIN32
constexpr long kMissingFile = ERROR_FILE_NOT_FOUND;  // the folder is there, the file is not
constexpr long kMissingFolder =
    ERROR_PATH_NOT_FOUND;  // a folder on the way is missing (MissingPath)
constexpr long kThroughAFile = ERROR_PATH_NOT_FOUND;  // a file stands where a folder should
constexpr long kIsAFolder = ERROR_ACCESS_DENIED;      // a folder opened as a file
constexpr long kBadArgument =
    ERROR_INVALID_PARAMETER;                          // such as an access mode that does not exist
constexpr long kReadOnlyWrite = ERROR_ACCESS_DENIED;  // a write to a file opened for reading
constexpr long kNegativeSeek = ERROR_NEGATIVE_SEEK;
#else
constexpr long kMissingFile = ENOENT;
constexpr long kMissingFolder = ENOENT;
constexpr long kThroughAFile = ENOTDIR;
constexpr long kIsAFolder = EISDIR;
constexpr long kBadArgument = EINVAL;
constexpr long kReadOnlyWrite = EBADF;
constexpr long kNegativeSeek = EINVAL;
#endif
}  // namespace os_error

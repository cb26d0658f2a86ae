// The platform's exceptions. Thrown by value, caught by reference.
//
// CFileException carries a cause code (the enumeration below) and the operating system's error
// number (errno on POSIX, GetLastError() on Windows; -1 when there is none), mapped to a cause by
// OsErrorToCause so that a cause means the same on both.
#pragma once

#include <exception>

#include "platform/CString.h"

class CException : public std::exception {
 public:
  ~CException() override = default;
  // Writes the exception's message, cut to max - 1 characters, into buffer (NUL-terminated);
  // returns 1 when a message was written. helpContext, when given, receives 0.
  virtual int GetErrorMessage(char* buffer, unsigned int max,
                              unsigned int* helpContext = nullptr) const;
  const char* what() const noexcept override { return "exception"; }
};

class CMemoryException : public CException {
 public:
  int GetErrorMessage(char* buffer, unsigned int max,
                      unsigned int* helpContext = nullptr) const override;
  const char* what() const noexcept override { return "out of memory"; }
};

class CFileException : public CException {
 public:
  enum Cause {
    none = 0,
    genericException = 1,
    fileNotFound = 2,
    badPath = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidFile = 6,
    removeCurrentDir = 7,
    directoryFull = 8,
    badSeek = 9,
    hardIO = 10,
    sharingViolation = 11,
    lockViolation = 12,
    diskFull = 13,
    endOfFile = 14,
  };

  explicit CFileException(int cause = none, long osError = -1, const char* fileName = nullptr)
      : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

  int GetErrorMessage(char* buffer, unsigned int max,
                      unsigned int* helpContext = nullptr) const override;
  const char* what() const noexcept override;

  static int OsErrorToCause(long osError);
  // The operating system's text for an error number (strerror, or the system message on Windows).
  static CString OsErrorText(long osError);
  // The cause's text, such as "the file was not found".
  static const char* CauseText(int cause);

  int m_cause;
  long m_lOsError;
  CString m_strFileName;

 private:
  mutable CString m_strWhat;
};

class CArchiveException : public CException {
 public:
  enum Cause { none = 0, generic = 1, badClass = 2, badSchema = 3, endOfFile = 4 };
  explicit CArchiveException(int cause = generic) : m_cause(cause) {}
  int GetErrorMessage(char* buffer, unsigned int max,
                      unsigned int* helpContext = nullptr) const override;
  const char* what() const noexcept override { return "archive error"; }
  int m_cause;
};

/*
 * Turns exception causes and POSIX error numbers into readable messages. Each GetErrorMessage
 * picks or builds a text and passes it to CopyMessage, which alone handles the caller's buffer.
 * For file errors, an errno value becomes a cause in OsErrorToCause and the cause becomes a phrase
 * in CauseText; the file name and the system's own text are then added around it.
 * CFileException::what() takes its text from GetErrorMessage, so both give the same wording.
 */
#include "platform/CException.h"

#include <cerrno>
#include <cstring>

namespace {

// The help context is cleared before the buffer is checked, so it is set even when the result is
// 0. A message that had to be cut still returns 1.
int CopyMessage(const char* text, char* buffer, unsigned int max, unsigned int* helpContext) {
  if (helpContext) *helpContext = 0;
  if (!buffer || max == 0) return 0;
  std::size_t n = std::strlen(text);
  // max is at least 1 here, so max - 1 cannot wrap. With max 8, "out of memory" (13 characters) is
  // cut to 7 and the NUL goes to index 7.
  if (n > max - 1) n = max - 1;
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  return 1;
}

}  // namespace

int CException::GetErrorMessage(char* buffer, unsigned int max, unsigned int* helpContext) const {
  return CopyMessage("an unknown error occurred", buffer, max, helpContext);
}

int CMemoryException::GetErrorMessage(char* buffer, unsigned int max,
                                      unsigned int* helpContext) const {
  return CopyMessage("out of memory", buffer, max, helpContext);
}

int CArchiveException::GetErrorMessage(char* buffer, unsigned int max,
                                       unsigned int* helpContext) const {
  static const char* const texts[] = {
      "no error", "an archive error occurred", "an object of an unexpected class was read",
      "an object of an unknown schema was read", "the archive ended unexpectedly"};
  // The cause is the index into texts, so the table must stay in enum order. A value outside it,
  // such as -1 or 9, becomes generic and reads texts[1].
  const int c = m_cause >= 0 && m_cause <= endOfFile ? m_cause : generic;
  return CopyMessage(texts[c], buffer, max, helpContext);
}

const char* CFileException::CauseText(int cause) {
  switch (cause) {
    case none:
      return "no error occurred";
    case fileNotFound:
      return "the file was not found";
    case badPath:
      return "the path is not valid";
    case tooManyOpenFiles:
      return "too many files are open";
    case accessDenied:
      return "access to the file was denied";
    case invalidFile:
      return "the file handle is not valid";
    case removeCurrentDir:
      return "the current directory cannot be removed";
    case directoryFull:
      return "the directory is full";
    case badSeek:
      return "the file position could not be set";
    case hardIO:
      return "a hardware I/O error occurred";
    case sharingViolation:
      return "the file is in use";
    case lockViolation:
      return "the file is locked";
    case diskFull:
      return "the disk is full";
    case endOfFile:
      return "the end of the file was reached unexpectedly";
    default:
      return "an unspecified error occurred";
  }
}

// The Windows forms of these two are in CExceptionWin.cpp.
#ifndef _WIN32
int CFileException::OsErrorToCause(long osError) {
  // Several errno values share one cause, so the mapping cannot be reversed; the exception keeps
  // the number as well.
  switch (osError) {
    case 0:
      return none;
    case ENOENT:
      return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return accessDenied;
    case EBADF:
      return invalidFile;
    case ESPIPE:
      return badSeek;
    case EIO:
      return hardIO;
    case EBUSY:
    case ETXTBSY:
      return sharingViolation;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
      return diskFull;
    default:
      return genericException;
  }
}

CString CFileException::OsErrorText(long osError) {
  return std::strerror(static_cast<int>(osError));
}
#endif  // _WIN32

// Building the text can throw, which a noexcept function must not let out, hence the fixed
// fallback. The text is kept in a member because the local buffer ends with the call; the returned
// pointer holds until the next what() or the object's end.
const char* CFileException::what() const noexcept {
  try {
    char buffer[512];
    GetErrorMessage(buffer, sizeof buffer);
    m_strWhat = buffer;
    return m_strWhat;
  } catch (...) {
    return "file error";
  }
}

int CFileException::GetErrorMessage(char* buffer, unsigned int max,
                                    unsigned int* helpContext) const {
  CString text;
  if (m_strFileName.IsEmpty()) {
    text = CauseText(m_cause);
  } else {
    text.Format("%s: %s", m_strFileName.c_str(), CauseText(m_cause));
  }
  // Both 0 and -1 mean there is no system text to add.
  if (m_lOsError > 0) {
    CString os;
    os.Format(" (%s)", OsErrorText(m_lOsError).c_str());
    text += os;
  }
  return CopyMessage(text, buffer, max, helpContext);
}

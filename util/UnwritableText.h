// A text value that the file being written cannot give back as it is (a LAS data line has no
// escape for a double quote): the writers refuse the save with this file error, whose message
// names the curve, the sample (counted from 1) and the value, and says why. It names no file: the
// host says which file it could not write.
#pragma once

#include <string>

#include "platform/CException.h"
#include "platform/CString.h"

class CUnwritableText : public CFileException {
 public:
  CUnwritableText(const std::string& curve, int sample, const std::string& text, const char* why);
  int GetErrorMessage(char* buffer, unsigned int max,
                      unsigned int* helpContext = nullptr) const override;

  CString m_strMessage;
};

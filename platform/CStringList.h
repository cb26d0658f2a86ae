// CStringList: a list of owned CString copies (see PlatformList.h for positions and blocks).
#pragma once

#include "platform/CString.h"
#include "platform/PlatformList.h"

class CStringList : public CPlatformList<CString> {
 public:
  explicit CStringList(int blockSize = 10) : CPlatformList<CString>(blockSize) {}
};

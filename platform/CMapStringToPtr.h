// CMapStringToPtr: text keys to untyped pointers (a hash set when the values do not matter).
#pragma once

#include "platform/PlatformMap.h"

class CMapStringToPtr : public CPlatformMap<void*> {
 public:
  explicit CMapStringToPtr(int blockSize = 10) : CPlatformMap<void*>(blockSize) {}
};

// CMapStringToOb: text keys to CObject pointers. It never deletes what they point to.
#pragma once

#include "platform/CObject.h"
#include "platform/PlatformMap.h"

class CMapStringToOb : public CPlatformMap<CObject*> {
 public:
  explicit CMapStringToOb(int blockSize = 10) : CPlatformMap<CObject*>(blockSize) {}
};

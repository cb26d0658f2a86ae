// CObList: a list of CObject pointers. It never deletes what they point to.
#pragma once

#include "platform/CObject.h"
#include "platform/PlatformList.h"

class CObList : public CPlatformList<CObject*> {
 public:
  explicit CObList(int blockSize = 10) : CPlatformList<CObject*>(blockSize) {}
};

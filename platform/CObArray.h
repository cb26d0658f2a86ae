// CObArray: a growable array of CObject pointers. It never deletes what they point to.
#pragma once

#include "platform/CObject.h"
#include "platform/PlatformArray.h"

class CObArray : public CPlatformArray<CObject*> {};

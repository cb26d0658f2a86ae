// CStringArray: a growable array of CString.
#pragma once

#include "platform/CString.h"
#include "platform/PlatformArray.h"

class CStringArray : public CPlatformArray<CString> {};

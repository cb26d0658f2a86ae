/*
 * Defines the class record, without a creator, and the virtual that returns it.
 */
#include "util/NTokenSplitter.h"

const CRuntimeClass NTokenSplitter::classNTokenSplitter = {
    "NTokenSplitter", sizeof(NTokenSplitter), 0xFFFF, nullptr, &NTokenizer::classNTokenizer};

const CRuntimeClass* NTokenSplitter::GetRuntimeClass() const { return &classNTokenSplitter; }

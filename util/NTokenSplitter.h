// NTokenSplitter: a tokenizer whose Split produces no tokens (it returns 1 and leaves the token
// table and the state as they were). Its run-time class record ("NTokenSplitter", kind queries
// only) names NTokenizer as its base.
#pragma once

#include "util/NTokenizer.h"

class NTokenSplitter : public NTokenizer {
 public:
  NTokenSplitter() = default;
  ~NTokenSplitter() override = default;

  const CRuntimeClass* GetRuntimeClass() const override;
  int Split() override { return 1; }

  static const CRuntimeClass classNTokenSplitter;
};

// NManyTokenSplitter: cuts a text at a delimiter character. A blank stands for blank or tab.
// With collapse exactly 1, runs of delimiters count as one and leading and trailing delimiters
// give no token; with any other value every delimiter ends a field, an empty field gives an
// empty token, and a delimiter at the very end opens no last field ("a:" gives "a", "a::" gives
// "a" and "").
//
// Text is taken byte by byte (8-bit, single-byte code page): a byte equal to the delimiter
// always counts as one.
//
// Its run-time class record ("NManyTokenSplitter", kind queries only) names NTokenizer as its
// base, as the class does. See NTokenizer.h for storage, cursor and states.
#pragma once

#include "platform/CStringArray.h"
#include "util/NTokenizer.h"

class NManyTokenSplitter : public NTokenizer {
 public:
  NManyTokenSplitter() = default;
  ~NManyTokenSplitter() override = default;

  const CRuntimeClass* GetRuntimeClass() const override;

  // Gives the delimiter; the state becomes StateReadyToSplit when a non-empty text is already
  // there. Until it is called, Split cuts at blanks and tabs with runs collapsed.
  void SetDelimiter(char delimiter, int collapse);
  // Appends the tokens of the text (see above); the state becomes StateSplitDone. Returns 1.
  int Split() override;

  static const CRuntimeClass classNManyTokenSplitter;

 private:
  char m_chDelimiter = ' ';
  int m_nCollapse = 1;
};

// Cuts text at the delimiter (rules as above) into out, replacing what out held; an empty or
// null text gives an empty array.
void SplitToArray(CStringArray& out, const char* text, char delimiter, int collapse);

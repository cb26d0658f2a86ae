// NStatusText: a status code with a text. A new object has status 0 and an empty text, unless
// both are given; setting the text moves status 0 or 1 to 2 and leaves any other status alone.
// The object owns a copy of its text.
#pragma once

#include "platform/CString.h"

class NStatusText {
 public:
  explicit NStatusText(int status = 0, const char* text = "")
      : m_nStatus(status), m_strText(text) {}

  int GetStatus() const { return m_nStatus; }

  // Valid while the object and its text are unchanged.
  const char* GetText() const { return m_strText; }
  void GetText(CString& out) const { out = m_strText; }

  void SetText(const char* text) {
    m_strText = text;
    if (m_nStatus == 0 || m_nStatus == 1) m_nStatus = 2;
  }

 private:
  int m_nStatus;
  CString m_strText;
};

// Helpers for the message-box tests of the support library.
#pragma once

#include <cstring>
#include <string>
#include <utility>

#include "platform/CException.h"
#include "platform/MessageBox.h"

// Sets the current thread object for a test and restores the previous one afterwards.
class ScopedThread {
 public:
  explicit ScopedThread(CWinThread* thread) : m_pPrevious(AfxSetThread(thread)) {}
  ~ScopedThread() { AfxSetThread(m_pPrevious); }
  ScopedThread(const ScopedThread&) = delete;
  ScopedThread& operator=(const ScopedThread&) = delete;

 private:
  CWinThread* m_pPrevious;
};

// An exception with a message of our choosing, cut to the limit it is asked with.
class TextException : public CException {
 public:
  explicit TextException(std::string text) : m_text(std::move(text)) {}
  int GetErrorMessage(char* buffer, unsigned int max,
                      unsigned int* helpContext = nullptr) const override {
    if (helpContext) *helpContext = 0;
    if (max == 0) return 0;
    const std::size_t n = m_text.size() < max - 1 ? m_text.size() : max - 1;
    std::memcpy(buffer, m_text.data(), n);
    buffer[n] = '\0';
    return 1;
  }

 private:
  std::string m_text;
};

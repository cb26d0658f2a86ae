// Error boxes and other message boxes of the support library. Every box goes through the
// platform's message-box handler (platform/MessageBox.h) and blocks until it is answered.
//
// Formatting never writes past a buffer: a message longer than the 1023 characters of the error
// box is cut there.
#pragma once

#include <cstdarg>

// The application box with an OK button and the error icon, its text formatted printf-style.
int ShowErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
int ShowErrorBoxV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

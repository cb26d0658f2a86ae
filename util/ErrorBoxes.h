// Error boxes and other message boxes of the support library. Every box goes through the
// platform's message-box handler (platform/MessageBox.h) and blocks until it is answered; every
// function that shows a box (but ShowErrorBoxId) returns the answer as a button code.
//
// Two kinds of box. An application box (AfxMessageBox) carries the application's own title and
// belongs to its main window. A captioned box (ShowCaptionBox and the boxes built on it) follows
// the owner rule: the current thread object's main window owns it when there is one; otherwise it
// is a system box with no owner.
//
// Formatting never writes past a buffer: a message longer than a buffer holds is cut at its end,
// 1023 characters for the error box and 511 for FormatStatic; an exception's own message is cut
// at 254. Nothing here throws on its own account; the string class's memory exception passes.
#pragma once

#include <cstdarg>

#include "platform/PrintfFormat.h"

class CException;

// The application box with an OK button and the error icon, its text formatted printf-style.
int ShowErrorBox(const char* format, ...) LASLOAD_PRINTF_FORMAT(1, 2);
int ShowErrorBoxV(const char* format, va_list args) LASLOAD_PRINTF_FORMAT(1, 0);

// The same box with the format taken from the string resource id. An id with no string shows
// "Error Loading message string" in a plain OK box instead, and formats nothing.
void ShowErrorBoxId(unsigned int id, ...);

// printf-style formatting into one buffer per thread, which is returned. The text is valid until
// the next call on the same thread.
const char* FormatStatic(const char* format, ...) LASLOAD_PRINTF_FORMAT(1, 2);

// text under caption with the given style, owned as the owner rule above says.
int ShowCaptionBox(const char* caption, const char* text, unsigned int style);
// OK boxes with the caption followed by " Error" (warning icon) or " Fatal Error" (error icon).
int ShowWarningBox(const char* caption, const char* text);
int ShowFatalBox(const char* caption, const char* text);

// An application Retry/Cancel box: "Error: <the exception's message> in file: <fileName>".
int ShowFileErrorBox(const char* fileName, CException* exception);

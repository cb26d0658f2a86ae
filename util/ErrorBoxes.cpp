#include "util/ErrorBoxes.h"

#include <cstdio>

#include "platform/MessageBox.h"

int ShowErrorBox(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int answer = ShowErrorBoxV(format, args);
  va_end(args);
  return answer;
}

int ShowErrorBoxV(const char* format, va_list args) {
  char buffer[1024];
  if (std::vsnprintf(buffer, sizeof buffer, format, args) < 0) buffer[0] = '\0';
  return AfxMessageBox(buffer, MB_OK | MB_ICONERROR, 0);
}

/*
 * Shows a native message box and, when given no caption, titles it with the running program's bare
 * file name.
 */
#include "platform/MessageBoxWin.h"

#ifdef _WIN32

#include <string>

#include "platform/WinApi.h"

namespace {

std::string ApplicationTitle() {
  char path[MAX_PATH + 1] = {};
  const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string title(path, n < MAX_PATH ? n : MAX_PATH);
  const std::size_t slash = title.find_last_of("\\/");
  if (slash != std::string::npos) title.erase(0, slash + 1);
  const std::size_t dot = title.rfind('.');
  // A name whose only dot comes first is kept whole, since cutting at 0 would leave an empty
  // title.
  if (dot != std::string::npos && dot > 0) title.erase(dot);
  return title;
}

}  // namespace

int ShowWindowsMessageBox(void* owner, const char* text, const char* caption, unsigned int style) {
  // Declared outside the if because caption may point into it until MessageBoxA returns.
  std::string title;
  if (!caption) {
    title = ApplicationTitle();
    caption = title.c_str();
  }
  const int answer = ::MessageBoxA(static_cast<HWND>(owner), text, caption, style);
  // 0 is the documented failure; some systems without a desktop answer -1.
  return answer > 0 ? answer : 0;
}

#endif  // _WIN32

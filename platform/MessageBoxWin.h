// The real Windows message box, shown by MessageBox.cpp when no handler is installed (Windows
// builds only).
#pragma once

#ifdef _WIN32
// Shows a modal MessageBoxA with the style exactly as given, owned by the window handle owner
// (null: unowned), and returns the user's answer, or 0 when no box could be shown (a process
// with no desktop). A null caption stands for the application's title: the program's file name
// without its folder and extension.
int ShowWindowsMessageBox(void* owner, const char* text, const char* caption, unsigned int style);
#endif

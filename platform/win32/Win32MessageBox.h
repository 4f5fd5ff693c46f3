#pragma once

#include <string>

#include "platform/MessageBoxStyle.h"
#include "platform/win32/Win32Headers.h"

// A message box with the warning icon, `caption` and `text` (Windows-1251),
// over `owner` (which may be null). The system's box where it keeps the text
// on the screen; the face's own box for a longer text. Returns kIdOk, kIdYes
// or kIdNo.
int ShowWin32MessageBox(HWND owner, const std::string& caption, const std::string& text,
                        MessageBoxButtons buttons);
// Whether the system's box shows `text` whole and on the screen.
bool FitsInSystemMessageBox(const std::wstring& text);

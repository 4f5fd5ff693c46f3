#pragma once

#include <string>

#include "platform/MessageBoxStyle.h"
#include "platform/win32/Win32Headers.h"

// A message box of the face's own for texts that the system's box cannot
// keep on the screen: the warning icon, the caption, the whole text in a
// read-only box that wraps it and scrolls, and the same buttons.
class CWin32LongMessageBox {
public:
    CWin32LongMessageBox(const std::wstring& caption, const std::wstring& text,
                         MessageBoxButtons buttons);

    // Returns kIdOk, kIdYes or kIdNo. Closing a question any other way than
    // by its buttons answers No.
    int Show(HWND owner);

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog(HWND window);
    std::wstring WrappedToFit(HWND edit) const;
    std::size_t LineBreakBefore(std::size_t line, std::size_t end) const;
    int AnswerOf(int command) const;

    std::wstring m_caption;
    std::wstring m_text;
    MessageBoxButtons m_buttons;
};

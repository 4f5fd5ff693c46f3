/*
 * Keeps the running dialogs as a stack of pointers and finds the window of a CDialog by comparing
 * addresses in it. RunModal pushes a window before its message loop starts and pops it afterwards,
 * so a dialog opened from another lies above it. For a dialog that is not on the stack, calls do
 * nothing, and HasSystemMenu answers false.
 */
#include "platform/win32/CWin32DialogHost.h"

#include "platform/Dialog.h"
#include "platform/win32/CWin32DialogWindow.h"
#include "platform/win32/Win32MessageBox.h"

int CWin32DialogHost::RunModal(CDialog& dialog) {
    CWin32DialogWindow window(*this, dialog);
    // Taken before the push: afterwards the top entry would be this window itself, which has no
    // handle yet.
    HWND owner = TopWindow();
    m_open.push_back(&window);
    int result = window.Run(owner);
    m_open.pop_back();
    return result;
}

void CWin32DialogHost::EndModal(CDialog& dialog, int result) {
    if (CWin32DialogWindow* window = FindWindowOf(dialog)) {
        window->End(result);
    }
}

int CWin32DialogHost::ShowMessageBox(CDialog* owner, const std::string& caption,
                                     const std::string& text, MessageBoxButtons buttons) {
    // A handler may have changed a list and not returned yet, so Dispatch has not synced. Without
    // this the old rows would stay on screen behind the box.
    SyncAllLists();
    CWin32DialogWindow* window = owner != nullptr ? FindWindowOf(*owner) : nullptr;
    HWND ownerWindow = window != nullptr ? window->Handle() : TopWindow();
    return ShowWin32MessageBox(ownerWindow, caption, text, buttons);
}

void CWin32DialogHost::SetIcon(CDialog& dialog, const CIconResource& icon) {
    if (CWin32DialogWindow* window = FindWindowOf(dialog)) {
        window->SetIcons(icon);
    }
}

bool CWin32DialogHost::HasSystemMenu(CDialog& dialog) {
    CWin32DialogWindow* window = FindWindowOf(dialog);
    return window != nullptr && window->HasSystemMenu();
}

void CWin32DialogHost::AppendSystemMenuSeparator(CDialog& dialog) {
    if (CWin32DialogWindow* window = FindWindowOf(dialog)) {
        window->AppendSystemMenuSeparator();
    }
}

void CWin32DialogHost::AppendSystemMenuItem(CDialog& dialog, int command, const std::string& text) {
    if (CWin32DialogWindow* window = FindWindowOf(dialog)) {
        window->AppendSystemMenuItem(command, text);
    }
}

void CWin32DialogHost::SyncAllLists() {
    for (CWin32DialogWindow* window : m_open) {
        window->SyncLists();
    }
}

CWin32DialogWindow* CWin32DialogHost::FindWindowOf(const CDialog& dialog) const {
    for (CWin32DialogWindow* window : m_open) {
        if (&window->Dialog() == &dialog) {
            return window;
        }
    }
    return nullptr;
}

HWND CWin32DialogHost::TopWindow() const {
    return m_open.empty() ? nullptr : m_open.back()->Handle();
}

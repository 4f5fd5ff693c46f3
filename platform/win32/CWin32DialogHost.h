#pragma once

#include <string>
#include <vector>

#include "platform/DialogHost.h"
#include "platform/win32/Win32Headers.h"

class CWin32DialogWindow;

// The Win32 face: every dialog becomes a dialog of the Windows dialog
// manager, built from its template in memory, and every message box is the
// system's one or, for a text it cannot keep on the screen, the face's own.
class CWin32DialogHost : public IDialogHost {
public:
    int RunModal(CDialog& dialog) override;
    void EndModal(CDialog& dialog, int result) override;
    int ShowMessageBox(CDialog* owner, const std::string& caption, const std::string& text,
                       MessageBoxButtons buttons) override;
    void SetIcon(CDialog& dialog, const CIconResource& icon) override;
    bool HasSystemMenu(CDialog& dialog) override;
    void AppendSystemMenuSeparator(CDialog& dialog) override;
    void AppendSystemMenuItem(CDialog& dialog, int command, const std::string& text) override;

    // Redraws every list of every open dialog whose storage changed.
    void SyncAllLists();

private:
    CWin32DialogWindow* FindWindowOf(const CDialog& dialog) const;
    HWND TopWindow() const;

    std::vector<CWin32DialogWindow*> m_open;
};

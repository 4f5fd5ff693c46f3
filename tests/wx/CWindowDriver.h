#pragma once

#include <functional>

#include <wx/uiaction.h>

class CDialog;
class CWxDialogHost;
class CWxDialogWindow;
class wxListCtrl;
class wxWindow;

// Drives a running dialog window with real input (the X server's test
// extension), pumping the toolkit while it waits for the window to react.
class CWindowDriver {
public:
    CWindowDriver(CWxDialogHost& host, CDialog& dialog);

    // Null once the dialog's window is gone.
    CWxDialogWindow* Window() const;
    wxWindow* Control(int id) const;
    wxListCtrl* List(int id) const;

    // True once the window is on screen and has the focus.
    bool WaitForWindow();
    // Pumps until `condition` holds; false after `timeoutMs`.
    static bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
    // Pumps for a while, so that an unexpected reaction would have happened.
    static void Settle(int milliseconds = 300);

    void Click(int id);
    void RightClickAt(const wxPoint& screenPoint);
    void ClickListRow(int id, int row);
    void DoubleClickListRow(int id, int row);
    void PressKey(int key);
    void PressKeyWith(int key, int modifiers);
    // Picks an entry of the focused drop-down list by its screen text.
    bool SelectInFocusedList(const wxString& text);

private:
    void MoveTo(wxWindow* window);
    void MoveToListRow(int id, int row);

    CWxDialogHost& m_host;
    CDialog& m_dialog;
    wxUIActionSimulator m_simulator;
};

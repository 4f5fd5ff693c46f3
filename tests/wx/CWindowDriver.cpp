/*
 * Finds a dialog's window through its host and sends it simulated mouse and key input. The window
 * is looked up anew on each call, so no pointer outlives it here. Input first moves the pointer
 * where needed, then acts, and pumps events in between through WaitUntil, so that the toolkit can
 * react. The input methods do not check for a missing control, so the window must be up before
 * they are called.
 */
#include "tests/wx/CWindowDriver.h"

#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "platform/wx/CWxDialogHost.h"
#include "platform/wx/CWxDialogWindow.h"

CWindowDriver::CWindowDriver(CWxDialogHost& host, CDialog& dialog)
    : m_host(host), m_dialog(dialog) {}

CWxDialogWindow* CWindowDriver::Window() const {
    return m_host.FindDialogWindow(m_dialog);
}

wxWindow* CWindowDriver::Control(int id) const {
    CWxDialogWindow* window = Window();
    return window == nullptr ? nullptr : window->FindWindow(id);
}

wxListCtrl* CWindowDriver::List(int id) const {
    // Null both for a missing control and for one that is not a list control.
    return dynamic_cast<wxListCtrl*>(Control(id));
}

bool CWindowDriver::WaitForWindow() {
    return WaitUntil([this] {
        CWxDialogWindow* window = Window();
        return window != nullptr && window->IsShownOnScreen() && window->IsActive();
    });
}

bool CWindowDriver::WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    wxStopWatch watch;
    while (!condition()) {
        if (watch.Time() > timeoutMs) {
            return false;
        }
        // With true, a Yield inside another one returns quietly instead of raising an assertion.
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return true;
}

void CWindowDriver::Settle(int milliseconds) {
    // The condition never holds, so the full time is spent pumping.
    WaitUntil([] { return false; }, milliseconds);
}

void CWindowDriver::MoveTo(wxWindow* window) {
    wxRect rect = window->GetScreenRect();
    m_simulator.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    Settle(50);
}

void CWindowDriver::MoveToListRow(int id, int row) {
    wxListCtrl* list = List(id);
    wxRect rect;
    // Scrolling comes first and gets time to finish, as the row's rectangle changes with it.
    list->EnsureVisible(row);
    Settle(50);
    list->GetItemRect(row, rect);
    m_simulator.MouseMove(list->ClientToScreen(rect.GetPosition() + wxPoint(20, rect.height / 2)));
    Settle(50);
}

void CWindowDriver::Click(int id) {
    MoveTo(Control(id));
    m_simulator.MouseClick();
}

void CWindowDriver::RightClickAt(const wxPoint& screenPoint) {
    m_simulator.MouseMove(screenPoint);
    Settle(50);
    m_simulator.MouseClick(wxMOUSE_BTN_RIGHT);
}

void CWindowDriver::ClickListRow(int id, int row) {
    MoveToListRow(id, row);
    m_simulator.MouseClick();
    Settle(50);
}

void CWindowDriver::DoubleClickListRow(int id, int row) {
    MoveToListRow(id, row);
    m_simulator.MouseDblClick();
    Settle(50);
}

void CWindowDriver::PressKey(int key) {
    m_simulator.Char(key);
    Settle(50);
}

void CWindowDriver::PressKeyWith(int key, int modifiers) {
    m_simulator.Char(key, modifiers);
    Settle(50);
}

bool CWindowDriver::SelectInFocusedList(const wxString& text) {
    return m_simulator.Select(text);
}

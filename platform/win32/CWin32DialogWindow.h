#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/CWin32DropDownList.h"
#include "platform/win32/CWin32ListBox.h"
#include "platform/win32/Win32Headers.h"

class CDialog;
class CWin32DialogHost;
struct CIconResource;

// The window of one CDialog: its template run with DialogBoxIndirectParamW.
// The dialog manager does what a Windows dialog does by itself (tab order,
// Enter as the default command unless a push button has the focus, Escape
// as cancel); this turns its messages into the dialog's OnCommand and
// OnSysCommand and draws the lists from their storage.
class CWin32DialogWindow {
public:
    CWin32DialogWindow(CWin32DialogHost& host, CDialog& dialog);
    ~CWin32DialogWindow();
    CWin32DialogWindow(const CWin32DialogWindow&) = delete;
    CWin32DialogWindow& operator=(const CWin32DialogWindow&) = delete;

    // Runs the dialog modally over `owner`; returns the result given to End,
    // or -1 when the window could not be made.
    int Run(HWND owner);
    void End(int result);
    CDialog& Dialog() { return m_dialog; }
    // Null until the window exists.
    HWND Handle() const { return m_window; }
    void SyncLists();
    void SetIcons(const CIconResource& icon);
    bool HasSystemMenu() const;
    void AppendSystemMenuSeparator();
    void AppendSystemMenuItem(int command, const std::string& text);

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL OnInitDialog();
    void OnCommand(int id, int code);
    // The id of the push button that has the keyboard focus, else `id`.
    int FocusedPushButtonOr(int id) const;
    bool OnSysCommand(WPARAM command);
    void OnMeasureItem(MEASUREITEMSTRUCT& item);
    bool OnPaintMinimized();
    // Runs a handler of the dialog, then redraws every list that changed.
    void Dispatch(const std::function<void()>& handler);
    CWin32ListBox* FindListBox(int id);
    CWin32DropDownList* FindDropDownList(int id);
    void TakeUserSelections();
    void DestroyIcons();

    CWin32DialogHost& m_host;
    CDialog& m_dialog;
    HWND m_window = nullptr;
    std::vector<std::unique_ptr<CWin32ListBox>> m_listBoxes;
    std::vector<std::unique_ptr<CWin32DropDownList>> m_dropDownLists;
    HICON m_bigIcon = nullptr;
    HICON m_smallIcon = nullptr;
};

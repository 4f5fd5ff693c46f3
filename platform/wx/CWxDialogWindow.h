#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>

class CDialog;
class CWxDropDownList;
class CWxListBox;
class wxStaticBitmap;
struct CControlTemplate;
struct CIconResource;

// The window of one CDialog, built from its template: every control at its
// place in dialog units, in tab order. User input becomes the dialog's
// OnCommand and OnSysCommand; the lists are redrawn from their storage after
// each of them.
class CWxDialogWindow : public wxDialog {
public:
    CWxDialogWindow(wxWindow* parent, CDialog& dialog);

    CDialog& Dialog() { return m_dialog; }
    // Redraws every list whose storage changed.
    void SyncLists();
    // Shows `icon` in the icon controls that name its id.
    void ShowIcon(const CIconResource& icon);
    // Gives the focus to the first tab stop, now and again when the window
    // first becomes active: the toolkit moves the focus as it shows a window.
    void FocusFirstTabStopOnShow();
    void AppendSystemMenuSeparator();
    void AppendSystemMenuItem(int command, const std::string& text);
    // Runs a handler of the dialog with the busy cursor, then redraws.
    void Dispatch(const std::function<void()>& handler);

private:
    struct IconControl {
        int iconId;
        wxStaticBitmap* control;
    };
    struct SystemMenuEntry {
        int command;  // 0 for a separator
        std::string text;
    };

    void CreateControls();
    void CreateControl(const CControlTemplate& control);
    wxRect PixelRect(const CControlTemplate& control);
    void OnButton(wxCommandEvent& event);
    void OnChoice(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnActivate(wxActivateEvent& event);
    void FocusFirstTabStop();
    bool IsPushButtonFocused() const;

    CDialog& m_dialog;
    int m_enterCommand;
    bool m_focusFirstTabStopOnActivation = false;
    std::vector<CWxListBox*> m_listBoxes;
    std::vector<CWxDropDownList*> m_dropDownLists;
    std::vector<IconControl> m_iconControls;
    std::vector<SystemMenuEntry> m_systemMenu;
};

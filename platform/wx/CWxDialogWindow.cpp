/*
 * Builds one wxWidgets window from a dialog's template and carries events between the two. User
 * events go through Dispatch, which calls the dialog's command handler under a busy cursor and
 * then refreshes the lists from the dialog's storage. The window never closes itself: close,
 * Escape and Enter are only reported, and the dialog decides. Added system menu items go into the
 * real system menu on Windows and into a context menu elsewhere.
 */
#include "platform/wx/CWxDialogWindow.h"

#include <algorithm>
#include <cstdlib>

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "platform/Dialog.h"
#include "platform/wx/CWxDropDownList.h"
#include "platform/wx/CWxListBox.h"
#include "platform/wx/Windows1251.h"
#include "platform/wx/WxIcons.h"

namespace {

// Dialog units.
constexpr int kClosedDropDownHeight = 12;

// GTK draws a drop-down taller than a system dialog does. A closed list keeps
// its text whole by growing upwards, so that its lower edge stays where the
// template puts it and the control below does not cover it.
void FitClosedDropDown(wxChoice& list, const wxPoint& position, const wxSize& closed) {
    // With a template top of 100 and a closed height of 24, a list that needs 34 gets the top 90
    // and the height 34, so the lower edge stays at 124. A list that needs 24 or less is left at
    // its template place.
    const int height = std::max(closed.y, list.GetBestSize().y);
    list.SetSize(position.x, position.y + closed.y - height, closed.x, height);
}

long WindowStyleOf(unsigned style) {
    long result = 0;
    if (style & kDialogCaption) {
        result |= wxCAPTION;
    }
    if (style & kDialogSysMenu) {
        result |= wxSYSTEM_MENU | wxCLOSE_BOX;
    }
    if (style & kDialogSizingBorder) {
        result |= wxRESIZE_BORDER;
    }
    if (style & kDialogAppWindow) {
        // Without this, wxWidgets may pick a parent by itself when it is given none.
        result |= wxDIALOG_NO_PARENT;
    }
    return result;
}

// The command that Enter gives where no push button has the focus: the
// default button's, else the dialog's OK.
int EnterCommandOf(const CDialogTemplate& dialogTemplate) {
    // The first default push button in template order wins.
    for (const CControlTemplate& control : dialogTemplate.controls) {
        if (control.kind == ControlKind::PushButton && (control.style & kStyleDefaultButton)) {
            return control.id;
        }
    }
    return kIdOk;
}

bool IsEnterKey(int key) {
    return key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
}

}  // namespace

CWxDialogWindow::CWxDialogWindow(wxWindow* parent, CDialog& dialog)
    : m_dialog(dialog), m_enterCommand(EnterCommandOf(dialog.Template())) {
    const CDialogTemplate& dialogTemplate = dialog.Template();
    Create(parent, wxID_ANY, Windows1251ToWx(dialogTemplate.caption), wxDefaultPosition,
           wxDefaultSize, WindowStyleOf(dialogTemplate.style));
#ifdef __WXMSW__
    SetFont(wxFont(
        wxFontInfo(dialogTemplate.fontPoints).FaceName(Windows1251ToWx(dialogTemplate.fontName))));
#endif
    // Elsewhere "MS Shell Dlg" does not exist, and the toolkit's controls are
    // sized for its own font: the dialog units follow the system font.
    SetClientSize(ConvertDialogToPixels(wxSize(dialogTemplate.width, dialogTemplate.height)));
    // Only now, because the conversion from dialog units depends on the window's font, which has
    // to be settled first.
    CreateControls();
    if (dialogTemplate.style & kDialogCentered) {
        CentreOnScreen();
    }
    // Bound last, so that events sent while the window is being sized and filled do not reach the
    // handlers.
    Bind(wxEVT_BUTTON, &CWxDialogWindow::OnButton, this);
    Bind(wxEVT_CHOICE, &CWxDialogWindow::OnChoice, this);
    Bind(wxEVT_CHAR_HOOK, &CWxDialogWindow::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CWxDialogWindow::OnClose, this);
    Bind(wxEVT_SIZE, &CWxDialogWindow::OnSize, this);
    Bind(wxEVT_CONTEXT_MENU, &CWxDialogWindow::OnContextMenu, this);
    Bind(wxEVT_MENU, &CWxDialogWindow::OnMenu, this);
    Bind(wxEVT_ACTIVATE, &CWxDialogWindow::OnActivate, this);
}

void CWxDialogWindow::CreateControls() {
    for (const CControlTemplate& control : m_dialog.Template().controls) {
        CreateControl(control);
    }
}

// Dialog units are quarters of the font's average character width and eighths of its height. With
// characters of 8 by 16 pixels, the point 6, 10 becomes 12, 20.
wxRect CWxDialogWindow::PixelRect(const CControlTemplate& control) {
    return wxRect(ConvertDialogToPixels(wxPoint(control.x, control.y)),
                  ConvertDialogToPixels(wxSize(control.width, control.height)));
}

void CWxDialogWindow::CreateControl(const CControlTemplate& control) {
    wxRect rect = PixelRect(control);
    // Several controls may share kStaticId; wxID_ANY lets the toolkit give each an id of its own.
    int id = control.id == kStaticId ? wxID_ANY : control.id;
    switch (control.kind) {
        case ControlKind::Text: {
            // Created without text, because the label is set below in one of two ways:
            // SetLabelText shows "A&B" as it is, while SetLabel takes the ampersand as the mark of
            // a mnemonic.
            auto* text = new wxStaticText(this, id, wxString(), rect.GetPosition(), rect.GetSize(),
                                          wxST_NO_AUTORESIZE | wxALIGN_LEFT);
            wxString label = Windows1251ToScreenText(control.text);
            if (control.style & kStyleNoPrefix) {
                text->SetLabelText(label);
            } else {
                text->SetLabel(label);
            }
            if (control.style & kStyleWordWrap) {
                // Wrap puts line breaks into the label the control already has, so it must follow
                // the setting of the text.
                text->Wrap(rect.width);
            }
            break;
        }
        case ControlKind::Icon: {
            // Stays blank until ShowIcon brings an icon whose id equals the number in the
            // control's text.
            auto* icon =
                new wxStaticBitmap(this, id, wxBitmapBundle(), rect.GetPosition(), rect.GetSize());
            m_iconControls.push_back(IconControl{std::atoi(control.text.c_str()), icon});
            break;
        }
        case ControlKind::PushButton: {
            auto* button = new wxButton(this, id, Windows1251ToWx(control.text), rect.GetPosition(),
                                        rect.GetSize());
            if (control.style & kStyleDefaultButton) {
                button->SetDefault();
            }
            break;
        }
        case ControlKind::ListBox: {
            long border = (control.style & kStyleBorder) ? wxBORDER_SUNKEN : wxBORDER_NONE;
            // The list control is dereferenced at once, so the dialog must have one for every list
            // id in its template before the window is made. The window owns its child controls;
            // the vector only points to them.
            m_listBoxes.push_back(new CWxListBox(this, id, rect.GetPosition(), rect.GetSize(),
                                                 border, *m_dialog.GetListControl(control.id)));
            break;
        }
        case ControlKind::DropDownList: {
            // The template's height includes the opened list; closed, the
            // control is as high as a system dialog's drop-down list.
            wxSize closed(rect.width, ConvertDialogToPixels(wxSize(0, kClosedDropDownHeight)).y);
            auto* list = new CWxDropDownList(this, id, rect.GetPosition(), closed,
                                             *m_dialog.GetListControl(control.id));
            FitClosedDropDown(*list, rect.GetPosition(), closed);
            m_dropDownLists.push_back(list);
            break;
        }
    }
}

void CWxDialogWindow::SyncLists() {
    for (CWxDropDownList* list : m_dropDownLists) {
        list->SyncFromStorage();
    }
    for (CWxListBox* list : m_listBoxes) {
        list->SyncFromStorage();
    }
}

// Goes through all icon controls, since several may name the same icon. An id that no control
// names changes nothing.
void CWxDialogWindow::ShowIcon(const CIconResource& icon) {
    for (IconControl& control : m_iconControls) {
        if (control.iconId == icon.id) {
            control.control->SetBitmap(BitmapFromResource(icon, control.control->GetSize()));
        }
    }
}

void CWxDialogWindow::FocusFirstTabStopOnShow() {
    // The focus is set now and once more at the first activation, because showing the window may
    // move it. OnActivate clears the flag, so a later return to the window leaves the focus where
    // the user put it.
    m_focusFirstTabStopOnActivation = true;
    FocusFirstTabStop();
}

void CWxDialogWindow::OnActivate(wxActivateEvent& event) {
    if (event.GetActive() && m_focusFirstTabStopOnActivation) {
        m_focusFirstTabStopOnActivation = false;
        FocusFirstTabStop();
    }
    // Skipped so that the toolkit's own handling of the activation still runs.
    event.Skip();
}

void CWxDialogWindow::FocusFirstTabStop() {
    // Takes the first control in template order that is a tab stop and enabled. Controls with the
    // shared static id are passed over, as they cannot be found by it.
    for (const CControlTemplate& control : m_dialog.Template().controls) {
        wxWindow* window = control.id == kStaticId ? nullptr : FindWindow(control.id);
        if ((control.style & kStyleTabStop) && window != nullptr && window->IsEnabled()) {
            window->SetFocus();
            return;
        }
    }
}

void CWxDialogWindow::AppendSystemMenuSeparator() {
#ifdef __WXMSW__
    if (wxMenu* menu = MSWGetSystemMenu()) {
        menu->AppendSeparator();
    }
#else
    // Command 0 marks a separator for OnContextMenu, so an item added with command 0 would be
    // drawn as one too.
    m_systemMenu.push_back(SystemMenuEntry{0, std::string()});
#endif
}

void CWxDialogWindow::AppendSystemMenuItem(int command, const std::string& text) {
#ifdef __WXMSW__
    if (wxMenu* menu = MSWGetSystemMenu()) {
        menu->Append(command, Windows1251ToWx(text));
    }
#else
    // The text is kept in Windows-1251 and converted each time the menu is built.
    m_systemMenu.push_back(SystemMenuEntry{command, text});
#endif
}

// The one way from a user event into the dialog. The busy cursor ends with the inner scope, before
// the lists are refreshed. The refresh is valid even if the handler ended the dialog, because the
// host deletes the window only after its modal loop has returned.
void CWxDialogWindow::Dispatch(const std::function<void()>& handler) {
    {
        wxBusyCursor busy;
        handler();
    }
    SyncLists();
}

void CWxDialogWindow::OnButton(wxCommandEvent& event) {
    int id = event.GetId();
    Dispatch([this, id] { m_dialog.OnCommand(id, kNotifyClicked); });
}

void CWxDialogWindow::OnChoice(wxCommandEvent& event) {
    int id = event.GetId();
    Dispatch([this, id] { m_dialog.OnCommand(id, kNotifySelectionChange); });
}

bool CWxDialogWindow::IsPushButtonFocused() const {
    wxWindow* focus = wxWindow::FindFocus();
    // Only a button that is a direct child of this window counts, not one inside a compound
    // control.
    return focus != nullptr && focus->GetParent() == this &&
           dynamic_cast<wxButton*>(focus) != nullptr;
}

void CWxDialogWindow::OnCharHook(wxKeyEvent& event) {
    int key = event.GetKeyCode();
    // A focused push button keeps Enter for itself: the event is skipped below and the button is
    // pressed in the ordinary way. Anywhere else Enter gives the default command, even from within
    // a list.
    if (IsEnterKey(key) && !IsPushButtonFocused()) {
        // Taken here, before a list turns it into an activation.
        int command = m_enterCommand;
        Dispatch([this, command] { m_dialog.OnCommand(command, kNotifyClicked); });
        return;
    }
    if (key == WXK_ESCAPE) {
        // Sent as a cancel command and not skipped, so the toolkit does not close the window by
        // itself and the dialog may refuse.
        Dispatch([this] { m_dialog.OnCommand(kIdCancel, kNotifyClicked); });
        return;
    }
    event.Skip();
}

void CWxDialogWindow::OnClose(wxCloseEvent&) {
    // The event is neither skipped nor answered by destroying the window, so the window stays open
    // unless the dialog ends itself in OnSysCommand.
    Dispatch([this] { m_dialog.OnSysCommand(kSysCommandClose); });
}

void CWxDialogWindow::OnSize(wxSizeEvent&) {
    // Taken, so that no layout moves the controls.
}

void CWxDialogWindow::OnContextMenu(wxContextMenuEvent&) {
    // On Windows this list stays empty, as the items go into the real system menu there, and no
    // context menu appears.
    if (m_systemMenu.empty()) {
        return;
    }
    wxMenu menu;
    for (const SystemMenuEntry& entry : m_systemMenu) {
        if (entry.command == 0) {
            menu.AppendSeparator();
        } else {
            menu.Append(entry.command, Windows1251ToWx(entry.text));
        }
    }
    // The choice is taken once the menu has closed, so that what it opens
    // does not run inside the menu's own loop.
    int command = GetPopupMenuSelectionFromUser(menu);
    // wxID_NONE means that the menu was dismissed without a choice.
    if (command != wxID_NONE) {
        Dispatch([this, command] { m_dialog.OnSysCommand(command); });
    }
}

// Menu events carry the command as their id, which is how a choice among the items added to the
// Windows system menu reaches the dialog.
void CWxDialogWindow::OnMenu(wxCommandEvent& event) {
    int command = event.GetId();
    Dispatch([this, command] { m_dialog.OnSysCommand(command); });
}

/*
 * Runs the layer's dialogs as modal wxWidgets windows and passes the layer's requests on to the
 * right one. The open dialogs form a stack whose last entry is the parent of the next dialog or of
 * a box without an open owner. RunModal adds an entry, lets the dialog initialise itself and runs
 * the modal loop, while EndModal, called from the dialog's handlers, leaves the result in that
 * entry. Icons are remembered by id, so they reach windows opened before and after their
 * registration.
 */
#include "platform/wx/CWxDialogHost.h"

#include <wx/utils.h>

#include "platform/Dialog.h"
#include "platform/wx/CWxBusyCursorPause.h"
#include "platform/wx/CWxDialogWindow.h"
#include "platform/wx/WxIcons.h"
#include "platform/wx/WxMessageBox.h"

CWxDialogHost::CWxDialogHost() : m_presenter(ShowWxMessageBox) {}

int CWxDialogHost::RunModal(CDialog& dialog) {
    // TopWindow is asked before the new entry is added, so the parent is the dialog below, or null
    // for the first. The entry lives in this call's frame, and m_open points to it only until the
    // pop below.
    OpenDialog open{&dialog, new CWxDialogWindow(TopWindow(), dialog), false, kIdCancel, false};
    m_open.push_back(&open);
    for (const auto& icon : m_icons) {
        open.window->ShowIcon(*icon.second);
    }
    int result = RunOpenDialog(open);
    m_open.pop_back();
    // Deleted at once: the lists it shows live in the dialog, which the
    // caller may destroy as soon as this returns.
    delete open.window;
    return result;
}

int CWxDialogHost::RunOpenDialog(OpenDialog& open) {
    bool focusFirstTabStop = false;
    {
        wxBusyCursor busy;
        focusFirstTabStop = open.dialog->OnInitDialog();
    }
    // OnInitDialog may have filled the lists, and the window shows nothing of that until it is
    // synchronised.
    open.window->SyncLists();
    // A dialog may end itself during OnInitDialog. No modal loop runs yet, so its result is
    // returned and the window is never run.
    if (open.endRequested) {
        return open.endResult;
    }
    if (focusFirstTabStop) {
        open.window->FocusFirstTabStopOnShow();
    }
    PrepareWxMessageBoxWhenIdle(open.window);
    CWxBusyCursorPause pause;
    open.inModalLoop = true;
    open.window->ShowModal();
    open.inModalLoop = false;
    // The result comes from the entry, not from ShowModal; it stays kIdCancel if nobody called
    // EndModal.
    return open.endResult;
}

void CWxDialogHost::EndModal(CDialog& dialog, int result) {
    OpenDialog* open = FindOpenDialog(dialog);
    if (open == nullptr) {
        return;
    }
    // Recorded in every case, so a request made before the loop starts is not lost, and a later
    // request replaces the result of an earlier one.
    open->endRequested = true;
    open->endResult = result;
    if (open->inModalLoop && open->window->IsModal()) {
        open->window->EndModal(result);
    }
}

int CWxDialogHost::ShowMessageBox(CDialog* owner, const std::string& caption,
                                  const std::string& text, MessageBoxButtons buttons) {
    // The handler that asks for the box has not returned yet, so its changes to the lists are not
    // on the screen. All open windows are brought up to date, not only the owner's.
    for (OpenDialog* open : m_open) {
        open->window->SyncLists();
    }
    OpenDialog* open = owner == nullptr ? nullptr : FindOpenDialog(*owner);
    wxWindow* parent = open == nullptr ? TopWindow() : open->window;
    CWxBusyCursorPause pause;
    // A copy is called, so replacing the presenter while a box is up does not destroy the function
    // that is running.
    MessageBoxPresenter presenter = m_presenter;
    return presenter(parent, caption, text, buttons);
}

void CWxDialogHost::SetIcon(CDialog& dialog, const CIconResource& icon) {
    RegisterIcon(icon);
    if (OpenDialog* open = FindOpenDialog(dialog)) {
        open->window->SetIcons(IconBundleFromResource(icon));
    }
}

bool CWxDialogHost::HasSystemMenu(CDialog& dialog) {
    return (dialog.Template().style & kDialogSysMenu) != 0 && FindOpenDialog(dialog) != nullptr;
}

void CWxDialogHost::AppendSystemMenuSeparator(CDialog& dialog) {
    if (OpenDialog* open = FindOpenDialog(dialog)) {
        open->window->AppendSystemMenuSeparator();
    }
}

void CWxDialogHost::AppendSystemMenuItem(CDialog& dialog, int command, const std::string& text) {
    if (OpenDialog* open = FindOpenDialog(dialog)) {
        open->window->AppendSystemMenuItem(command, text);
    }
}

void CWxDialogHost::RegisterIcon(const CIconResource& icon) {
    // Only the address is kept, so the icon must outlive its use here. A second icon with the same
    // id takes the place of the first.
    m_icons[icon.id] = &icon;
    for (OpenDialog* open : m_open) {
        open->window->ShowIcon(icon);
    }
}

void CWxDialogHost::SetMessageBoxPresenter(MessageBoxPresenter presenter) {
    // An empty function brings back the standard box, so m_presenter can always be called.
    m_presenter = presenter ? std::move(presenter) : MessageBoxPresenter(ShowWxMessageBox);
}

CWxDialogWindow* CWxDialogHost::FindDialogWindow(const CDialog& dialog) const {
    for (OpenDialog* open : m_open) {
        if (open->dialog == &dialog) {
            return open->window;
        }
    }
    return nullptr;
}

CWxDialogHost::OpenDialog* CWxDialogHost::FindOpenDialog(const CDialog& dialog) {
    for (OpenDialog* open : m_open) {
        if (open->dialog == &dialog) {
            return open;
        }
    }
    return nullptr;
}

wxWindow* CWxDialogHost::TopWindow() const {
    return m_open.empty() ? nullptr : m_open.back()->window;
}

/*
 * Runs, ends and captions modal dialogs through the host, while the list controls' entries live in
 * the dialog itself.
 */
#include "platform/Dialog.h"

#include "platform/DialogHost.h"
#include "platform/ProgramPath.h"

// Host and template are kept by reference, so both must outlive the dialog.
CDialog::CDialog(IDialogHost& host, const CDialogTemplate& dialogTemplate)
    : m_host(host), m_template(dialogTemplate) {
    for (const CControlTemplate& control : m_template.controls) {
        if (control.kind == ControlKind::ListBox || control.kind == ControlKind::DropDownList) {
            // Indexing creates the empty list; map nodes never move, so pointers from
            // GetListControl last as long as the dialog.
            m_lists[control.id];
        }
    }
}

CDialog::~CDialog() = default;

int CDialog::DoModal() {
    return m_host.RunModal(*this);
}

void CDialog::EndDialog(int result) {
    m_host.EndModal(*this, result);
}

void CDialog::OnCommand(int id, int notification) {
    if (notification == kNotifyClicked && (id == kIdOk || id == kIdCancel)) {
        EndDialog(id);
    }
}

void CDialog::OnSysCommand(int command) {
    // Windows uses the low four bits internally, so 0xF063 also counts as 0xF060.
    if ((command & 0xFFF0) == kSysCommandClose) {
        EndDialog(kIdCancel);
    }
}

CListControl* CDialog::GetListControl(int id) {
    auto found = m_lists.find(id);
    return found == m_lists.end() ? nullptr : &found->second;
}

int CDialog::MessageBox(const std::string& text, MessageBoxButtons buttons) {
    return m_host.ShowMessageBox(this, GetApplicationName(), text, buttons);
}

#pragma once

#include <map>
#include <string>

#include "platform/DialogTemplate.h"
#include "platform/ListControl.h"
#include "platform/MessageBoxStyle.h"

class IDialogHost;

// Notification codes that come with OnCommand.
enum CommandNotification { kNotifyClicked = 0, kNotifySelectionChange = 1 };

// The system-menu command that closes a window.
constexpr int kSysCommandClose = 0xF060;

// A modal dialog built from a template. Its list controls are addressed by
// id and keep their entries in this object; the host shows them.
class CDialog {
public:
    CDialog(IDialogHost& host, const CDialogTemplate& dialogTemplate);
    virtual ~CDialog();

    int DoModal();
    void EndDialog(int result);

    // Called by the host once the controls exist and before the window shows.
    virtual bool OnInitDialog() { return true; }
    // A push button (kNotifyClicked) or a list (kNotifySelectionChange).
    // The default ends the dialog on kIdOk and kIdCancel.
    virtual void OnCommand(int id, int notification);
    virtual void OnSysCommand(int command);

    // The list or drop-down list of that id; null for any other id.
    CListControl* GetListControl(int id);
    int MessageBox(const std::string& text, MessageBoxButtons buttons = kMessageBoxOk);

    const CDialogTemplate& Template() const { return m_template; }
    IDialogHost& Host() { return m_host; }

private:
    IDialogHost& m_host;
    const CDialogTemplate& m_template;
    std::map<int, CListControl> m_lists;
};

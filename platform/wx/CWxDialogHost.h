#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/DialogHost.h"

class CWxDialogWindow;
class wxWindow;

// The wxWidgets face: every dialog becomes a CWxDialogWindow, run modally,
// and every message box goes through one replaceable presenter.
class CWxDialogHost : public IDialogHost {
public:
    // Shows a box over `parent` (which may be null) and returns kIdOk, kIdYes
    // or kIdNo.
    using MessageBoxPresenter =
        std::function<int(wxWindow* parent, const std::string& caption, const std::string& text,
                          MessageBoxButtons buttons)>;

    CWxDialogHost();

    int RunModal(CDialog& dialog) override;
    void EndModal(CDialog& dialog, int result) override;
    int ShowMessageBox(CDialog* owner, const std::string& caption, const std::string& text,
                       MessageBoxButtons buttons) override;
    void SetIcon(CDialog& dialog, const CIconResource& icon) override;
    bool HasSystemMenu(CDialog& dialog) override;
    void AppendSystemMenuSeparator(CDialog& dialog) override;
    void AppendSystemMenuItem(CDialog& dialog, int command, const std::string& text) override;

    // Makes the icon known to the icon controls of every dialog; SetIcon
    // does it too.
    void RegisterIcon(const CIconResource& icon);
    void SetMessageBoxPresenter(MessageBoxPresenter presenter);
    // The window of a dialog that is running; null for any other.
    CWxDialogWindow* FindDialogWindow(const CDialog& dialog) const;

private:
    struct OpenDialog {
        CDialog* dialog;
        CWxDialogWindow* window;
        bool inModalLoop;
        int endResult;
        bool endRequested;
    };

    OpenDialog* FindOpenDialog(const CDialog& dialog);
    wxWindow* TopWindow() const;
    int RunOpenDialog(OpenDialog& open);

    std::vector<OpenDialog*> m_open;
    std::map<int, const CIconResource*> m_icons;
    MessageBoxPresenter m_presenter;
};

#pragma once

#include <string>

#include "platform/MessageBoxStyle.h"

class CDialog;
struct CIconResource;

// The face that shows dialogs: the wxWidgets window users see, or the
// in-memory one that the logic is tested on. A dialog reaches the screen
// only through this.
class IDialogHost {
public:
    // Builds the dialog's controls from its template, calls OnInitDialog, and
    // runs until EndModal; returns the result given to EndModal.
    virtual int RunModal(CDialog& dialog) = 0;
    virtual void EndModal(CDialog& dialog, int result) = 0;
    // Shows `text` with the warning icon; returns kIdOk, kIdYes or kIdNo.
    virtual int ShowMessageBox(CDialog* owner, const std::string& caption, const std::string& text,
                               MessageBoxButtons buttons) = 0;
    virtual void SetIcon(CDialog& dialog, const CIconResource& icon) = 0;
    // False where the window has no menu of its own that a program may extend.
    virtual bool HasSystemMenu(CDialog& dialog) = 0;
    virtual void AppendSystemMenuSeparator(CDialog& dialog) = 0;
    virtual void AppendSystemMenuItem(CDialog& dialog, int command, const std::string& text) = 0;

    virtual ~IDialogHost() = default;
};

#pragma once

#include "platform/Dialog.h"

// The about box: dialog 100, closed by its OK button; no handlers of its own.
class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(IDialogHost& host);
};

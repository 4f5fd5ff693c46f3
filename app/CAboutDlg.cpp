/*
 * Binds the about dialog to its template; CDialog supplies the behaviour.
 */
#include "app/CAboutDlg.h"

#include "app/Resources.h"

CAboutDlg::CAboutDlg(IDialogHost& host) : CDialog(host, AboutDialogTemplate()) {}

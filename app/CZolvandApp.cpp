/*
 * Runs the main dialog to its end, then returns false.
 */
#include "app/CZolvandApp.h"

#include "app/CZolvandDlg.h"
#include "app/ProgramFolder.h"

bool CZolvandApp::InitInstance() {
    CZolvandDlg dialog(Host(), GetProgramFolder());
    dialog.DoModal();
    return false;
}

/*
 * Starts the toolkit, lends the application a dialog host while InitInstance runs, then shuts
 * down; returns 1 without an application object or when the toolkit fails to start, otherwise 0.
 */
#include <cstdio>

#include <wx/app.h>
#include <wx/init.h>

#include "platform/Application.h"
#include "platform/wx/CWxApplication.h"
#include "platform/wx/CWxDialogHost.h"

int RunApplication(int argc, char** argv) {
    CApplication* application = CApplication::Instance();
    if (application == nullptr) {
        return 1;
    }
    wxApp::SetInstance(new CWxApplication);
    if (!wxEntryStart(argc, argv)) {
        std::fputs(
            "Zolvand: no display to open the window on (DISPLAY is not set or the "
            "X server cannot be reached)\n",
            stderr);
        return 1;
    }
    if (!wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return 1;
    }
    {
        // The inner scope destroys the host before the toolkit is cleaned up.
        CWxDialogHost host;
        application->SetHost(&host);
        application->InitInstance();
        application->SetHost(nullptr);
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}

/*
 * Runs the application object once under a Win32 dialog host that lives just as long as the run.
 * Returns 1 if there is no application object, else 0, whatever InitInstance returns.
 */
#include "platform/Application.h"
#include "platform/win32/CWin32DialogHost.h"
#include "platform/win32/Win32Headers.h"

#include <commctrl.h>

int RunApplication(int, char**) {
    CApplication* application = CApplication::Instance();
    if (application == nullptr) {
        return 1;
    }
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    // Restart only: the program keeps no state that could be recovered.
    ::RegisterApplicationRestart(L"", 0);
    {
        CWin32DialogHost host;
        application->SetHost(&host);
        application->InitInstance();
        // Detached before the scope ends, so that the application is not left with the address of
        // a destroyed host.
        application->SetHost(nullptr);
    }
    return 0;
}

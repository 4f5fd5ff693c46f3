// The window tests need the toolkit running on a display; without one they
// fail at once rather than pass unseen.
#include <cstdio>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "platform/wx/CWxApplication.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new CWxApplication);
    if (!wxEntryStart(argc, argv)) {
        std::fputs("no X display for the window tests: run them under xvfb-run -a\n", stderr);
        return 1;
    }
    if (!wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return 1;
    }
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

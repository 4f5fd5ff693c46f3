// The tests of Zolvand.exe under Wine. They need the shared Wine prefix (the
// wine_prefix fixture, named by ZOLVAND_WINE_PREFIX), Xvfb, openbox, xdotool
// and the sqlite3 shell; without any of them they fail at once.
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/windows/wine/WineTest.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const char* prefix = std::getenv("ZOLVAND_WINE_PREFIX");
    CWineDesktop desktop;
    std::string error;
    if (!desktop.Start(prefix != nullptr ? prefix : "", error)) {
        std::fprintf(stderr, "the tests under Wine cannot run: %s\n", error.c_str());
        return 1;
    }
    CWineTest::s_desktop = &desktop;
    int result = RUN_ALL_TESTS();
    desktop.Stop();
    return result;
}

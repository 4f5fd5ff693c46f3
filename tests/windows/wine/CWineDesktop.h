#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/CTempFolder.h"
#include "tests/windows/wine/CChildProcess.h"

// What the Windows program needs to run as a person uses it, started by the
// tests and ended by pid: a virtual X display of its own, a window manager
// that leaves Alt+Space to the program, and one wineserver kept running for
// the whole session over the shared Wine prefix, so that each program starts
// warm. Start fails, with the reason, when any of it is missing.
class CWineDesktop {
public:
    CWineDesktop();
    ~CWineDesktop();

    bool Start(const std::string& prefix, std::string& error);
    void Stop();

    // The environment of every Windows program: the prefix, the display,
    // Windows-1251 as the ANSI code page, UTF-8 for Unix file names.
    const std::vector<std::string>& Environment() const { return m_environment; }
    // Key names as xdotool takes them ("Return", "alt+space", "shift+Tab").
    bool Keys(const std::vector<std::string>& keys, std::string& error) const;
    // Moves the pointer, waits as a hand would, then clicks: a move and a
    // click in one go can lose the click.
    bool Click(int x, int y, std::string& error) const;
    bool DoubleClick(int x, int y, std::string& error) const;
    // The screen's rectangle of that size and place, less the empty (black)
    // screen around what it shows; the whole screen when `width` is 0.
    bool Screenshot(const std::string& path, std::string& error, int x = 0, int y = 0,
                    int width = 0, int height = 0) const;

private:
    bool StartDisplay(std::string& error);
    bool StartWindowManager(std::string& error);
    bool StartWineServer(std::string& error);
    bool MakeLocale(const std::string& prefix, std::string& error);
    bool ClickTimes(int x, int y, int times, std::string& error) const;

    CTempFolder m_folder;
    std::string m_display;
    std::string m_locale;
    std::vector<std::string> m_environment;
    CChildProcess m_xvfb;
    CChildProcess m_windowManager;
    CChildProcess m_wineServer;
};

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/windows/wine/CChildProcess.h"
#include "tests/windows/wine/CScreen.h"

class CWineDesktop;

// One start of Zolvand.exe under Wine, from a copy of it in a shop folder,
// as a shop starts it from the shop program's folder. Its windows are read
// with the window reader and driven with real keys.
class CZolvandUnderWine {
public:
    // The main window's caption.
    static const char kMainTitle[];

    CZolvandUnderWine(const CWineDesktop& desktop, const std::string& folder);
    ~CZolvandUnderWine();

    // "NAME=VALUE" for this program only, beside the desktop's environment;
    // before Start.
    void AddEnvironment(const std::string& variable) { m_extraEnvironment.push_back(variable); }
    bool Start(std::string& error);
    CScreen Read() const;
    // Reads the screen until `condition` holds; false, with the last screen,
    // after `timeoutMs`.
    bool WaitFor(const std::function<bool(const CScreen&)>& condition, CScreen& screen,
                 int timeoutMs = 15000) const;
    // Waits until the window of that title is the active one.
    bool WaitForActive(const std::string& title, CScreen& screen, int timeoutMs = 15000) const;
    bool Keys(const std::vector<std::string>& keys) const;
    // The exit code once the program has ended, -2 while it still runs.
    int WaitForExit(int timeoutMs = 15000);

    // The Windows path of the running copy, as the window reader takes it.
    std::string WindowsPath() const;

private:
    const CWineDesktop& m_desktop;
    std::string m_folder;
    std::vector<std::string> m_extraEnvironment;
    CChildProcess m_process;
};

// The Windows path Wine gives a Unix one (drive Z: is the root).
std::string WindowsPathOf(const std::string& unixPath);

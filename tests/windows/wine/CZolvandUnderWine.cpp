/*
 * Runs one copy of the program under Wine and watches it from outside. Start copies the executable
 * into the given folder and launches it there; Read runs the window reader on that copy's Windows
 * path and parses what it prints. The waiting methods repeat Read until a condition holds, while
 * keys go through the shared desktop. The desktop is held by reference, so it must outlive this
 * object.
 */
#include "tests/windows/wine/CZolvandUnderWine.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/windows/wine/CWineDesktop.h"

const char CZolvandUnderWine::kMainTitle[] = "Превращение товаров в услуги";

// "/tmp/shop" becomes "Z:\tmp\shop". The path must be absolute, as Z: stands for the root.
std::string WindowsPathOf(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

CZolvandUnderWine::CZolvandUnderWine(const CWineDesktop& desktop, const std::string& folder)
    : m_desktop(desktop), m_folder(folder) {}

CZolvandUnderWine::~CZolvandUnderWine() {
    m_process.End();
}

std::string CZolvandUnderWine::WindowsPath() const {
    return WindowsPathOf(m_folder + "/Zolvand.exe");
}

bool CZolvandUnderWine::Start(std::string& error) {
    std::error_code failed;
    // Overwriting lets a second start use the same folder.
    std::filesystem::copy_file(ZOLVAND_WINDOWS_EXE, m_folder + "/Zolvand.exe",
                               std::filesystem::copy_options::overwrite_existing, failed);
    if (failed) {
        error = std::string("cannot copy ") + ZOLVAND_WINDOWS_EXE + ": " + failed.message();
        return false;
    }
    // A copy, so that the extra variables reach this program alone and not the desktop's other
    // children.
    std::vector<std::string> environment = m_desktop.Environment();
    environment.insert(environment.end(), m_extraEnvironment.begin(), m_extraEnvironment.end());
    if (!m_process.Start({"wine", m_folder + "/Zolvand.exe"}, environment, m_folder)) {
        error = "wine could not be started (Debian packages wine, wine64)";
        return false;
    }
    return true;
}

// The reader's exit code is not looked at. If it fails, the screen holds whatever was printed,
// perhaps nothing, and a waiting caller simply reads again.
CScreen CZolvandUnderWine::Read() const {
    std::string output;
    CChildProcess::Run({"wine", ZOLVAND_WINDOW_READER_EXE, WindowsPath()}, m_desktop.Environment(),
                       output);
    return CScreen::Parse(output);
}

bool CZolvandUnderWine::WaitFor(const std::function<bool(const CScreen&)>& condition,
                                CScreen& screen, int timeoutMs) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Each pass replaces the whole screen, so pointers and references into the earlier one end
        // here. On a timeout the caller keeps the last one read.
        screen = Read();
        if (condition(screen)) {
            return true;
        }
        // Checked after the condition, so the screen is read at least once, even with a timeout of
        // 0.
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool CZolvandUnderWine::WaitForActive(const std::string& title, CScreen& screen,
                                      int timeoutMs) const {
    return WaitFor(
        [&title](const CScreen& seen) {
            const CScreen::Window* window = seen.Find(title);
            // A window without the field gives -999 and so does not count as active.
            return window != nullptr && window->Number("active") == 1;
        },
        screen, timeoutMs);
}

// Passes on only success or failure; the desktop's error text is dropped.
bool CZolvandUnderWine::Keys(const std::vector<std::string>& keys) const {
    std::string error;
    return m_desktop.Keys(keys, error);
}

int CZolvandUnderWine::WaitForExit(int timeoutMs) {
    return m_process.Wait(timeoutMs);
}

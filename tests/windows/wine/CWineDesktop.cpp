/*
 * Brings up a private desktop for Windows programs and drives it. Start goes in an order the steps
 * depend on: the locale and the X display come first because their results go into m_environment,
 * and the window manager and the wineserver are then started with that environment. Stop ends them
 * in the reverse order. Keys, clicks and screenshots are short runs of command-line tools with the
 * same environment, so they need a Start that succeeded.
 */
#include "tests/windows/wine/CWineDesktop.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

// Width, height and colour depth, in the form Xvfb's -screen option takes.
const char kScreen[] = "1280x1024x24";

// False only when the file cannot be opened. An empty file gives true and an empty string, so a
// caller waiting for content must check for it.
bool ReadWholeFile(const std::string& path, std::string& contents) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream stream;
    stream << file.rdbuf();
    contents = stream.str();
    return true;
}

std::vector<std::string> InheritedEnvironment() {
    std::vector<std::string> result;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        std::string text = *variable;
        // Set below; a caller's own would change what the tests see.
        for (const char* name : {"DISPLAY=", "WINEPREFIX=", "WINEDEBUG=", "WINEDLLOVERRIDES=",
                                 "WINEARCH=", "LC_ALL=", "LANG=", "LC_CTYPE=", "LOCPATH="}) {
            // A match at position 0 is a prefix test, and the equals sign makes it cover the whole
            // name: "LANG=" drops LANG but leaves LANGUAGE. A cleared text is not added below.
            if (text.rfind(name, 0) == 0) {
                text.clear();
            }
        }
        if (!text.empty()) {
            result.push_back(text);
        }
    }
    return result;
}

}  // namespace

CWineDesktop::CWineDesktop() = default;

// Also clears up after a Start that failed halfway, since End returns at once for a child that was
// never started.
CWineDesktop::~CWineDesktop() {
    Stop();
}

bool CWineDesktop::Start(const std::string& prefix, std::string& error) {
    // system.reg is part of a Wine prefix's registry, so a folder without it is refused before
    // anything is started.
    if (prefix.empty() || ::access((prefix + "/system.reg").c_str(), R_OK) != 0) {
        error = "no Wine prefix at \"" + prefix + "\" (the wine_prefix fixture makes it)";
        return false;
    }
    // These two fill m_locale and m_display, which the environment below is made from.
    if (!MakeLocale(prefix, error) || !StartDisplay(error)) {
        return false;
    }
    m_environment = InheritedEnvironment();
    // The caller's own values for these names were filtered out above, so each appears once. The
    // empty override for mscoree and mshtml disables both libraries, which keeps Wine from
    // offering to install Mono and Gecko. The locale's name makes Windows-1251 the ANSI code page.
    for (const std::string& variable :
         {"DISPLAY=" + m_display, "WINEPREFIX=" + prefix, std::string("WINEDEBUG=-all"),
          std::string("WINEDLLOVERRIDES=mscoree,mshtml="), std::string("WINEARCH=win64"),
          std::string("LC_ALL=ru_RU.UTF-8"), "LOCPATH=" + m_locale}) {
        m_environment.push_back(variable);
    }
    // The window manager must hold the display before the first Windows program runs, which
    // happens inside StartWineServer.
    return StartWindowManager(error) && StartWineServer(error);
}

// Wine takes its ANSI code page from the locale's name, but the character
// set of Unix file names and arguments from the locale itself: without a
// generated ru_RU.UTF-8 a Cyrillic folder cannot even be opened.
bool CWineDesktop::MakeLocale(const std::string& prefix, std::string& error) {
    // The prefix's own, made with it (tests/windows/wine-prefix).
    if (::access((prefix + "/unix-locale/ru_RU.UTF-8").c_str(), R_OK) == 0) {
        // LOCPATH names the folder that holds the locales, not the locale itself, so the last part
        // of the path is left off.
        m_locale = prefix + "/unix-locale";
        return true;
    }
    // Otherwise the locale is compiled into this object's own temporary folder.
    m_locale = m_folder.File("locale");
    std::error_code ignored;
    // An error here is ignored because localedef then fails on the missing folder and reports it.
    std::filesystem::create_directory(m_folder.File("locale"), ignored);
    std::string output;
    // Runs with the plain inherited environment, since m_environment is not filled until the
    // locale and the display are there.
    int result = CChildProcess::Run(
        {"localedef", "-i", "ru_RU", "-f", "UTF-8", m_folder.File("locale/ru_RU.UTF-8")},
        InheritedEnvironment(), output);
    if (result != 0) {
        error = "localedef could not make ru_RU.UTF-8 (Debian package locales): " + output;
        return false;
    }
    return true;
}

bool CWineDesktop::StartDisplay(std::string& error) {
    std::string numberFile = m_folder.File("display");
    // Xvfb writes the number of the display it found free to the file.
    int fd = ::open(numberFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        error = "cannot write " + numberFile;
        return false;
    }
    // The descriptor is opened without O_CLOEXEC, so it keeps its number across exec and Xvfb can
    // write to it. The parent closes its own copy right after the start.
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", std::to_string(fd), "-screen",
                                          "0",    kScreen,      "-nolisten",        "tcp"};
    bool started = m_xvfb.Start(arguments, InheritedEnvironment());
    ::close(fd);
    if (!started) {
        error = "Xvfb could not be started (Debian package xvfb)";
        return false;
    }
    // Up to 100 looks with 50 ms between them, about five seconds, cut short when Xvfb has ended.
    for (int i = 0; i < 100; ++i) {
        std::string number;
        // The line feed shows that the number has been written in full. A file holding "99" and a
        // line feed gives the display ":99".
        if (ReadWholeFile(numberFile, number) && number.find('\n') != std::string::npos) {
            m_display = ":" + number.substr(0, number.find('\n'));
            return true;
        }
        if (!m_xvfb.IsRunning()) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    error = "Xvfb did not open a display (Debian package xvfb)";
    return false;
}

// openbox's own configuration binds Alt+Space, which must reach the
// program's system menu.
bool CWineDesktop::StartWindowManager(std::string& error) {
    std::string configuration;
    if (!ReadWholeFile("/etc/xdg/openbox/rc.xml", configuration)) {
        error = "no /etc/xdg/openbox/rc.xml (Debian package openbox)";
        return false;
    }
    // [\s\S] also matches line breaks, which a dot would not, and the lazy *? stops at the first
    // closing tag, so only this one binding is cut out. A configuration without it passes through
    // unchanged.
    configuration = std::regex_replace(
        configuration, std::regex("<keybind key=\"A-space\">[\\s\\S]*?</keybind>"), "");
    std::string path = m_folder.WriteFile("rc.xml", configuration);
    if (!m_windowManager.Start({"openbox", "--sm-disable", "--config-file", path}, m_environment)) {
        error = "openbox could not be started";
        return false;
    }
    // A running openbox is not enough: the tests need it in charge of the display. A window
    // manager announces that by setting this property on the root window, and xprop prints "window
    // id" once it is set.
    for (int i = 0; i < 100; ++i) {
        std::string output;
        if (CChildProcess::Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, m_environment,
                               output) == 0 &&
            output.find("window id") != std::string::npos) {
            return true;
        }
        if (!m_windowManager.IsRunning()) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    error = "openbox did not take the display";
    return false;
}

// Kept running while the tests last, so that each Windows program starts in
// a tenth of a second instead of a second.
bool CWineDesktop::StartWineServer(std::string& error) {
    // --foreground keeps the server as the very child whose pid is held here, instead of letting
    // it detach. --persistent keeps it alive while no Windows program is running.
    if (!m_wineServer.Start({"wineserver", "--foreground", "--persistent"}, m_environment)) {
        error = "wineserver could not be started (Debian package wine64)";
        return false;
    }
    std::string output;
    // Starts Wine's services in the prefix once and proves that a program can run there. This cold
    // start may be slow, hence two minutes instead of the default 30 seconds.
    if (CChildProcess::Run({"wine", "cmd", "/c", "exit"}, m_environment, output, 120000) != 0) {
        error = "wine cannot run a program in the prefix (Debian packages wine, wine64)";
        return false;
    }
    return true;
}

void CWineDesktop::Stop() {
    // The pid is set only if the server was started, and by then m_environment names the prefix
    // that "wineserver -k" must act on.
    if (m_wineServer.Pid() > 0) {
        std::string output;
        // Ends the prefix's programs and services, then the server itself.
        CChildProcess::Run({"wineserver", "-k"}, m_environment, output, 10000);
        // Reaps the server, or forces it if the command above did not end it.
        m_wineServer.End();
    }
    // The display goes last, because the window manager is its client.
    m_windowManager.End();
    m_xvfb.End();
}

// Sends all keys in one xdotool run, 40 ms apart. No window is named, so they go to whichever has
// the focus, and a caller should first wait until the right one is active.
bool CWineDesktop::Keys(const std::vector<std::string>& keys, std::string& error) const {
    std::vector<std::string> arguments = {"xdotool", "key", "--delay", "40"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    std::string output;
    if (CChildProcess::Run(arguments, m_environment, output) != 0) {
        error = "xdotool could not press the keys (Debian package xdotool)";
        return false;
    }
    return true;
}

bool CWineDesktop::Click(int x, int y, std::string& error) const {
    return ClickTimes(x, y, 1, error);
}

bool CWineDesktop::DoubleClick(int x, int y, std::string& error) const {
    return ClickTimes(x, y, 2, error);
}

bool CWineDesktop::ClickTimes(int x, int y, int times, std::string& error) const {
    std::string output;
    if (CChildProcess::Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y)},
                           m_environment, output) != 0) {
        error = "xdotool could not move the pointer (Debian package xdotool)";
        return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Both clicks of a double click come from one xdotool run, because starting a process for each
    // could exceed the double-click time. Button 1 is the left one.
    if (CChildProcess::Run({"xdotool", "click", "--repeat", std::to_string(times), "1"},
                           m_environment, output) != 0) {
        error = "xdotool could not click";
        return false;
    }
    return true;
}

bool CWineDesktop::Screenshot(const std::string& path, std::string& error, int x, int y, int width,
                              int height) const {
    std::vector<std::string> arguments = {"import", "-window", "root"};
    // Size and place become one crop argument: width 300, height 200, x 10 and y 20 give
    // "300x200+10+20". With width 0 the other three are ignored.
    if (width > 0) {
        arguments.push_back("-crop");
        arguments.push_back(std::to_string(width) + "x" + std::to_string(height) + "+" +
                            std::to_string(x) + "+" + std::to_string(y));
    }
    arguments.push_back(path);
    std::string output;
    // Only a cropped picture is trimmed, and in place: -trim cuts borders of one colour and
    // +repage forgets the offset the cutting left behind. The file must therefore exist first,
    // which the order of the two runs ensures.
    if (CChildProcess::Run(arguments, m_environment, output) != 0 ||
        (width > 0 && CChildProcess::Run({"convert", path, "-trim", "+repage", path}, m_environment,
                                         output) != 0)) {
        error = "import could not take the screenshot (Debian package imagemagick)";
        return false;
    }
    return true;
}

#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Runs the platform probe (tests/windows/programs/PlatformProbe.cpp): the
// Linux build natively, or the Windows build under Wine in the tests' prefix.
// Every start and end is by the child's own pid.
class CPlatformProbe {
public:
    enum class EPlatform { kLinux, kWindows };

    CPlatformProbe(EPlatform platform, std::string program);
    ~CPlatformProbe();
    CPlatformProbe(const CPlatformProbe&) = delete;
    CPlatformProbe& operator=(const CPlatformProbe&) = delete;

    // Runs the probe to its end. False with the reason when it cannot start
    // or does not end with exit code 0. The lines come without CR.
    bool Run(const std::vector<std::string>& arguments, std::vector<std::string>& lines,
             std::string& error);

    // Starts the probe with its standard input open and returns once it has
    // printed its first line; Finish closes that input and waits for the end.
    bool Start(const std::vector<std::string>& arguments, std::string& firstLine,
               std::string& error);
    bool Finish(std::string& error);

    // A Unix path as the Windows side names it (through Wine's drive Z:).
    static std::string WindowsPathOf(const std::string& unixPath);

private:
    std::vector<std::string> CommandLine(const std::vector<std::string>& arguments) const;
    bool Spawn(const std::vector<std::string>& arguments, std::string& error);
    bool ReadLine(std::string& line);
    bool WaitForExit(std::string& error);

    EPlatform m_platform;
    std::string m_program;
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::string m_pending;
};

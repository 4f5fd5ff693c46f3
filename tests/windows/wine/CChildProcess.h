#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A program started by the tests, known by its pid, and ended by that pid
// when the object goes if it still runs.
class CChildProcess {
public:
    CChildProcess() = default;
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Starts `arguments` (the first is the program, looked up in PATH) in
    // `folder` with exactly `environment`. With `captureOutput` its standard
    // output can be read with ReadOutput. False when it cannot start.
    bool Start(const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment,
               const std::string& folder = std::string(), bool captureOutput = false);
    pid_t Pid() const { return m_pid; }
    bool IsRunning();
    // The exit code, or -1 when it was ended by a signal; -2 when it still
    // runs after `timeoutMs`.
    int Wait(int timeoutMs);
    // Everything the program writes to its standard output until it closes it.
    std::string ReadOutput();
    // Asks it to end, then forces it; waits for it.
    void End();

    // Runs a program to its end and gives its exit code and standard output;
    // -2 when it did not end within `timeoutMs` (it is ended then).
    static int Run(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, std::string& output,
                   int timeoutMs = 30000);

private:
    pid_t m_pid = -1;
    int m_output = -1;
    int m_status = 0;
    bool m_reaped = false;
};

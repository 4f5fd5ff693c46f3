/*
 * Runs a child program through fork and exec, optionally with its standard output on a pipe. Start
 * records the pid and the pipe's read end. Wait is the one place that reaps the child, keeping its
 * status in m_status and setting m_reaped, and IsRunning and End are built on it. Run joins the
 * steps on a local object, reading the pipe against a deadline before it waits for the exit.
 */
#include "tests/windows/wine/CChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

// End comes first, so the child is gone before the pipe closes. ReadOutput sets m_output back to
// -1, which keeps the descriptor from being closed twice.
CChildProcess::~CChildProcess() {
    End();
    if (m_output >= 0) {
        ::close(m_output);
    }
}

bool CChildProcess::Start(const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment, const std::string& folder,
                          bool captureOutput) {
    int pipe[2] = {-1, -1};
    // O_CLOEXEC closes both pipe ends at exec. The copy dup2 puts on standard output lacks that
    // flag, so it alone stays open in the program.
    if (captureOutput && ::pipe2(pipe, O_CLOEXEC) != 0) {
        return false;
    }
    // Both arrays are built before the fork, so the child grows no vector between fork and exec.
    // The pointers borrow the caller's strings, and a null must end each array.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : environment) {
        envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        // A chdir or exec that fails in the child shows only as exit code 127 from Wait, because
        // Start in the parent has returned true by then.
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
            ::_exit(127);
        }
        if (captureOutput) {
            ::dup2(pipe[1], STDOUT_FILENO);
        }
        // Standard input is empty, so a program that reads it gets end of file instead of the
        // tests' own input.
        int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        // Its own process group, so that nothing it starts outlives an End.
        ::setpgid(0, 0);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // The parent must drop its write end, or reading would never reach end of file.
    if (captureOutput) {
        ::close(pipe[1]);
        // Stored before the fork result is checked, so that the destructor closes it after a
        // failed fork too.
        m_output = pipe[0];
    }
    if (pid < 0) {
        return false;
    }
    m_pid = pid;
    m_reaped = false;
    return true;
}

// Also reaps a child that has just ended. One never started gives -1 from Wait and so counts as
// not running.
bool CChildProcess::IsRunning() {
    return Wait(0) == -2;
}

int CChildProcess::Wait(int timeoutMs) {
    if (m_pid < 0) {
        return -1;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Polls every 20 ms. Once the child is reaped the loop is skipped and the stored status
    // answers again.
    while (!m_reaped) {
        pid_t done = ::waitpid(m_pid, &m_status, WNOHANG);
        if (done == m_pid) {
            m_reaped = true;
            break;
        }
        // Checked after waitpid, so a timeout of 0 still looks once.
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
            return done < 0 ? -1 : -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

// Blocks until every holder of the pipe's write end has closed it, then closes the read end. A
// second call gives an empty string.
std::string CChildProcess::ReadOutput() {
    std::string output;
    if (m_output < 0) {
        return output;
    }
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(m_output, buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        output.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(m_output);
    m_output = -1;
    return output;
}

void CChildProcess::End() {
    // A reaped pid may be given to another process, so it must not be signalled again.
    if (m_pid < 0 || m_reaped) {
        return;
    }
    ::kill(m_pid, SIGTERM);
    // Three seconds to end by itself, then SIGKILL and up to ten more to be reaped.
    if (Wait(3000) == -2) {
        ::kill(m_pid, SIGKILL);
        Wait(10000);
    }
}

int CChildProcess::Run(const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment, std::string& output,
                       int timeoutMs) {
    CChildProcess child;
    if (!child.Start(arguments, environment, std::string(), true)) {
        return -1;
    }
    // Read while it runs, so that a full pipe never holds it up.
    output.clear();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[65536];
    for (;;) {
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        deadline - std::chrono::steady_clock::now())
                                        .count());
        // On a timeout `output` keeps what was read so far.
        if (left <= 0) {
            child.End();
            return -2;
        }
        pollfd ready = {child.m_output, POLLIN, 0};
        // A poll that times out or is interrupted goes back to the top, where the time left is
        // worked out anew.
        if (::poll(&ready, 1, left) <= 0) {
            continue;
        }
        ssize_t count = ::read(child.m_output, buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        output.append(buffer, static_cast<std::size_t>(count));
    }
    // Closing standard output is not yet the exit, so what remains of the same deadline goes to
    // Wait, and never less than 0.
    int result = child.Wait(
        std::max(0, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         deadline - std::chrono::steady_clock::now())
                                         .count())));
    if (result == -2) {
        child.End();
    }
    return result;
}

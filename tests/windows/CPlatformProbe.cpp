/*
 * Runs a child program with its standard input and output on pipes and reads what it prints line
 * by line. Run collects the lines up to the end of output, while Start returns after the first one
 * and leaves the child alive until Finish closes its input. Both paths begin in Spawn and end in
 * WaitForExit, and share the pid, the two pipe ends and the text read but not yet handed out. A
 * child not waited for by then is killed and reaped by the destructor.
 */
#include "tests/windows/CPlatformProbe.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// The reset to -1 makes a second call harmless, such as the destructor's after Finish; the old
// number may belong to another file by then.
void CloseIfOpen(int& descriptor) {
    if (descriptor >= 0) {
        ::close(descriptor);
        descriptor = -1;
    }
}

}  // namespace

CPlatformProbe::CPlatformProbe(EPlatform platform, std::string program)
    : m_platform(platform), m_program(std::move(program)) {}

CPlatformProbe::~CPlatformProbe() {
    CloseIfOpen(m_input);
    CloseIfOpen(m_output);
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

std::string CPlatformProbe::WindowsPathOf(const std::string& unixPath) {
    // "/tmp/a" becomes "Z:\tmp\a".
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

std::vector<std::string> CPlatformProbe::CommandLine(
    const std::vector<std::string>& arguments) const {
    std::vector<std::string> command;
    if (m_platform == EPlatform::kWindows) {
        command = {ZOLVAND_WINE_PREFIX_TOOL, "run", ZOLVAND_WINE_PREFIX, "wine"};
    }
    command.push_back(m_program);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

bool CPlatformProbe::Spawn(const std::vector<std::string>& arguments, std::string& error) {
    // Asked before the fork, since a failed execv would show only as exit code 127.
    if (!std::filesystem::exists(m_program)) {
        error = m_program + " not found";
        return false;
    }
    int toChild[2];
    int fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) {
        error = std::strerror(errno);
        return false;
    }
    std::vector<std::string> command = CommandLine(arguments);
    std::vector<char*> argv;
    // The pointers lead into the strings of command, which must stay unchanged until execv has
    // used them.
    for (std::string& part : command) {
        argv.push_back(part.data());
    }
    argv.push_back(nullptr);
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(fromChild[1], STDOUT_FILENO);
        ::close(toChild[0]);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        ::close(fromChild[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    // The child's ends are closed in the parent: with its own copy of the write end open, ReadLine
    // would never meet the end of output.
    m_input = toChild[1];
    m_output = fromChild[0];
    if (m_pid < 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

// One read may bring several lines or a part of one, so the rest waits in m_pending for the next
// call.
bool CPlatformProbe::ReadLine(std::string& line) {
    for (;;) {
        std::size_t end = m_pending.find('\n');
        if (end != std::string::npos) {
            line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return true;
        }
        char chunk[65536];
        ssize_t got = ::read(m_output, chunk, sizeof chunk);
        // A signal interrupted the read, which is not the end of output.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        m_pending.append(chunk, static_cast<std::size_t>(got));
    }
}

bool CPlatformProbe::WaitForExit(std::string& error) {
    int status = 0;
    pid_t ended = ::waitpid(m_pid, &status, 0);
    // Cleared on failure too, so that the destructor does not signal a pid that is no longer this
    // child's.
    m_pid = -1;
    if (ended < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Death by a signal fails as well. The message shows the raw wait status: on Linux, exit code
    // 1 reads as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = m_program + " ended with status " + std::to_string(status);
        return false;
    }
    return true;
}

bool CPlatformProbe::Run(const std::vector<std::string>& arguments, std::vector<std::string>& lines,
                         std::string& error) {
    if (!Spawn(arguments, error)) {
        return false;
    }
    CloseIfOpen(m_input);
    lines.clear();
    std::string line;
    // The output is drained before the wait, because a child blocked on a full pipe would never
    // exit.
    while (ReadLine(line)) {
        lines.push_back(line);
    }
    CloseIfOpen(m_output);
    m_pending.clear();
    return WaitForExit(error);
}

bool CPlatformProbe::Start(const std::vector<std::string>& arguments, std::string& firstLine,
                           std::string& error) {
    if (!Spawn(arguments, error)) {
        return false;
    }
    if (!ReadLine(firstLine)) {
        error = m_program + " printed nothing";
        return false;
    }
    return true;
}

bool CPlatformProbe::Finish(std::string& error) {
    CloseIfOpen(m_input);
    std::string ignored;
    while (ReadLine(ignored)) {
    }
    CloseIfOpen(m_output);
    m_pending.clear();
    return WaitForExit(error);
}
